// SPDX-License-Identifier: MIT
#include "countdowndialog.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"

namespace countdown
{

namespace
{
// Sizes are in twips; the window is 5400 wide.
constexpr double kWidth = 5400;
constexpr double kButtonWidth = 1200;
constexpr double kButtonHeight = 375;
// The outer frame of a fixed dialog around its client area.
constexpr double kFrameWidth = 6 * 15;
constexpr double kFrameHeight = 24 * 15;
} // namespace

// The two buttons are created here without a place; placeButtons sets their row and the window's
// height.
CountdownDialog::CountdownDialog(mainwindow::MainContext& context, const QString& name, const QString& caption)
    : toolkit::Form(context.form1.ui(), name)
    , m_context(context)
{
    setCaption(caption);
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("設定"));
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
}

toolkit::Label* CountdownDialog::label(
    const QString& name, const QString& caption, double left, double top, double width)
{
    toolkit::Label* l = add<toolkit::Label>(name, caption);
    // Every caption gets the same height of 220.
    l->move(left, top, width, 220);
    return l;
}

void CountdownDialog::placeButtons(double top)
{
    // With the frame taken off, the client middle is (5400 - 90) / 2 = 2655, so 設定 starts at 1335
    // and Cancel at 2775, 240 apart.
    const double middle = (kWidth - kFrameWidth) / 2;
    Command1->move(middle - 120 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    Command2->move(middle + 120, top, kButtonWidth, kButtonHeight);
    // The height is the row plus button, margin and frame: a row at 1800 gives 1800 + 375 + 150 +
    // 360 = 2685.
    move(0, 0, kWidth, top + kButtonHeight + 150 + kFrameHeight);
}

void CountdownDialog::applyFontAndCentre()
{
    // The font is applied before the dialog is centred.
    mainwindow::ApplyFormFont(*this, m_context.state.FontName, m_context.state.FontSize);
    centreOver(m_context.form1);
}

void CountdownDialog::chainEnter(toolkit::TextBox* box, std::function<toolkit::Control*()> next)
{
    box->onKeyPress = [next](int& key) {
        if (key != toolkit::kKeyReturn)
            return;
        key = 0;
        // next() is called at the key press, so the target can depend on the state at that moment;
        // a null result leaves the focus where it is.
        if (toolkit::Control* target = next())
            target->setFocus();
    };
    box->onGotFocus = [box] { box->selectAll(); };
}

} // namespace countdown
