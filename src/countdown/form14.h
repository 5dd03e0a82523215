// SPDX-License-Identifier: MIT
#pragma once

#include "countdowndialog.h"
#include "toolkit/optionbutton.h"
#include "toolkit/vscrollbar.h"

namespace countdown
{

// The size bounds between centred and tiled pictures: width and height in
// pixels (0 to 32000 by the scroll bars; typed numbers as typed), and
// whether tiling needs both sides smaller or either. The rule takes effect
// as soon as a button is chosen; Cancel puts back the rule of the opening.
class Form14 final : public CountdownDialog
{
    Q_OBJECT
public:
    explicit Form14(mainwindow::MainContext& context);

    toolkit::TextBox* Text1 = nullptr;
    toolkit::TextBox* Text2 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::VScrollBar* VScroll2 = nullptr;
    toolkit::OptionButton* Option1 = nullptr;
    toolkit::OptionButton* Option2 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    QString m_openingRule;
};

} // namespace countdown
