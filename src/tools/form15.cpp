// SPDX-License-Identifier: MIT
#include "form15.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"
#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"
#include "toolkit/label.h"

namespace tools
{

namespace
{
// The most seconds the delay can take. The text box is clamped to it, the scroll bar's top end is
// set to it, and both roundings use it as their upper bound.
constexpr int kLongest = 60;

// Adds a caption label of fixed height 220 at the given place. It serves the three labels, which
// differ only in caption and geometry.
toolkit::Label* label(
    toolkit::Form& form, const QString& name, const QString& caption, double left, double top, double width)
{
    toolkit::Label* l = form.add<toolkit::Label>(name, caption);
    l->move(left, top, width, 220);
    return l;
}
} // namespace

Form15::Form15(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form15"))
    , m_context(context)
{
    setCaption(QStringLiteral("Capture遅延設定"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    label(*this, QStringLiteral("Label1"), QStringLiteral("Capture開始までの待機時間"), 240, 180, 3000);
    Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
    Text1->move(600, 540, 720, 285);
    VScroll1 = add<toolkit::VScrollBar>(QStringLiteral("VScroll1"));
    VScroll1->move(1320, 540, 255, 285);
    // The top end is the largest value, so the up arrow adds a second.
    VScroll1->setRange(0, kLongest);
    label(*this, QStringLiteral("Label2"), QStringLiteral("(秒)"), 1680, 600, 480);
    label(*this, QStringLiteral("Label3"), QStringLiteral("0～60"), 2280, 600, 720);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("設定"));
    Command1->move(360, 1080, 1200, 375);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    Command2->move(1800, 1080, 1200, 375);
    move(0, 0, 3480, 1980);

    onLoad = [this] { Form_Load(); };
    Text1->onChange = [this] { Text1_Change(); };
    // The whole text is selected on entry, so a typed value replaces the old one rather than being
    // appended to it.
    Text1->onGotFocus = [this] { Text1->selectAll(); };
    VScroll1->onChange = [this] { VScroll1_Change(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
}

void Form15::Form_Load()
{
    settings::AppState& state = m_context.state;
    centreOver(m_context.form1);
    Text1->setText(QString::number(state.CaptureDelay));
    mainwindow::ApplyFormFont(*this, state.FontName, state.FontSize);
}

// Reads the number the text starts with. A value outside 0..60 is replaced both in the value and
// in the box, so that "75" shows as "60" and a negative value shows as "0".
void Form15::Text1_Change()
{
    double value = platform::leadingNumber(Text1->text());
    if (value < 0) {
        value = 0;
        Text1->setText(QStringLiteral("0"));
    } else if (value > kLongest) {
        value = kLongest;
        Text1->setText(QString::number(kLongest));
    }
    // Every edit marks the settings as changed. Cancel only unloads, so the mark stays even if the
    // dialog is then cancelled.
    m_context.state.SettingsChanged = platform::kOn;
    // The bar takes whole seconds only, so the value is rounded within 0..kLongest before it moves
    // the thumb.
    VScroll1->setValue(static_cast<int>(platform::roundHalfEven(value, 0, kLongest)));
}

// The bar writes its whole number back into the box, where Text1_Change sees it like a typed
// value.
void Form15::VScroll1_Change() { Text1->setText(QString::number(VScroll1->value())); }

// The delay is taken from the text, not from the bar. It goes through the same parse and rounding,
// so a value typed past 60 is stored as 60.
void Form15::Command1_Click()
{
    m_context.state.CaptureDelay
        = static_cast<int>(platform::roundHalfEven(platform::leadingNumber(Text1->text()), 0, kLongest));
    unload();
}

// Cancel writes nothing to CaptureDelay, so the delay keeps the value it had before the dialog
// opened.
void Form15::Command2_Click() { unload(); }

} // namespace tools
