// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/label.h"

namespace utility
{

struct UtilityState;

// The about box: the main window's icon, the program's name and version,
// and OK. Opens centred on `owner` in the display font.
class Form2 final : public toolkit::Form
{
    Q_OBJECT
public:
    Form2(toolkit::Ui& ui, const UtilityState& state, const toolkit::Form& owner);
    ~Form2() override;

    void Form_Load();
    void Command1_Click();

    toolkit::ImageBox* Image1 = nullptr;
    toolkit::Label* Label1 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;

private:
    const UtilityState& m_state;
    const toolkit::Form& m_owner;
};

} // namespace utility
