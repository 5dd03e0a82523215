// SPDX-License-Identifier: MIT
#include "form3.h"

#include "formlook.h"
#include "platform/trimblanks.h"
#include "utilitystate.h"

namespace utility
{

namespace
{

// Client area and row layout in twips: entry row i has its top at kRowTop + i * kRowStep, so the
// last row (index 4) sits at 720 + 4 * 360 = 2160, above Label4 at 2580.
constexpr double kClientWidth = 5520;
constexpr double kClientHeight = 3870;
constexpr double kRowTop = 720;
constexpr double kRowStep = 360;
// The fixed dialog frame around the client area.
constexpr double kFrameWidth = 6 * 15;
constexpr double kFrameHeight = 24 * 15;

// Full-width digits labelling the rows; index i labels row i, so the loop needs all five.
const QStringList kNumbers { QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"), QStringLiteral("４"),
    QStringLiteral("５") };

} // namespace

Form3::Form3(toolkit::Ui& ui, UtilityState& state, const toolkit::Form& owner)
    : toolkit::Form(ui, QStringLiteral("Form3"))
    , m_state(state)
    , m_owner(owner)
{
    setCaption(QStringLiteral("ﾀｲﾑｶｳﾝﾄﾀﾞｳﾝ 停止設定"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝを停止したいｳｨﾝﾄﾞｳのﾀｲﾄﾙを入力"));
    Label2->move(240, 120, 5160, 240);
    Label3 = add<toolkit::Label>(QStringLiteral("Label3"),
        QStringLiteral("合計５つまで") + QChar(0x3000) + QStringLiteral("（ﾀｲﾄﾙは一部分でも可）"));
    Label3->move(240, 390, 5160, 240);
    // Every row's number label and text box share the names Label1 and Text1 and are told apart by
    // their index, 0 to 4, in the control arrays; each number sits 30 twips below its text box's
    // top.
    for (int i = 0; i < 5; ++i) {
        const double top = kRowTop + i * kRowStep;
        auto* number = add<toolkit::Label>(QStringLiteral("Label1"), kNumbers.at(i));
        number->move(360, top + 30, 300, 240);
        Label1.add(i, number);
        auto* text = add<toolkit::TextBox>(QStringLiteral("Text1"));
        text->move(720, top, 4560, 285);
        Text1.add(i, text);
    }
    Label4 = add<toolkit::Label>(QStringLiteral("Label4"), QStringLiteral("上記ﾀｲﾄﾙの代わりに '.EXE' を含むﾌｧｲﾙ名"));
    Label4->move(240, 2580, 5160, 240);
    Label5 = add<toolkit::Label>(QStringLiteral("Label5"), QStringLiteral("を入力すればそのﾌｧｲﾙの時ｶｳﾝﾄ停止します"));
    Label5->move(240, 2850, 5160, 240);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("設定"));
    Command1->move(1320, 3300, 1275, 390);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    Command2->move(2925, 3300, 1275, 390);
    move(0, 0, kClientWidth + kFrameWidth, kClientHeight + kFrameHeight);

    onLoad = [this] { Form_Load(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
}

Form3::~Form3() = default;

void Form3::Form_Load()
{
    centreOn(*this, m_owner);
    // Entries are shown after trimBlanks, while Command1_Click stores each box's text as it
    // stands, so trimming happens only on display.
    for (int i = 0; i < 5; ++i)
        Text1[i]->setText(platform::trimBlanks(m_state.StopEntries[static_cast<size_t>(i)]));
    applyDisplayFont(*this, m_state.FontName, m_state.FontSize);
}

void Form3::Command1_Click()
{
    // All five entries are written back, empty ones included, and SettingsChanged is set even when
    // nothing was edited; Command2_Click leaves the state untouched.
    for (int i = 0; i < 5; ++i)
        m_state.StopEntries[static_cast<size_t>(i)] = Text1[i]->text();
    m_state.SettingsChanged = kOn;
    unload();
}

void Form3::Command2_Click() { unload(); }

} // namespace utility
