// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/label.h"

namespace mainwindow
{
class MainContext;
}

namespace shell
{

// The version box: the program's icon, its name and version in bold, and
// OK. A fixed dialog without taskbar entry, centred on the main window in
// the display font.
class Form12 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form12(mainwindow::MainContext& context);

    toolkit::ImageBox* Image1 = nullptr;
    toolkit::Label* Label1 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;

    void Form_Load();
    void Command1_Click();

private:
    mainwindow::MainContext& m_context;
};

} // namespace shell
