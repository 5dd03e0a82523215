// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/dirlistbox.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/filelistbox.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

namespace mainwindow
{
class MainContext;
}

namespace accessories
{

// WAVﾌｧｲﾙ 簡易再生: browses for WAV files, shows the size of the one clicked,
// plays the one double-clicked in the background and hands the selected one
// to the WAV editor of the settings.
class Form13 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form13(mainwindow::MainContext& context);

    toolkit::Label* Label1 = nullptr;
    toolkit::DriveListBox* Drive1 = nullptr;
    toolkit::Label* Label2 = nullptr;
    toolkit::DirListBox* Dir1 = nullptr;
    toolkit::Label* Label3 = nullptr;
    toolkit::FileListBox* File1 = nullptr;
    toolkit::Label* Label4 = nullptr;
    toolkit::Label* Label5 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;

    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void File1_PathChange();
    void Command1_Click();
    void Command2_Click();

private:
    // The selected file as a DOS path; "" when none is selected.
    QString selectedPath() const;
    // A box over this dialog; the countdown does not count the time it is open.
    void message(const QString& prompt, const QString& title);

    mainwindow::MainContext& m_context;
};

} // namespace accessories
