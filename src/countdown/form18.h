// SPDX-License-Identifier: MIT
#pragma once

#include "countdowndialog.h"
#include "toolkit/checkbox.h"
#include "toolkit/vscrollbar.h"

namespace countdown
{

// Where the wallpaper's top left corner goes on the desktop, in pixels; 0
// centres it on that axis (the check boxes say so). Written to the
// registry at once by 設定; the desktop reads it at the next change.
class Form18 final : public CountdownDialog
{
    Q_OBJECT
public:
    explicit Form18(mainwindow::MainContext& context);

    toolkit::TextBox* Text1 = nullptr;
    toolkit::TextBox* Text2 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::VScrollBar* VScroll2 = nullptr;
    toolkit::CheckBox* Check1 = nullptr;
    toolkit::CheckBox* Check2 = nullptr;

    void Form_Load();
    void Command1_Click();

private:
    // One axis: its box, scroll bar and check box, and the text the check
    // box puts back when cleared.
    struct Axis {
        toolkit::TextBox* box;
        toolkit::VScrollBar* bar;
        toolkit::CheckBox* centred;
        QString remembered;
    };
    void connectAxis(Axis& axis);
    void Text_Change(Axis& axis);
    void VScroll_Change(Axis& axis);
    void Check_Click(Axis& axis);

    Axis m_x {};
    Axis m_y {};
    bool m_fromBar = false;
};

} // namespace countdown
