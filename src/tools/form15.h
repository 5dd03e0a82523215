// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/textbox.h"
#include "toolkit/vscrollbar.h"

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// Capture遅延設定: the seconds between the answer to the capture question and
// the capture, 0 to 60, typed or stepped with the scroll bar.
class Form15 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form15(mainwindow::MainContext& context);

    toolkit::TextBox* Text1 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;

    void Form_Load();
    void Text1_Change();
    void VScroll1_Change();
    void Command1_Click();
    void Command2_Click();

private:
    mainwindow::MainContext& m_context;
};

} // namespace tools
