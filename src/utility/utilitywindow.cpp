// SPDX-License-Identifier: MIT
#include "utilitywindow.h"

#include "formlook.h"
#include "utilityartwork.h"

namespace utility
{

namespace
{

// The designed client area below the menu bar, in twips.
constexpr double kClientWidth = 4200;
// The height is measured without the menu bar; the constructor passes both sizes to sizeToClient.
constexpr double kClientHeight = 2790;

// Label1 and the sunken frame around it.
constexpr double kLabelLeft = 180;
constexpr double kLabelTop = 180;
constexpr double kFrameLeft = 120;
constexpr double kFrameTop = 120;
constexpr double kFrameGap = 40;

// Shadow is used on the top and left edges and light on the bottom and right, which draws each
// frame as sunken.
const QColor kShadow(128, 128, 128);
const QColor kLight(255, 255, 255);

} // namespace

// Menus and controls are built first, and the window is sized to the designed client area last.
Form1::Form1(toolkit::Ui& ui)
    : toolkit::Form(ui, QStringLiteral("Form1"))
{
    setCaption(kCaptionNormal);
    setIcon(utilityIcon());
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMaxButton(false);
    setMinButton(true);
    buildMenus();
    buildControls();
    sizeToClient(kClientWidth, kClientHeight);
}

Form1::~Form1() = default;

// Every line starts 2 wide and is drawn between the two given points in twips; Line13 is narrowed
// to 1 afterwards.
toolkit::Line* Form1::addLine(const QString& name, double x1, double y1, double x2, double y2, const QColor& color)
{
    auto* line = add<toolkit::Line>(name);
    line->setColor(color);
    line->setLineWidth(2);
    line->setPoints(x1, y1, x2, y2);
    return line;
}

void Form1::buildControls()
{
    // A single shadow line runs across the full client width at the very top, just under the menu
    // bar.
    Line13 = addLine(QStringLiteral("Line13"), 0, 0, kClientWidth, 0, kShadow);
    Line13->setLineWidth(1);

    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("壁紙変更までの時間"));
    Label1->move(kLabelLeft, kLabelTop, 1500, 180);
    Label1->setForeColor(Qt::red);
    Label1->setAutoSize(true);
    // The frame's bottom is 180 + 180 + 90 = 450 twips, which is 90 below the label's designed
    // bottom.
    const double frameBottom = kLabelTop + 180 + 90;
    // The right ends start at x 2000 only as placeholders; fitLabelFrame moves them to follow the
    // label.
    Line1 = addLine(QStringLiteral("Line1"), kFrameLeft, kFrameTop, 2000, kFrameTop, kShadow);
    Line2 = addLine(QStringLiteral("Line2"), kFrameLeft, kFrameTop, kFrameLeft, frameBottom, kShadow);
    Line3 = addLine(QStringLiteral("Line3"), kFrameLeft, frameBottom, 2000, frameBottom, kLight);
    Line4 = addLine(QStringLiteral("Line4"), 2000, kFrameTop, 2000, frameBottom, kLight);
    // The hook is attached only after Line1, Line3 and Line4 exist, because fitLabelFrame reads
    // them. Calling it once right away fits the frame to the label's first size.
    Label1->onChange = [this] { fitLabelFrame(); };
    fitLabelFrame();

    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral(" 壁紙切替え"));
    Command1->move(120, 615, 1935, 390);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("設定保存"));
    Command2->move(2145, 615, 1935, 390);
    // The save button starts disabled.
    Command2->setEnabled(false);

    // Check1, Option3 and Option4 in a sunken frame of their own.
    Line9 = addLine(QStringLiteral("Line9"), 120, 1140, 2055, 1140, kShadow);
    Line10 = addLine(QStringLiteral("Line10"), 120, 1140, 120, 2130, kShadow);
    Line11 = addLine(QStringLiteral("Line11"), 120, 2130, 2055, 2130, kLight);
    Line12 = addLine(QStringLiteral("Line12"), 2055, 1140, 2055, 2130, kLight);
    Check1 = add<toolkit::CheckBox>(QStringLiteral("Check1"), QStringLiteral("起動時切替"));
    Check1->move(255, 1215, 1700, 270);
    Option3 = add<toolkit::OptionButton>(QStringLiteral("Option3"), QStringLiteral("切替え作動"));
    Option3->move(255, 1500, 1700, 270);
    Option4 = add<toolkit::OptionButton>(QStringLiteral("Option4"), QStringLiteral("切替え停止"));
    Option4->move(255, 1785, 1700, 270);

    Frame1 = add<toolkit::Frame>(QStringLiteral("Frame1"), QStringLiteral("切替間隔"));
    Frame1->move(2145, 1065, 1935, 1065);
    Text1 = addIn<toolkit::TextBox>(Frame1, QStringLiteral("Text1"));
    Text1->move(150, 420, 705, 285);
    VScroll1 = addIn<toolkit::VScrollBar>(Frame1, QStringLiteral("VScroll1"));
    // The scroll bar sits just right of Text1: 150 + 705 = 855.
    VScroll1->move(855, 420, 255, 285);
    // The range 1 .. 1439 matches kMinutesMax, the limit for the default unit of minutes.
    VScroll1->setRange(1, 1439);
    VScroll1->setValue(1);
    Option1 = addIn<toolkit::OptionButton>(Frame1, QStringLiteral("Option1"), QStringLiteral("分"));
    Option1->move(1260, 300, 600, 270);
    Option2 = addIn<toolkit::OptionButton>(Frame1, QStringLiteral("Option2"), QStringLiteral("秒"));
    Option2->move(1260, 630, 600, 270);

    Command3 = add<toolkit::CommandButton>(QStringLiteral("Command3"), QStringLiteral(" VELLUMAX の 呼出"));
    Command3->move(120, 2280, 3960, 390);

    // The intervals are in milliseconds: 1000 for Timer1, 0 for Timer2 and 500 for Timer3.
    Timer1 = add<toolkit::Timer>(QStringLiteral("Timer1"), 1000, true);
    Timer2 = add<toolkit::Timer>(QStringLiteral("Timer2"), 0, true);
    Timer3 = add<toolkit::Timer>(QStringLiteral("Timer3"), 500, true);
}

