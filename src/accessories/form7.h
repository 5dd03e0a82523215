// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/controlarray.h"
#include "toolkit/dirlistbox.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/filelistbox.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/optionbutton.h"
#include "toolkit/textbox.h"
#include "toolkit/vscrollbar.h"

namespace mainwindow
{
class MainContext;
}

namespace accessories
{

// The screen saver settings: a saver file (*.SCR) from any directory, its
// title, a test run or its own settings, on or off and the minutes before
// it starts. セット records the choice in SYSTEM.INI and sets the system's
// screen saver.
class Form7 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form7(mainwindow::MainContext& context);

    toolkit::Label* Label1 = nullptr;
    toolkit::Label* Label2 = nullptr;
    toolkit::Label* Label3 = nullptr;
    toolkit::Label* Label4 = nullptr;
    toolkit::Label* label5 = nullptr;
    toolkit::ControlArray<toolkit::Line> Line1;
    toolkit::TextBox* Text1 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::OptionButton* Option1 = nullptr;
    toolkit::OptionButton* Option2 = nullptr;
    toolkit::FileListBox* File1 = nullptr;
    toolkit::DriveListBox* Drive1 = nullptr;
    toolkit::DirListBox* Dir1 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;
    toolkit::CommandButton* Command3 = nullptr;
    toolkit::CommandButton* Command4 = nullptr;

    // The title of the selected saver ("" with none).
    const QString& saverTitle() const { return m_saverTitle; }

    void Form_Load();
    void File1_Click();
    void Option1_Click();
    void Option2_Click();
    void Text1_Change();
    void VScroll1_Change();
    void Drive1_Change();
    void Dir1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    // SYSTEM.INI [boot] SCRNSAVE.EXE, up to its first zero character.
    QString currentSaver() const;
    // The File1 entry the saver names: the one with its very file name
    // (case ignored), else the last whose name occurs in it; -1 for none.
    int matchingEntry(const QString& saver) const;
    // Selects an entry, running the selection's handling even when it was
    // already selected.
    void selectEntry(int index);
    // The selected file as a DOS path; "" with none.
    QString selectedPath() const;
    // Starts the selected saver with one switch, without waiting.
    void runSaver(const QString& option);
    void layoutAfterFont();

    mainwindow::MainContext& m_context;
    QString m_windowsDirectory;
    QString m_saverTitle;
};

} // namespace accessories
