// SPDX-License-Identifier: MIT
#include "form11.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"
#include "platform/desktop.h"
#include "platform/profile.h"
#include "platform/trimblanks.h"

namespace accessories
{

namespace
{

// CONTROL.INI's [Patterns] section supplies both the list of pattern names and each name's
// definition.
const QString kControlIni = QStringLiteral("CONTROL.INI");
const QString kPatterns = QStringLiteral("Patterns");
// Room for the whole list of names. A list longer than this is cut, and the cut last name is
// dropped in Form_Load.
constexpr std::uint32_t kNamesBuffer = 1024;
constexpr std::uint32_t kValueBuffer = 255;
// Applied again at the end of Form_Load, after the form font, so the list ends up at this height.
constexpr double kListHeight = 2040;

// Either spelling of the no-pattern entry counts as none, whether it is in a definition or in
// WIN.INI.
bool meansNone(const QString& value) { return value == QStringLiteral("(なし)") || value == QStringLiteral("(None)"); }

// Keeps the text before the first zero, so "ab\0cd" gives "ab"; text with no zero comes back
// whole.
QString cutAtZero(QString text)
{
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    return text;
}

} // namespace

Form11::Form11(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form11"))
    , m_context(context)
{
    setCaption(QStringLiteral("ﾃﾞｽｸﾄｯﾌﾟﾊﾟﾀｰﾝ 選択"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("パターンを選択して下さい。"));
    Label1->move(240, 120, 3600, 220);
    List1 = add<toolkit::ListBox>(QStringLiteral("List1"));
    List1->move(240, 420, 2400, kListHeight);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("設定"));
    Command1->move(2880, 420, 1080, 375);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    Command2->move(2880, 900, 1080, 375);
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("このﾊﾟﾀｰﾝは、壁紙がﾌﾙｽｸﾘｰﾝ"));
    Label2->move(240, 2580, 3720, 220);
    Label3 = add<toolkit::Label>(QStringLiteral("Label3"), QStringLiteral("表示だと意味がありません。"));
    Label3->move(240, 2840, 3720, 220);
    move(0, 0, 4320, 3600);

    onLoad = [this] { Form_Load(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
}

// Reads into a 255-blank buffer and keeps only the count the call reports, then cuts at a zero. A
// name not in the section gives the empty default.
QString Form11::definition(const QString& name) const
{
    QString buffer(kValueBuffer, u' ');
    const std::uint32_t got = m_context.services.profile.GetPrivateProfileStringA(
        kPatterns, name, QString(), buffer, kValueBuffer, kControlIni);
    return cutAtZero(buffer.left(got));
}

void Form11::Form_Load()
{
    const platform::Profile& profile = m_context.services.profile;
    centreOver(m_context.form1);
    // With no key given, the call fills this buffer with the section's names instead of one value.
    QString names(kNamesBuffer, u' ');
    const std::uint32_t got
        = profile.GetPrivateProfileStringA(kPatterns, std::nullopt, QString(), names, kNamesBuffer, kControlIni);
    QString current(kValueBuffer, u' ');
    const std::uint32_t currentLength = profile.GetProfileStringA(
        QStringLiteral("Desktop"), QStringLiteral("Pattern"), QString(), current, kValueBuffer);
    current = cutAtZero(current.left(currentLength));

    // Each name ends in a zero; a name the buffer cut short has none and
    // is left out rather than listed as another pattern.
    QStringList entries = names.left(got).split(QChar(0));
    // Splitting leaves one piece after the last zero. For "A\0B\0" that is "", and when the buffer
    // filled it is a cut name; either way it goes. With nothing read, the lone "" goes too,
    // leaving an empty list.
    entries.removeLast();
    List1->clear();
    for (const QString& name : entries)
        List1->addItem(platform::trimBlanks(name));

    // The desktop records a pattern set here by its definition, not its
    // name: a pattern no name matches is found by its definition.
    int selected = -1;
    int none = -1;
    int defined = -1;
    // Three candidates are gathered in one pass: the last name containing the WIN.INI value, the
    // last none entry, and the last entry whose trimmed definition equals the trimmed WIN.INI
    // value.
    for (int i = 0; i < List1->listCount(); ++i) {
        const QString value = definition(List1->list(i));
        if (List1->list(i).contains(current))
            selected = i;
        if (meansNone(value))
            none = i;
        if (!current.isEmpty() && platform::trimBlanks(value) == platform::trimBlanks(current))
            defined = i;
    }
    // A matching name wins over a matching definition.
    if (selected < 0)
        selected = defined;
    // A none value in WIN.INI overrides both; if no entry means none, nothing is selected.
    if (meansNone(current))
        selected = none;
    List1->setListIndex(selected);
    mainwindow::ApplyFormFont(*this, m_context.state.FontName, m_context.state.FontSize);
    List1->setHeight(kListHeight);
}

// The definition is sent rather than the name, with the ini update and change broadcast asked for.
// Its result is ignored, and the dialog closes either way.
void Form11::Command1_Click()
{
    // Nothing chosen: nothing to set, as for Cancel.
    if (List1->listIndex() >= 0) {
        (void)m_context.services.desktop.SystemParametersInfoA(platform::SPI_SETDESKPATTERN, 0,
            definition(List1->list(List1->listIndex())), platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDCHANGE);
    }
    unload();
}

void Form11::Command2_Click() { unload(); }

} // namespace accessories
