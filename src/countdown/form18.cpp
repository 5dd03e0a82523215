// SPDX-License-Identifier: MIT
#include "form18.h"

#include "mainwindow/context.h"
#include "platform/leadingnumber.h"
#include "platform/registrystrings.h"

#include <algorithm>

namespace countdown
{

namespace
{
constexpr int kLimit = 32000;
const QString kOriginX = QStringLiteral("WallpaperOriginX");
const QString kOriginY = QStringLiteral("WallpaperOriginY");

// The value written: whole pixels (halves to even); beyond 32 bits, the
// scroll bars' end of that sign.
QString storedOrigin(const QString& text)
{
    const double value = platform::leadingNumber(text);
    if (value > INT32_MAX)
        return QString::number(kLimit);
    if (value < INT32_MIN)
        return QString::number(-kLimit);
    return QString::number(platform::roundHalfEven(value));
}
} // namespace

Form18::Form18(mainwindow::MainContext& context)
    : CountdownDialog(context, QStringLiteral("Form18"), QStringLiteral("壁紙の表示位置"))
{
    label(QStringLiteral("Label1"), QStringLiteral("壁紙表示位置（左上隅の座標）の変更"), 240, 150, 4800);
    label(QStringLiteral("Label2"), QStringLiteral("Ｌｅｆｔ"), 240, 570, 720);
    Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
    Text1->move(960, 510, 780, 285);
    VScroll1 = add<toolkit::VScrollBar>(QStringLiteral("VScroll1"));
    VScroll1->move(1740, 510, 255, 285);
    label(QStringLiteral("Label3"), QStringLiteral("×"), 2070, 570, 240);
    label(QStringLiteral("Label4"), QStringLiteral("Ｔｏｐ"), 2370, 570, 600);
    Text2 = add<toolkit::TextBox>(QStringLiteral("Text2"));
    Text2->move(2970, 510, 780, 285);
    VScroll2 = add<toolkit::VScrollBar>(QStringLiteral("VScroll2"));
    VScroll2->move(3750, 510, 255, 285);
    label(QStringLiteral("Label5"), QStringLiteral("ﾄﾞｯﾄ"), 4110, 570, 720);
    Check1 = add<toolkit::CheckBox>(QStringLiteral("Check1"), QStringLiteral("Ｘ方向は中央"));
    Check1->move(960, 930, 1980, 285);
    Check2 = add<toolkit::CheckBox>(QStringLiteral("Check2"), QStringLiteral("Ｙ方向は中央"));
    Check2->move(2970, 930, 2000, 285);
    label(QStringLiteral("Label6"), QStringLiteral("数値 0 は特殊扱いで中央の意味"), 240, 1380, 4800);
    placeButtons(1800);
    Text1->setText(QStringLiteral("0"));
    Text2->setText(QStringLiteral("0"));
    m_x = { Text1, VScroll1, Check1, QString() };
    m_y = { Text2, VScroll2, Check2, QString() };
    connectAxis(m_x);
    connectAxis(m_y);
    // Enter goes on to the next box that can take it, else to 設定.
    chainEnter(Text1,
        [this]() -> toolkit::Control* { return Text2->enabled() ? static_cast<toolkit::Control*>(Text2) : Command1; });
    chainEnter(Text2, [this] { return Command1; });
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { unload(); };
    onLoad = [this] { Form_Load(); };
}

void Form18::connectAxis(Axis& axis)
{
    axis.bar->setRange(-kLimit, kLimit);
    axis.bar->setSmallChange(1);
    axis.bar->setLargeChange(10);
    axis.box->onChange = [this, &axis] { Text_Change(axis); };
    axis.bar->onChange = [this, &axis] { VScroll_Change(axis); };
    axis.centred->onClick = [this, &axis] { Check_Click(axis); };
}

void Form18::Form_Load()
{
    platform::Registry& registry = m_context.services.registry;
    const QString x = RegReadString(registry, platform::kDesktopKey, kOriginX);
    const QString y = RegReadString(registry, platform::kDesktopKey, kOriginY);
    Text1->setText(QString::number(platform::leadingNumber(x)));
    Text2->setText(QString::number(platform::leadingNumber(y)));
    // The boxes' handlers run even when the text is the one they had, so
    // that the check boxes and bars always follow what is shown.
    Text_Change(m_x);
    Text_Change(m_y);
    m_x.remembered = Text1->text();
    m_y.remembered = Text2->text();
    applyFontAndCentre();
}

void Form18::Text_Change(Axis& axis)
{
    const double value = platform::leadingNumber(axis.box->text());
    axis.centred->setValue(value == 0 ? 1 : 0);
    axis.bar->setValue(static_cast<int>(std::clamp(value, double(-kLimit), double(kLimit))));
}

void Form18::VScroll_Change(Axis& axis)
{
    const int value = axis.bar->value();
    axis.box->setEnabled(true);
    if (value != 0 && axis.centred->value() == 1) {
        // The bar's value replaces the box's text: putting back the text of
        // before would read 0 and pull the bar back to the centre.
        m_fromBar = true;
        axis.centred->setValue(0);
        m_fromBar = false;
    }
    axis.box->setText(QString::number(value));
}

void Form18::Check_Click(Axis& axis)
{
    if (axis.centred->value() == 1) {
        // Only a place worth going back to is remembered: an emptied box
        // would otherwise come back empty and check the box again at once.
        if (platform::leadingNumber(axis.box->text()) != 0)
            axis.remembered = axis.box->text();
        axis.box->setText(QStringLiteral("0"));
        axis.box->setEnabled(false);
    } else {
        axis.box->setEnabled(true);
        if (!m_fromBar)
            axis.box->setText(axis.remembered);
    }
}

void Form18::Command1_Click()
{
    platform::Registry& registry = m_context.services.registry;
    (void)platform::RegWriteString(registry, platform::kDesktopKey, kOriginX, storedOrigin(Text1->text()));
    (void)platform::RegWriteString(registry, platform::kDesktopKey, kOriginY, storedOrigin(Text2->text()));
    MsgBox(QStringLiteral("この設定は次回壁紙切り替え\r\nから有効となります。"), toolkit::kMsgExclamation,
        QStringLiteral("壁紙位置変更"));
    unload();
}

} // namespace countdown
