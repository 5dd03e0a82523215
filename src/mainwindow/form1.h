// SPDX-License-Identifier: MIT
#pragma once

#include "form1layout.h"
#include "toolkit/checkbox.h"
#include "toolkit/commandbutton.h"
#include "toolkit/controlarray.h"
#include "toolkit/dirlistbox.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/filelistbox.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/menu.h"
#include "toolkit/optionbutton.h"
#include "toolkit/picturebox.h"
#include "toolkit/textbox.h"
#include "toolkit/timer.h"
#include "toolkit/vscrollbar.h"

#include <QMap>
#include <functional>

namespace platform
{
class DosFiles;
}

namespace mainwindow
{

// The main window: every control and menu of the designed layout, under the
// names the rest of the program uses. Building it runs no handler; the
// subsystems wire their handlers to these controls.
class Form1 final : public toolkit::Form
{
    Q_OBJECT
public:
    Form1(toolkit::Ui& ui, platform::DosFiles& files);
    ~Form1() override;

    // Any control of the layout by name (and index for arrays).
    toolkit::Control* find(std::string_view name, int index = -1) const;

    // Makes the changes in order: shows or hides, moves and sizes, sets a
    // label's caption or a file list's pattern, each running what the
    // change runs.
    void applyLayout(std::span<const LayoutChange> changes);

    // With all formats on, the picture listings (File1 in the directory
    // mode, the captions over picture lists) take every picture format the
    // program reads; off, the design's bitmap pattern and captions. A change
    // refreshes them at once, as the layout would set them.
    void setAllFormats(bool on);
    bool allFormats() const { return m_allFormats; }
    // The controls as they stand now (places in twips and whether shown), in
    // the layout table's terms; captions and the rest as designed.
    Layout arrangement() const;
    // Lets `change` rearrange the controls as they stand, then moves, sizes,
    // shows or hides each control it changed, so that the window follows the
    // same layout rules the table's tests check.
    void rearrange(const std::function<void(Layout&)>& change);

    toolkit::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
                   *Label6 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
                   *Label12 = nullptr;
    toolkit::TextBox *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    toolkit::CommandButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                           *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr,
                           *Command9 = nullptr, *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr,
                           *Command13 = nullptr, *Command14 = nullptr, *Command15 = nullptr, *Command16 = nullptr,
                           *Command17 = nullptr, *Command19 = nullptr;
    toolkit::CheckBox *Check1 = nullptr, *Check2 = nullptr;
    toolkit::ControlArray<toolkit::OptionButton> Option1;
    toolkit::ListBox *List1 = nullptr, *List2 = nullptr;
    toolkit::DriveListBox* Drive1 = nullptr;
    toolkit::DirListBox* Dir1 = nullptr;
    toolkit::FileListBox* File1 = nullptr;
    toolkit::PictureBox *Picture1 = nullptr, *Picture2 = nullptr;
    toolkit::ImageBox* Image1 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::Timer *Timer2 = nullptr, *Timer3 = nullptr;

    toolkit::Menu *OPTSET = nullptr, *OPT = nullptr, *FONT = nullptr, *SIZESET = nullptr, *CAPSET = nullptr,
                  *STPWIN = nullptr, *WPORIGIN = nullptr, *ULD = nullptr;
    toolkit::Menu *joutai = nullptr, *STCHANGE = nullptr, *ICONST = nullptr, *HIDEICON = nullptr, *DROPOK = nullptr,
                  *SIZECHECK = nullptr, *MAXCHG = nullptr, *JIKAN = nullptr, *wintask = nullptr, *PAPERFIT = nullptr,
                  *WINCHG = nullptr, *ARCDISP = nullptr, *ALLFMT = nullptr;
    toolkit::Menu* OPTEXE = nullptr;
    toolkit::ControlArray<toolkit::Menu> OPTMENU;
    toolkit::Menu *HELP = nullptr, *HISTORY = nullptr, *DOC = nullptr, *USELZH = nullptr, *VERSION = nullptr;
    toolkit::Menu *popup = nullptr, *popresize = nullptr, *popexit = nullptr;

private:
    void buildControls(platform::DosFiles& files);
    void buildMenus();
    QString pictureCaption(const QString& designed) const;
    QString picturePatternFor(const QString& designed) const;

    QMap<QString, toolkit::Control*> m_byName;
    bool m_allFormats = false;
};

} // namespace mainwindow
