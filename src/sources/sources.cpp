// SPDX-License-Identifier: MIT
#include "sources.h"

#include "browsing.h"
#include "form4.h"
#include "listeditor.h"
#include "mainwindow/context.h"

namespace sources
{

// Both handler objects get the main window as their Qt parent, so they live as long as its
// controls; each lambda therefore keeps only a raw pointer and calls one member of it.
void connect(mainwindow::MainContext& context)
{
    mainwindow::Form1& form1 = context.form1;
    // Owned by the main window, whose controls call them.
    auto* browsing = new Browsing(context);
    browsing->setParent(&form1);
    form1.Drive1->onChange = [browsing] { browsing->Drive1_Change(); };
    form1.Dir1->onChange = [browsing] { browsing->Dir1_Change(); };
    form1.File1->onClick = [browsing] { browsing->File1_Click(); };
    // The button, shift and position that a mouse handler receives are dropped, because the
    // browsing and list handlers take no arguments.
    form1.File1->onMouseDown = [browsing](int, int, double, double) { browsing->File1_MouseDown(); };
    form1.File1->onMouseUp = [browsing](int, int, double, double) { browsing->File1_MouseUp(); };
    form1.List2->onClick = [browsing] { browsing->List2_Click(); };
    form1.Text3->onChange = [browsing] { browsing->Text3_Change(); };
    // Text1 and Text3 share one focus handler.
    form1.Text1->onGotFocus = [browsing] { browsing->TextBox_GotFocus(); };
    form1.Text3->onGotFocus = [browsing] { browsing->TextBox_GotFocus(); };

    auto* list = new ListEditor(context);
    list->setParent(&form1);
    form1.List1->onClick = [list] { list->List1_Click(); };
    form1.List1->onMouseDown = [list](int, int, double, double) { list->List1_MouseDown(); };
    form1.List1->onMouseUp = [list](int, int, double, double) { list->List1_MouseUp(); };
    form1.Text4->onChange = [list] { list->Text4_Change(); };
    form1.Text4->onGotFocus = [list] { list->Text4_GotFocus(); };
    form1.Text4->onKeyDown = [list](int& keyCode, int shift) { list->Text4_KeyDown(keyCode, shift); };
    // The chooser runs modally, so ChooserResult is read only after it closes. The lambda holds
    // the context by reference, which therefore has to outlive the list editor.
    list->chooseFile = [&context] {
        Form4 chooser(context);
        chooser.showModal();
        return context.state.ChooserResult;
    };
    form1.Command2->onClick = [list] { list->Command2_Click(); };
    form1.Command7->onClick = [list] { list->Command7_Click(); };
    form1.Command8->onClick = [list] { list->Command8_Click(); };
    form1.Command9->onClick = [list] { list->Command9_Click(); };
    form1.Command13->onClick = [list] { list->Command13_Click(); };
    form1.Command15->onClick = [list] { list->Command15_Click(); };
}

} // namespace sources