// Two top-level menus are built. The items captioned "-" (bar and bar5) are separators, and
// popresize starts disabled.
void Form1::buildMenus()
{
    OPTION = addMenu(QStringLiteral("OPTION"), QStringLiteral("ｵﾌﾟｼｮﾝ設定"));
    STPWIN = addMenuItem(OPTION, QStringLiteral("STPWIN"), QStringLiteral("ｶｳﾝﾄ停止設定 ..."));
    bar = addMenuItem(OPTION, QStringLiteral("bar"), QStringLiteral("-"));
    ICONST = addMenuItem(OPTION, QStringLiteral("ICONST"), QStringLiteral("起動時ｱｲｺﾝ化"));
    HIDEICO = addMenuItem(OPTION, QStringLiteral("HIDEICO"), QStringLiteral("ｱｲｺﾝの非表示"));
    MAXWIN = addMenuItem(OPTION, QStringLiteral("MAXWIN"), QStringLiteral("最大化時切替"));
    JIKAN = addMenuItem(OPTION, QStringLiteral("JIKAN"), QStringLiteral("ｱｲｺﾝｶｳﾝﾄ表示"));
    wintask = addMenuItem(OPTION, QStringLiteral("wintask"), QStringLiteral("ﾀｽｸﾄﾚｲの表示"));
    VER = addMenuItem(OPTION, QStringLiteral("VER"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    popup = addMenu(QStringLiteral("popup"), QStringLiteral("PopUp"));
    popresize = addMenuItem(popup, QStringLiteral("popresize"), QStringLiteral("元のサイズに戻す"));
    popresize->setEnabled(false);
    bar5 = addMenuItem(popup, QStringLiteral("bar5"), QStringLiteral("-"));
    popexit = addMenuItem(popup, QStringLiteral("popexit"), QStringLiteral("VMX_uty32 の 終了"));
}

// Worked example: a label at left 180 that is 1500 wide puts the right edge at 180 + 1500 + 40 =
// 1720. Line1 and Line3 take that x2. Line4 moves both of its ends to that x and keeps its own y
// values.
void Form1::fitLabelFrame()
{
    const double right = Label1->left() + Label1->width() + kFrameGap;
    if (Line1->x2() != right)
        Line1->setX2(right);
    if (Line3->x2() != right)
        Line3->setX2(right);
    if (Line4->x1() != right || Line4->x2() != right)
        Line4->setPoints(right, Line4->y1(), right, Line4->y2());
}

void Form1::applyFont(const QString& fontName, int fontSize)
{
    // Setting auto-size again after the font change lets Label1 resize, and its onChange then
    // refits the frame.
    applyDisplayFont(*this, fontName, fontSize);
    // The label sizes itself to its text in the new font.
    Label1->setAutoSize(true);
}

} // namespace utility
