// SPDX-License-Identifier: MIT
#include "form14.h"

#include "mainwindow/context.h"
#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"

#include <algorithm>

namespace countdown
{

namespace
{
// The end of both scroll bars' range.
constexpr int kLimit = 32000;

// A size as stored: negative gives 0, whole pixels (halves to even), and a
// number beyond 32 bits the scroll bars' end.
int storedSize(double value)
{
    // For example -3 gives 0, 2.5 gives 2, 3.5 gives 4 and 5e9 gives 32000.
    if (value < 0)
        return 0;
    if (value > INT32_MAX)
        return kLimit;
    return static_cast<int>(platform::roundHalfEven(value));
}

// A box and its scroll bar write each other; the bar holds the box's
// number within its range, so a number typed past an end stays as typed.
void pair(toolkit::TextBox* box, toolkit::VScrollBar* bar)
{
    box->onChange = [box, bar] {
        // The number is held within the bar's range before the cast: typed 40000 puts the bar at
        // 32000 while the box keeps 40000.
        const double value = std::clamp(platform::leadingNumber(box->text()), 0.0, double(kLimit));
        bar->setValue(static_cast<int>(value));
    };
    // The bar writes its value into the box, which runs the box's handler above with a number
    // already in range.
    bar->onChange = [box, bar] { box->setText(QString::number(bar->value())); };
}
} // namespace

Form14::Form14(mainwindow::MainContext& context)
    : CountdownDialog(context, QStringLiteral("Form14"), QStringLiteral("サイズ設定"))
{
    label(QStringLiteral("Label1"), QStringLiteral("中央へ表示／並べて表示　の境界設定"), 240, 150, 4800);
    label(QStringLiteral("Label2"), QStringLiteral("幅"), 240, 570, 360);
    Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
    Text1->move(600, 510, 900, 285);
    VScroll1 = add<toolkit::VScrollBar>(QStringLiteral("VScroll1"));
    VScroll1->move(1500, 510, 255, 285);
    label(QStringLiteral("Label3"), QStringLiteral("×"), 1860, 570, 240);
    label(QStringLiteral("Label4"), QStringLiteral("高さ"), 2160, 570, 480);
    Text2 = add<toolkit::TextBox>(QStringLiteral("Text2"));
    Text2->move(2640, 510, 900, 285);
    VScroll2 = add<toolkit::VScrollBar>(QStringLiteral("VScroll2"));
    VScroll2->move(3540, 510, 255, 285);
    label(QStringLiteral("Label5"), QStringLiteral("ﾄﾞｯﾄ"), 3900, 570, 720);
    Option1 = add<toolkit::OptionButton>(QStringLiteral("Option1"), QStringLiteral("どちらも小さい場合だけ並べて表示"));
    Option1->move(240, 1000, 4800, 285);
    Option2 = add<toolkit::OptionButton>(QStringLiteral("Option2"), QStringLiteral("どちらか一方が小さい時並べて表示"));
    Option2->move(240, 1330, 4800, 285);
    // The button row below the two option buttons also fixes the window's height.
    placeButtons(1800);
    for (toolkit::VScrollBar* bar : { VScroll1, VScroll2 }) {
        bar->setRange(0, kLimit);
        bar->setSmallChange(1);
        bar->setLargeChange(10);
    }
    pair(Text1, VScroll1);
    pair(Text2, VScroll2);
    // Enter moves from width to height, then to 設定.
    chainEnter(Text1, [this] { return Text2; });
    chainEnter(Text2, [this] { return Command1; });
    // Each button writes the rule at once, which is why Cancel has to restore it.
    Option1->onClick = [this] { m_context.state.TileRule = QStringLiteral("AND"); };
    Option2->onClick = [this] { m_context.state.TileRule = QStringLiteral("OR"); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    onLoad = [this] { Form_Load(); };
}

void Form14::Form_Load()
{
    settings::AppState& state = m_context.state;
    // Choosing the button sets the rule; what is remembered is the rule the
    // buttons show.
    if (state.TileRule != QStringLiteral("AND"))
        Option2->setValue(true);
    else
        Option1->setValue(true);
    m_openingRule = state.TileRule;
    // The stored sizes are shown as whole numbers; the box handlers move the bars to match.
    Text1->setText(QString::number(state.MinWidth));
    Text2->setText(QString::number(state.MinHeight));
    applyFontAndCentre();
}

void Form14::Command1_Click()
{
    settings::AppState& state = m_context.state;
    // A negative entry counts as 0 both for the comparison and for storing.
    const double width = std::max(0.0, platform::leadingNumber(Text1->text()));
    const double height = std::max(0.0, platform::leadingNumber(Text2->text()));
    // The comparison uses the typed values before rounding, so typing 100.4 against a stored 100
    // marks the settings changed even though 100 is stored again.
    if (state.TileRule != m_openingRule || width != state.MinWidth || height != state.MinHeight)
        state.SettingsChanged = platform::kOn;
    state.MinWidth = storedSize(width);
    state.MinHeight = storedSize(height);
    unload();
}

void Form14::Command2_Click()
{
    // Only the rule needs restoring; the sizes are written only by 設定.
    m_context.state.TileRule = m_openingRule;
    unload();
}

} // namespace countdown
