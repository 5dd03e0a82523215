// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/controlarray.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/textbox.h"

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// オプション設定: the five items of ｵﾌﾟｼｮﾝ起動 (caption and command line) and
// the two editors. 設定保存 takes them and writes the settings file; Cancel
// changes nothing.
class Form8 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form8(mainwindow::MainContext& context);

    toolkit::ControlArray<toolkit::TextBox> Text1;
    toolkit::ControlArray<toolkit::TextBox> Text2;
    toolkit::TextBox* Text3 = nullptr;
    toolkit::TextBox* Text4 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    toolkit::Label* label(const QString& name, const QString& caption, double left, double top, double width);
    toolkit::TextBox* textBox(const QString& name, double left, double top, double width);

    mainwindow::MainContext& m_context;
};

} // namespace tools
