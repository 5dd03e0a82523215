// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/label.h"
#include "toolkit/textbox.h"
#include "viewerform.h"

namespace tools
{

// The document viewer: the program's documentation with a search that goes
// down the rows from the state's SearchPosition. After a hit only 次 goes
// on; reaching the end reports it and sends the next search back to the
// first row. The position outlives the window, so reopening goes on after
// the last hit.
class Form10 final : public ViewerForm
{
    Q_OBJECT
public:
    explicit Form10(mainwindow::MainContext& context);

    toolkit::Label* Label1 = nullptr;
    toolkit::TextBox* Text1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;
    toolkit::CommandButton* Command3 = nullptr;

    void Form_Load();
    void Command2_Click();
    void Command3_Click();

private:
    void search();
    // A box over this window; the countdown does not count the time it is open.
    void boxShifted(const QString& prompt);
};

} // namespace tools
