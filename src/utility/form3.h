// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/controlarray.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/textbox.h"

namespace utility
{

struct UtilityState;

// The stop-window dialog: the five titles (or program names) during which
// the countdown stops. 設定 keeps the entries exactly as typed and marks
// the settings changed; Cancel and closing change nothing. Opens centred on
// `owner` in the display font.
class Form3 final : public toolkit::Form
{
    Q_OBJECT
public:
    Form3(toolkit::Ui& ui, UtilityState& state, const toolkit::Form& owner);
    ~Form3() override;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

    toolkit::Label *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    toolkit::ControlArray<toolkit::Label> Label1;
    toolkit::ControlArray<toolkit::TextBox> Text1;
    toolkit::CommandButton *Command1 = nullptr, *Command2 = nullptr;

private:
    UtilityState& m_state;
    const toolkit::Form& m_owner;
};

} // namespace utility
