// SPDX-License-Identifier: MIT
#pragma once

#include "countdowndialog.h"
#include "toolkit/controlarray.h"

namespace countdown
{

// The five stop entries: window titles (or parts of them), or program file
// names containing ".EXE", while which the countdown stands still. Shown
// trimmed, stored as typed.
class Form16 final : public CountdownDialog
{
    Q_OBJECT
public:
    explicit Form16(mainwindow::MainContext& context);

    toolkit::ControlArray<toolkit::TextBox> Text1;

    void Form_Load();
    void Command1_Click();
};

} // namespace countdown
