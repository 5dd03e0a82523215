// SPDX-License-Identifier: MIT
#include "form7.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"
#include "mainwindow/drives.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/launcher.h"
#include "platform/leadingnumber.h"
#include "platform/profile.h"
#include "platform/registrystrings.h"
#include "platform/trimblanks.h"
#include "screensavertitle.h"
#include "toolkit/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace accessories
{

namespace
{

const QString kSystemIni = QStringLiteral("SYSTEM.INI");
const QString kBoot = QStringLiteral("boot");
const QString kSaverKey = QStringLiteral("SCRNSAVE.EXE");
const QString kNone = QStringLiteral("なし");
const QString kTitleLine = QStringLiteral(" SCRﾀｲﾄﾙ :");
const QString kDialogTitle = QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ設定");
// The text box keeps its minutes within 1..99, while the scroll bar's range starts at 0.
constexpr int kFewestMinutes = 1;
constexpr int kMostMinutes = 99;
constexpr double kButtonWidth = 1080;
constexpr double kButtonHeight = 375;
// The top of both lists. Their labels sit 300 above, and the buttons are placed from the lists'
// foot.
constexpr double kListTop = 1800;
constexpr double kFileListHeight = 1980;
// The two colours of the rule under the heading: a grey line with a white one 15 below it.
const QColor kShadow(128, 128, 128);
const QColor kHighlight(255, 255, 255);

// A registry value of Control Panel\desktop taken as a number.
std::int64_t desktopNumber(platform::Registry& registry, const QString& name)
{
    return platform::roundHalfEven(
        platform::leadingNumber(platform::RegReadString(registry, platform::kDesktopKey, name)), INT32_MIN, INT32_MAX);
}

// Only ASCII letter plus colon. "C:" qualifies; "1:", a full-width letter, or "C:\" do not.
bool namesDrive(const QString& drive)
{
    return drive.size() == 2 && drive.at(1) == u':' && drive.at(0).isLetter() && drive.at(0).unicode() < 128;
}

} // namespace

Form7::Form7(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form7"))
    , m_context(context)
{
    setCaption(QStringLiteral("Vellumator"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);

    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("スクリーンセイバー の 設  定"));
    Label1->move(240, 120, 4200, 300);
    // Both lines go into the one Line1 control array, at indexes 0 and 1.
    for (int i = 0; i < 2; ++i) {
        auto* line = add<toolkit::Line>(QStringLiteral("Line1"));
        line->setColor(i == 0 ? kShadow : kHighlight);
        line->setPoints(120, 480 + i * 15, 7080, 480 + i * 15);
        Line1.add(i, line);
    }
    Label4 = add<toolkit::Label>(QStringLiteral("Label4"), kTitleLine);
    Label4->move(240, 620, 6000, 220);
    Label4->setAutoSize(true);
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("起動までの時間 (分)"));
    Label2->move(240, 1090, 1900, 220);
    Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
    Text1->move(2160, 1050, 600, 285);
    Text1->setText(QStringLiteral("0"));
    VScroll1 = add<toolkit::VScrollBar>(QStringLiteral("VScroll1"));
    VScroll1->move(2760, 1050, 255, 285);
    // The top end is the largest value, so the up arrow adds a minute.
    VScroll1->setRange(0, kMostMinutes);
    Option1 = add<toolkit::OptionButton>(QStringLiteral("Option1"), QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ起動"));
    Option1->move(3360, 1050, 1800, 285);
    Option1->setValue(true);
    Option2 = add<toolkit::OptionButton>(QStringLiteral("Option2"), QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ停止"));
    Option2->move(5220, 1050, 1800, 285);
    Label3 = add<toolkit::Label>(QStringLiteral("Label3"), QStringLiteral("ＳＣＲファイル"));
    Label3->move(240, kListTop - 300, 2100, 220);
    File1 = add<toolkit::FileListBox>(QStringLiteral("File1"), context.services.files);
    File1->move(240, kListTop, 2100, kFileListHeight);
    File1->setPattern(QStringLiteral("*.SCR"));
    label5 = add<toolkit::Label>(QStringLiteral("label5"), QStringLiteral("ﾄﾞﾗｲﾌﾞ/ﾃﾞｨﾚｸﾄﾘ 選択"));
    label5->move(2520, kListTop - 300, 2280, 220);
    Drive1 = add<toolkit::DriveListBox>(QStringLiteral("Drive1"), context.services.world);
    Drive1->move(2520, kListTop, 2280, 300);
    // Stays hidden until layoutAfterFont, after the font is applied.
    Drive1->setVisible(false);
    Dir1 = add<toolkit::DirListBox>(QStringLiteral("Dir1"), context.services.files);
    Dir1->move(2520, kListTop + 300, 2280, kFileListHeight - 300);
    Command3 = add<toolkit::CommandButton>(QStringLiteral("Command3"), QStringLiteral("ﾃｽﾄ表示"));
    Command4 = add<toolkit::CommandButton>(QStringLiteral("Command4"), QStringLiteral("設定"));
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("セット"));
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    // Constructor positions, changed again by layoutAfterFont: セット/Cancel at 1800+1980-375 = 3405,
    // the test and settings buttons at 3405-375-120 = 2910.
    Command3->move(4980, kListTop + kFileListHeight - 2 * kButtonHeight - 120, kButtonWidth, kButtonHeight);
    Command4->move(6060, Command3->top(), kButtonWidth, kButtonHeight);
    Command1->move(4980, kListTop + kFileListHeight - kButtonHeight, kButtonWidth, kButtonHeight);
    Command2->move(6060, Command1->top(), kButtonWidth, kButtonHeight);
    move(0, 0, 7320, kListTop + kFileListHeight + 700);

    onLoad = [this] { Form_Load(); };
    File1->onClick = [this] { File1_Click(); };
    Option1->onClick = [this] { Option1_Click(); };
    Option2->onClick = [this] { Option2_Click(); };
    Text1->onChange = [this] { Text1_Change(); };
    // Entering the box selects its text, so typing replaces the minutes.
    Text1->onGotFocus = [this] { Text1->selectAll(); };
    VScroll1->onChange = [this] { VScroll1_Change(); };
    Drive1->onChange = [this] { Drive1_Change(); };
    Dir1->onChange = [this] { Dir1_Change(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
    Command4->onClick = [this] { Command4_Click(); };
}

// [boot] SCRNSAVE.EXE from SYSTEM.INI. A missing key gives the default " ", which names no saver;
// the reply is cut to the reported length and at a zero.
QString Form7::currentSaver() const
{
    QString buffer(255, u' ');
    const std::uint32_t got = m_context.services.profile.GetPrivateProfileStringA(
        kBoot, kSaverKey, QStringLiteral(" "), buffer, static_cast<std::uint32_t>(buffer.size()), kSystemIni);
    buffer.truncate(got);
    if (const qsizetype zero = buffer.indexOf(QChar(0)); zero >= 0)
        buffer.truncate(zero);
    return buffer;
}

// Compared in lower case against the part after the last backslash, or the whole value if it has
// none. An exact file name returns at once; otherwise the last entry the value contains is kept.
// With STARS.SCR listed before SSSTARS.SCR and the saver ...\ssstars.scr, STARS.SCR becomes the
// fallback at 0, then the exact match returns 1.
int Form7::matchingEntry(const QString& saver) const
{
    const QString lower = saver.toLower();
    const QString fileName = lower.mid(lower.lastIndexOf(u'\\') + 1);
    int match = -1;
    for (int i = 0; i < File1->listCount(); ++i) {
        const QString entry = File1->list(i).toLower();
        // SSSTARS.SCR must not pick STARS.SCR beside it.
        if (entry == fileName)
            return i;
        if (lower.contains(entry))
            match = i;
    }
    return match;
}

// When the index does not change, File1_Click is run directly so the buttons and title line are
// refreshed anyway.
void Form7::selectEntry(int index)
{
    const bool same = File1->listIndex() == index;
    File1->setListIndex(index);
    if (same)
        File1_Click();
}

// Unlike the folder the directory list shows, this uses the file list's own path, the folder that
// was actually listed.
QString Form7::selectedPath() const
{
    if (File1->listIndex() < 0)
        return {};
    return platform::withBackslash(File1->path()) + File1->fileName();
}

void Form7::Form_Load()
{
    toolkit::Ui& ui = m_context.services.ui;
    // The hourglass stays until the end of Form_Load.
    ui.setMousePointer(toolkit::kPointerHourglass);
    m_windowsDirectory = platform::withBackslash(m_context.services.env.windowsDirectory());
    const std::int64_t active = desktopNumber(m_context.services.registry, QStringLiteral("ScreenSaveActive"));
    const std::int64_t timeout = desktopNumber(m_context.services.registry, QStringLiteral("ScreenSaveTimeOut"));
    const QString saver = currentSaver();
    QString drive = m_windowsDirectory.left(2);

    // On for -1 or 1; 0 or any other number selects off.
    if (active == -1 || active == 1)
        Option1->setValue(true);
    else
        Option2->setValue(true);
    // Seconds to whole minutes, rounded down: 600 gives 10 and 90 gives 1. Text1_Change then holds
    // it within 1..99, so 0 becomes 1 and 7200 becomes 99.
    Text1->setText(QString::number(static_cast<std::int64_t>(std::floor(timeout / 60.0))));
    Text1_Change();
    centreOver(m_context.form1);

    // "(なし)", which Command1_Click writes for off, contains なし, so no saver is named.
    const bool named = !saver.contains(kNone);
    // The first two characters, "D:" for "D:\SAVERS\X.SCR". namesDrive below rejects anything that
    // is not a real drive.
    if (named && saver.contains(u':'))
        drive = saver.left(2);
    // The lists start in the Windows directory, so that a saver on a drive
    // that is not there leaves them somewhere sound.
    (void)Dir1->setPath(m_windowsDirectory);
    (void)Drive1->setDriveBack(Dir1->path());
    // Switches only to a different, well-formed drive. A drive that cannot be opened is reported,
    // and the lists stay where they are.
    if (namesDrive(drive) && drive.compare(Drive1->drive(), Qt::CaseInsensitive) != 0 && !Drive1->setDrive(drive).ok())
        mainwindow::reportDriveNotReady(m_context, *Drive1, Dir1->path(), *this);
    // The saver's folder with its trailing backslash: "D:\SAVERS\" for "D:\SAVERS\X.SCR". A value
    // without a backslash uses the Windows directory.
    const QString directory
        = (named && saver.contains(u'\\')) ? saver.left(saver.lastIndexOf(u'\\') + 1) : m_windowsDirectory;
    if (!Dir1->setPath(directory).ok())
        (void)Dir1->setPath(m_windowsDirectory);
    (void)Drive1->setDriveBack(Dir1->path());
    (void)File1->setPath(Dir1->path());
    const int match = matchingEntry(saver);

    // Disabled until a selection, which File1_Click reports, enables them.
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    // A value other than 0 may still select off above; in that case Option2_Click below drops this
    // selection.
    if (active != 0)
        selectEntry(match);
    // Listing the directory reset the title line and disabled セット; with
    // the saver off the dialog still offers to record the minutes.
    if (Option2->value())
        Option2_Click();
    mainwindow::ApplyFormFont(*this, m_context.state.FontName, m_context.state.FontSize);
    layoutAfterFont();
    ui.setMousePointer(toolkit::kPointerDefault);
}

// Dir1 fills the space from below the drive box to the file list's foot. With File1 at 1800+1980 =
// 3780 and a 300-high drive box, it is 1680 high from 2100. セット/Cancel end at 3780, and the two
// buttons above sit directly on top of them.
void Form7::layoutAfterFont()
{
    Drive1->setVisible(true);
    File1->setHeight(kFileListHeight);
    const double bottom = File1->top() + File1->height();
    Dir1->move(
        Dir1->left(), bottom - (File1->height() - Drive1->height()), Dir1->width(), File1->height() - Drive1->height());
    Command1->setTop(bottom - Command1->height());
    Command2->setTop(Command1->top());
    Command3->setTop(Command1->top() - Command3->height());
    Command4->setTop(Command3->top());
}

// With nothing selected, all three buttons go dark and the title line is left as it was.
void Form7::File1_Click()
{
    if (File1->listIndex() < 0) {
        Command1->setEnabled(false);
        Command3->setEnabled(false);
        Command4->setEnabled(false);
        return;
    }
    Command1->setEnabled(true);
    Command3->setEnabled(true);
    Command4->setEnabled(true);
    QString title = ReadScreenSaverTitle(m_context.services.files, selectedPath());
    // The title is the text after the first colon, or the whole text if there is none, cut at a
    // zero and trimmed.
    title = title.mid(title.indexOf(u':') + 1);
    if (const qsizetype zero = title.indexOf(QChar(0)); zero >= 0)
        title.truncate(zero);
    title = platform::trimBlanks(title);
    // With no title found, the file name without its last four characters is used: "STARS.SCR"
    // gives "STARS".
    if (title.isEmpty())
        title = File1->fileName().chopped(std::min<qsizetype>(4, File1->fileName().size()));
    // Kept for the confirmation Command1_Click shows.
    m_saverTitle = title;
    Label4->setCaption(kTitleLine + u' ' + title);
}

void Form7::Option1_Click()
{
    File1->setEnabled(true);
    // Goes back to the saver SYSTEM.INI names, not to whatever was selected before off.
    selectEntry(matchingEntry(currentSaver()));
}

void Form7::Option2_Click()
{
    // Clearing the selection can pass through File1_Click, which disables セット, so it is enabled
    // again afterwards to record off.
    selectEntry(-1);
    Command1->setEnabled(true);
    Label4->setCaption(kTitleLine + QStringLiteral("（なし）"));
    File1->setEnabled(false);
}

void Form7::Text1_Change()
{
    // The leading number, clamped to 1..99 and written back. "2.5x" becomes "2.5" with the bar at
    // 2, and "150" becomes 99.
    const double minutes
        = std::clamp(platform::leadingNumber(Text1->text()), double(kFewestMinutes), double(kMostMinutes));
    Text1->setText(QString::number(minutes));
    VScroll1->setValue(static_cast<int>(platform::roundHalfEven(minutes, kFewestMinutes, kMostMinutes)));
}

void Form7::VScroll1_Change() { Text1->setText(QString::number(VScroll1->value())); }

void Form7::Drive1_Change()
{
    if (!Dir1->setPath(Drive1->drive()).ok())
        mainwindow::reportDriveNotReady(m_context, *Drive1, Dir1->path(), *this);
}

// A new folder has no file selected, so the title, the kept title and all three buttons are reset.
void Form7::Dir1_Change()
{
    if (!File1->setPath(Dir1->path()).ok())
        File1->clear();
    Label4->setCaption(kTitleLine + u' ');
    m_saverTitle.clear();
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
}

// Runs only with a launcher present and a file selected. The switch decides which of the two
// buttons was used.
void Form7::runSaver(const QString& option)
{
    platform::Launcher* launcher = m_context.services.launcher;
    const QString path = selectedPath();
    if (launcher == nullptr || path.isEmpty())
        return;
    // The saver file itself, its switch as an argument of its own: no
    // character of the name reaches a shell.
    (void)launcher->start(path, { option });
}

void Form7::Command3_Click() { runSaver(QStringLiteral("/S")); }

void Form7::Command4_Click() { runSaver(QStringLiteral("/C")); }

void Form7::Command1_Click()
{
    platform::Desktop& desktop = m_context.services.desktop;
    const bool on = Option1->value();
    const double minutes = platform::leadingNumber(Text1->text());
    // Minutes to seconds, rounded down and held within the 32-bit range: 2.5 minutes gives 150.
    const auto seconds = static_cast<std::uint32_t>(std::clamp(std::floor(minutes * 60), 0.0, 4294967295.0));
    QStringList failures;
    // All three settings are tried even when one fails, and each failure's text is collected for a
    // single report.
    if (!desktop.SystemParametersInfoA(platform::SPI_SETSCREENSAVEACTIVE, on ? 0xFFFFFFFFu : 0u, QString(),
            platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDCHANGE))
        failures << desktop.lastError();
    if (!desktop.SystemParametersInfoA(platform::SPI_SETSCREENSAVETIMEOUT, seconds, QString(),
            platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDCHANGE))
        failures << desktop.lastError();
    // On records the selected file's path; off records "(なし)", which Form_Load reads back as no
    // saver.
    const QString value = on ? selectedPath() : QStringLiteral("(なし)");
    if (const platform::Status written
        = m_context.services.profile.WritePrivateProfileStringA(kBoot, kSaverKey, value, kSystemIni);
        !written)
        failures << written.error();

    // As in the other dialogs, the time the box is open is taken out of the countdown.
    const int opened = m_context.nowSecond();
    if (!failures.isEmpty()) {
        // A setting that did not take is never reported as made.
        MsgBox(QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰの設定に失敗しました。\r\n") + failures.join(QStringLiteral("\r\n")),
            toolkit::kMsgExclamation, kDialogTitle);
    } else if (on) {
        MsgBox(QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ ") + value + QStringLiteral("\r\n\r\nﾀｲﾄﾙ : ") + m_saverTitle
                + QStringLiteral("\r\n\r\n起動まで ") + Text1->text() + QStringLiteral(" 分に設定されました。"),
            toolkit::kMsgExclamation, kDialogTitle);
    } else {
        MsgBox(QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰは起動しないように設定されました。"), toolkit::kMsgExclamation, kDialogTitle);
    }
    m_context.ShiftStartTime(opened);
    // Closes whether or not every setting took.
    unload();
}

void Form7::Command2_Click() { unload(); }

} // namespace accessories
