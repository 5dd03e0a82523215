// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/textbox.h"
#include "toolkit/vscrollbar.h"

#include <QStringList>

namespace mainwindow
{
class MainContext;
}

namespace shell
{

// The font list as the dialog shows it: the system's families in their
// order, a leading "@" (the vertical twin) dropped, each name once; and
// where fontName stands in it (-1 when absent). Names compare exactly, so a
// name inside a longer one (Arial after Arial Black) is still listed.
struct FontList {
    QStringList names;
    int selected = -1;
};
FontList fontListEntries(const QStringList& systemFonts, const QString& fontName);

// The font dialog: the display font's size (8 to 12 points, typed or by the
// scroll bar) and family, with a sample line. O K stores both in the state
// and marks the settings changed; Cancel changes nothing.
class Form5 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form5(mainwindow::MainContext& context);

    toolkit::Label* Label2 = nullptr;
    toolkit::TextBox* Text1 = nullptr;
    toolkit::VScrollBar* VScroll1 = nullptr;
    toolkit::Label* Label1 = nullptr;
    toolkit::ListBox* List1 = nullptr;
    toolkit::Label* Label3 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;

    void Form_Load();
    void Text1_Change();
    void Text1_GotFocus();
    void VScroll1_Change();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();

private:
    mainwindow::MainContext& m_context;
};

} // namespace shell
