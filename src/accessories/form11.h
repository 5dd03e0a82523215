// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"

namespace mainwindow
{
class MainContext;
}

namespace accessories
{

// The desktop pattern: the patterns CONTROL.INI knows, the current one
// (WIN.INI) selected; 設定 puts the chosen one on the desktop.
class Form11 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form11(mainwindow::MainContext& context);

    toolkit::Label* Label1 = nullptr;
    toolkit::ListBox* List1 = nullptr;
    toolkit::Label* Label2 = nullptr;
    toolkit::Label* Label3 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    // The definition CONTROL.INI [Patterns] holds for a name.
    QString definition(const QString& name) const;

    mainwindow::MainContext& m_context;
};

} // namespace accessories
