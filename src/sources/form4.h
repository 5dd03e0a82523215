// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/checkbox.h"
#include "toolkit/commandbutton.h"
#include "toolkit/dirlistbox.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/filelistbox.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/optionbutton.h"

namespace mainwindow
{
class MainContext;
}

namespace sources
{

// The file chooser of the wallpaper list: a bitmap or, with the archiver
// library, a whole LZH archive for the row being edited. Its previews go to
// the main window's preview pane, which it leaves uncovered; its tile
// options set the main window's tile box, so the row's flag changes at once.
// Shown modally; on return ChooserResult holds the path picked ("" for
// none). The directory it ends in is where the next opening starts.
class Form4 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form4(mainwindow::MainContext& context);

    toolkit::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    toolkit::DriveListBox* Drive1 = nullptr;
    toolkit::DirListBox* Dir1 = nullptr;
    toolkit::FileListBox* File1 = nullptr;
    toolkit::ListBox* List1 = nullptr;
    toolkit::CheckBox* Check1 = nullptr;
    toolkit::OptionButton *Option1 = nullptr, *Option2 = nullptr;
    toolkit::CommandButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                           *Command5 = nullptr;

    void Form_Load();
    void Form_Unload();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void List1_Click();
    void List1_DblClick();
    // Archive mode on or off: the layout, the pattern and the member list.
    void Check1_Click();
    void Option1_Click();
    void Option2_Click();
    // O K, ｷｬﾝｾﾙ, 表示, 前, 次.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    // Designed geometry in twips.
    static constexpr double kWidth = 4575;
    static constexpr double kListsBottom = 3000;

private:
    bool archiveMode() const { return Check1->value() == 1; }
    void bitmapLayout();
    QString picturesCaption() const;
    QString picturesPattern() const;
    void archiveLayout();
    // 前 (-1) and 次 (+1): the member list in archive mode, else the files.
    void step(int direction);

    mainwindow::MainContext& m_context;
};

} // namespace sources
