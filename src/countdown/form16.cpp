// SPDX-License-Identifier: MIT
#include "form16.h"

#include "mainwindow/context.h"
#include "platform/sharedkeys.h"
#include "platform/trimblanks.h"

namespace countdown
{

namespace
{
// Five stop entries, laid out one row per 360 twips from 720.
constexpr int kEntries = 5;
constexpr double kRowsTop = 720;
constexpr double kRowStep = 360;

} // namespace

Form16::Form16(mainwindow::MainContext& context)
    : CountdownDialog(context, QStringLiteral("Form16"), QStringLiteral("ﾀｲﾑｶｳﾝﾄﾀﾞｳﾝ 停止設定"))
{
    label(QStringLiteral("Label1"), QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝを停止したいｳｨﾝﾄﾞｳのﾀｲﾄﾙを入力"), 240, 120, 4900);
    label(QStringLiteral("Label2"), QStringLiteral("合計５つまで　（ﾀｲﾄﾙは一部分でも可）"), 240, 360, 4900);
    // Full-width digits number the rows.
    static const QString kDigits[kEntries] = { QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
        QStringLiteral("４"), QStringLiteral("５") };
    for (int k = 0; k < kEntries; ++k) {
        const double top = kRowsTop + k * kRowStep;
        label(QStringLiteral("Label3_%1").arg(k), kDigits[k], 240, top + 30, 300);
        // All five boxes share the name Text1 and are told apart by their index in the control
        // array.
        toolkit::TextBox* box = add<toolkit::TextBox>(QStringLiteral("Text1"));
        box->move(600, top, 4500, 285);
        Text1.add(k, box);
    }
    // The notes start below the last row: 720 + 5 * 360 + 60 = 2580, which puts the buttons at
    // 3180.
    const double notes = kRowsTop + kEntries * kRowStep + 60;
    label(QStringLiteral("Label4"), QStringLiteral("上記ﾀｲﾄﾙの代わりに '.EXE' を含むﾌｧｲﾙ名"), 240, notes, 4900);
    label(QStringLiteral("Label5"), QStringLiteral("を入力すればそのﾌｧｲﾙの時ｶｳﾝﾄ停止します"), 240, notes + 240, 4900);
    placeButtons(notes + 600);
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { unload(); };
    onLoad = [this] { Form_Load(); };
}

void Form16::Form_Load()
{
    for (int k = 0; k < kEntries; ++k)
        Text1[k]->setText(platform::trimBlanks(m_context.state.StopWindows[static_cast<size_t>(k + 1)]));
    applyFontAndCentre();
    m_context.services.ui.setMousePointer(toolkit::kPointerDefault);
}

void Form16::Command1_Click()
{
    // Entries are stored as typed, untrimmed, and the settings are marked changed even when
    // nothing was edited.
    for (int k = 0; k < kEntries; ++k)
        m_context.state.StopWindows[static_cast<size_t>(k + 1)] = Text1[k]->text();
    m_context.state.SettingsChanged = platform::kOn;
    unload();
}

} // namespace countdown
