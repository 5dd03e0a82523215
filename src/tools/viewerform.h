// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/listbox.h"

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// What the two viewers share: a fixed dialog without minimise or maximise
// button and without a taskbar entry, the read-only list List1 over most of
// it and the close button Command1 "閉じる" at its bottom right. The list
// shows about 80 half-width columns and 24 rows at the default display font
// and scrolls sideways for a longer row (in files of up to 20000 rows).
class ViewerForm : public toolkit::Form
{
    Q_OBJECT
public:
    ViewerForm(mainwindow::MainContext& context, const QString& name);

    toolkit::ListBox* List1 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;

    void Command1_Click();

    // Design geometry in twips, shared by both viewers' layouts.
    static constexpr double kMargin = 120;
    static constexpr double kListWidth = 7680;
    static constexpr double kListHeight = 5400;
    static constexpr double kRowTop = kMargin + kListHeight + kMargin;
    static constexpr double kButtonHeight = 375;
    static constexpr double kCloseWidth = 1215;

protected:
    // Centres the window on the screen.
    void centre();
    // Fills List1 with the lines of a file in the program's directory, one
    // row per line, at most 32767 of them (a longer file gets a message
    // saying so). A file that cannot be read gives "<name> ﾌｧｲﾙ が見つかりません！"
    // and an empty list. Messages carry `title`.
    void readIntoList(const QString& fileName, const QString& title);
    void applyDisplayFont();

    mainwindow::MainContext& m_context;
};

} // namespace tools
