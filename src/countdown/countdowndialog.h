// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/textbox.h"

#include <functional>

namespace mainwindow
{
class MainContext;
}

namespace countdown
{

// What the countdown's settings dialogs share: a fixed dialog without
// minimise or maximise button and without taskbar entry, 設定 (Command1)
// and Cancel (Command2) at the bottom, and on load the display font, then
// the place over the main window.
class CountdownDialog : public toolkit::Form
{
    Q_OBJECT
public:
    CountdownDialog(mainwindow::MainContext& context, const QString& name, const QString& caption);

    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;

protected:
    // A caption at a place, in twips.
    toolkit::Label* label(const QString& name, const QString& caption, double left, double top, double width);
    // The buttons' row at `top`, and the window's height from it.
    void placeButtons(double top);
    void applyFontAndCentre();
    // Enter in `box` moves the focus to next() (the key itself goes nowhere);
    // a box that takes the focus selects its whole text.
    void chainEnter(toolkit::TextBox* box, std::function<toolkit::Control*()> next);

    mainwindow::MainContext& m_context;
};

} // namespace countdown
