// SPDX-License-Identifier: MIT
#include "form5.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"
#include "platform/fontaliases.h"
#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"

#include <algorithm>
#include <cmath>

namespace shell
{

namespace
{
// 8 to 12 is the size range of the text box and the scroll bar. 285 and 1500 are the twip heights
// of the sample label and the list, set again after the font is applied.
constexpr double kMinSize = 8;
constexpr double kMaxSize = 12;
constexpr double kSampleHeight = 285;
constexpr double kListHeight = 1500;

// Sizes are whole points; a half goes to the even neighbour.
int wholePoints(double size) { return static_cast<int>(std::nearbyint(size)); }
} // namespace

FontList fontListEntries(const QStringList& systemFonts, const QString& fontName)
{
    FontList list;
    // The name is taken by value so that the "@" can be removed from the copy.
    for (QString name : systemFonts) {
        if (name.startsWith(u'@'))
            name.remove(0, 1);
        // An "@" name whose plain twin came earlier is skipped here, so each name appears once.
        if (list.names.contains(name))
            continue;
        // selected is the index the name is about to get, so it points into the shortened list:
        // ["@MS Gothic", "MS Gothic", "Arial"] with fontName "MS Gothic" gives names ["MS Gothic",
        // "Arial"] and selected 0.
        if (name == fontName)
            list.selected = static_cast<int>(list.names.size());
        list.names.append(name);
    }
    return list;
}

Form5::Form5(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form5"))
    , m_context(context)
{
    setCaption(mainwindow::kFontTitle);
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("フォントサイズ"));
    Label2->move(120, 150, 1380, 220);
    Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
    // The starting 9 is replaced by the stored size when the form loads.
    Text1->setText(QStringLiteral("9"));
    Text1->move(1560, 90, 480, 285);
    VScroll1 = add<toolkit::VScrollBar>(QStringLiteral("VScroll1"));
    VScroll1->setRange(static_cast<int>(kMinSize), static_cast<int>(kMaxSize));
    VScroll1->setValue(9);
    VScroll1->move(2040, 90, 255, 285);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("フォントを選んで下さい。"));
    Label1->move(120, 450, 2520, 220);
    List1 = add<toolkit::ListBox>(QStringLiteral("List1"));
    List1->move(120, 690, 2520, kListHeight);
    Label3 = add<toolkit::Label>(QStringLiteral("Label3"), QStringLiteral(" サンプル文字です。"));
    Label3->setBorder(true);
    Label3->move(120, 2250, 2520, kSampleHeight);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("O K"));
    Command1->move(120, 2580, 1200, 300);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    Command2->move(1440, 2580, 1200, 300);
    move(0, 0, 2850, 3240);

    onLoad = [this] { Form_Load(); };
    Text1->onChange = [this] { Text1_Change(); };
    Text1->onGotFocus = [this] { Text1_GotFocus(); };
    VScroll1->onChange = [this] { VScroll1_Change(); };
    List1->onClick = [this] { List1_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
}

void Form5::Form_Load()
{
    const settings::AppState& state = m_context.state;
    // The hourglass stays up while the list is filled and is reset at the end of the load.
    m_context.services.ui.setMousePointer(toolkit::kPointerHourglass);
    Text1->setText(QString::number(state.FontSize));
    List1->clear();
    const FontList fonts = fontListEntries(m_context.services.fonts.fontFamilies(), state.FontName);
    List1->setItems(fonts.names);
    // A stored font missing from the system leaves the list with no selected row.
    if (fonts.selected >= 0)
        List1->setListIndex(fonts.selected);
    centreOver(m_context.form1);
    mainwindow::ApplyFormFont(*this, state.FontName, state.FontSize);
    // The sample label and the list get their fixed twip heights back after the font is applied.
    Label3->setHeight(kSampleHeight);
    List1->setHeight(kListHeight);
    m_context.services.ui.setMousePointer(toolkit::kPointerDefault);
}

void Form5::Text1_Change()
{
    // The typed value is clamped to 8 to 12, and the box is rewritten with the result: 15 shows as
    // 12. The sample takes the clamped size unrounded.
    const double size = std::clamp(platform::leadingNumber(Text1->text()), kMinSize, kMaxSize);
    Text1->setText(QString::number(size));
    Label3->setFont(Label3->fontName(), size);
    // The scroll bar gets whole points: 10.5 becomes 10 and 11.5 becomes 12, each half going to
    // the even neighbour.
    VScroll1->setValue(wholePoints(size));
}

void Form5::Text1_GotFocus() { Text1->selectAll(); }

// The scroll value, already between 8 and 12, is written into the text box as a whole number.
void Form5::VScroll1_Change() { Text1->setText(QString::number(VScroll1->value())); }

void Form5::List1_Click()
{
    // A click with no selected row leaves the sample as it is; the sample keeps its size and
    // changes only its font.
    if (List1->listIndex() >= 0)
        Label3->setFont(List1->list(List1->listIndex()), Label3->fontSize());
}

void Form5::Command1_Click()
{
    settings::AppState& state = m_context.state;
    // The text is read again and rounded: "10.5" stores 10.
    state.FontSize = wholePoints(platform::leadingNumber(Text1->text()));
    // With no row selected the stored font name becomes empty.
    state.FontName = List1->listIndex() >= 0 ? List1->list(List1->listIndex()) : QString();
    // SettingsChanged is set even when nothing differs; FONT_Click compares the old and new values
    // itself before it asks to save.
    state.SettingsChanged = platform::kOn;
    unload();
}

// Cancel closes the dialog and leaves state untouched.
void Form5::Command2_Click() { unload(); }

} // namespace shell
