// SPDX-License-Identifier: MIT
#include "form4.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/archiveaccess.h"
#include "mainwindow/artwork.h"
#include "mainwindow/context.h"
#include "mainwindow/drives.h"
#include "mainwindow/stepselection.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/picturenames.h"
#include "platform/sharedkeys.h"

#include <QImage>

namespace sources
{

namespace
{

using platform::kOff;
using platform::kOn;
const QString kArchivePattern = QStringLiteral("*.LZH");
const QString kControlFont = QStringLiteral("ＭＳ ゴシック");
constexpr double kControlFontSize = 9;

// The outer frame of a fixed dialog around its client area.
constexpr double kFrameWidth = 6 * 15;
// Both frame sizes are a count times 15 twips: 90 wide and 360 high.
constexpr double kFrameHeight = 24 * 15;
// 4575 − 90 = 4485 twips of client width.
constexpr double kClientWidth = Form4::kWidth - kFrameWidth;

// Two columns: drive and directory on the left, files and members on the
// right; the options and buttons in two rows below.
constexpr double kMargin = 90;
// Three margins around two columns: (4485 − 270) / 2 = 2107.5 twips each.
constexpr double kColumnWidth = (kClientWidth - 3 * kMargin) / 2;
// The right column starts at 90 + 2107.5 + 90 = 2287.5.
constexpr double kRightLeft = kMargin + kColumnWidth + kMargin;
constexpr double kLabelTop = 60;
constexpr double kListTop = 300;
constexpr double kDriveHeight = 315;
constexpr double kRowHeight = 300;
// Options at 3000 + 90 = 3090, buttons at 3090 + 300 + 60 = 3450.
constexpr double kOptionsTop = Form4::kListsBottom + 90;
constexpr double kButtonsTop = kOptionsTop + kRowHeight + 60;
constexpr double kButtonHeight = 345;
// 3450 + 345 + 90 = 3885 twips of client height.
constexpr double kClientHeight = kButtonsTop + kButtonHeight + kMargin;

// The bitmap layout: the file list alone on the right.
constexpr double kFileHeightBitmaps = 2550;
constexpr double kDirHeightBitmaps = 2100;
// The archive layout: the archives above their members.
constexpr double kFileHeightArchives = 1150;
constexpr double kDirHeightArchives = 2200;
constexpr double kMembersHeight = 1150;

} // namespace

Form4::Form4(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form4"))
    , m_context(context)
{
    platform::DosFiles& files = context.services.files;
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setIcon(programIcon());
    setCaption(QStringLiteral("ファイルを選択して下さい"));

    Label3 = add<toolkit::Label>(QStringLiteral("Label3"), QStringLiteral("ﾄﾞﾗｲﾌﾞ / ﾃﾞｨﾚｸﾄﾘ"));
    Label3->move(kMargin, kLabelTop, kColumnWidth, 220);
    Drive1 = add<toolkit::DriveListBox>(QStringLiteral("Drive1"), files.world());
    Drive1->move(kMargin, kListTop, kColumnWidth, kDriveHeight);
    // Dir1, File1 and List1 get their places from bitmapLayout or archiveLayout, not here.
    Dir1 = add<toolkit::DirListBox>(QStringLiteral("Dir1"), files);
    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), picturesCaption());
    Label1->move(kRightLeft, kLabelTop, kColumnWidth, 220);
    File1 = add<toolkit::FileListBox>(QStringLiteral("File1"), files);
    File1->setPattern(picturesPattern());
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("書庫内ﾌｧｲﾙ"));
    List1 = add<toolkit::ListBox>(QStringLiteral("List1"));

    Check1 = add<toolkit::CheckBox>(QStringLiteral("Check1"), QStringLiteral("LZHﾌｧｲﾙ"));
    Check1->move(kMargin, kOptionsTop, 1095, kRowHeight);
    Option1 = add<toolkit::OptionButton>(QStringLiteral("Option1"), QStringLiteral("ﾀｲﾙON"));
    Option1->move(kRightLeft, kOptionsTop, 1005, kRowHeight);
    Option2 = add<toolkit::OptionButton>(QStringLiteral("Option2"), QStringLiteral("ﾀｲﾙOFF"));
    // Option2 fills the rest of the right column: 2107.5 − 1005 = 1102.5 wide.
    Option2->move(kRightLeft + 1005, kOptionsTop, kColumnWidth - 1005, kRowHeight);

    Command3 = add<toolkit::CommandButton>(QStringLiteral("Command3"), QStringLiteral("表示"));
    Command3->move(kMargin, kButtonsTop, 735, kButtonHeight);
    Command4 = add<toolkit::CommandButton>(QStringLiteral("Command4"), QStringLiteral("前"));
    Command4->move(kMargin + 780, kButtonsTop, 480, kButtonHeight);
    Command5 = add<toolkit::CommandButton>(QStringLiteral("Command5"), QStringLiteral("次"));
    Command5->move(kMargin + 1305, kButtonsTop, 480, kButtonHeight);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("O K"));
    Command1->move(kRightLeft, kButtonsTop, 960, kButtonHeight);
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("ｷｬﾝｾﾙ"));
    // Right-aligned in the right column: 2287.5 + 2107.5 − 960 = 3435, ending 90 twips inside the
    // client area.
    Command2->move(kRightLeft + kColumnWidth - 960, kButtonsTop, 960, kButtonHeight);
    // Outer height 3885 + 360 = 4245; the position is replaced when Form_Load runs.
    move(0, 0, kWidth, kClientHeight + kFrameHeight);

    // Every event goes to the member function of the same name.
    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    Drive1->onChange = [this] { Drive1_Change(); };
    Dir1->onChange = [this] { Dir1_Change(); };
    File1->onClick = [this] { File1_Click(); };
    File1->onDblClick = [this] { File1_DblClick(); };
    List1->onClick = [this] { List1_Click(); };
    List1->onDblClick = [this] { List1_DblClick(); };
    Check1->onClick = [this] { Check1_Click(); };
    Option1->onClick = [this] { Option1_Click(); };
    Option2->onClick = [this] { Option2_Click(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
    Command4->onClick = [this] { Command4_Click(); };
    Command5->onClick = [this] { Command5_Click(); };
}

void Form4::Form_Load()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    toolkit::Ui& ui = m_context.services.ui;
    ui.setMousePointer(toolkit::kPointerHourglass);
    // Emptied first, so any close other than O K leaves no pick behind.
    state.ChooserResult = QString();
    // The tile options start from the main window's tile box, where 1 means tiled.
    if (form1.Check1->value() == 1)
        Option1->setValue(true);
    else
        Option2->setValue(true);
    // Beside the main window's preview pane, which stays uncovered.
    move(form1.left(), form1.top() + 1500);
    // The countdown stays held while the chooser is open; Form_Unload, O K and ｷｬﾝｾﾙ release it.
    state.CountdownHold = kOn;

    // Copied first: choosing the drive lists that drive's directory, which
    // rewrites ChooserDir. A directory gone since starts in the Windows
    // directory, as a first opening does.
    QString start = state.ChooserDir;
    if (start.isEmpty() || !m_context.services.files.isDirectory(start))
        start = m_context.services.env.windowsDirectory();
    (void)Drive1->setDrive(start.left(2));
    // Called by hand when setPath fails, so a failed start still empties the file list and reports
    // the directory.
    if (!Dir1->setPath(start).ok())
        Dir1_Change();

    // O K and 表示 need a picked file; previous and next are only turned off here, never on.
    const bool picked = File1->listCount() > 0 && File1->listIndex() >= 0;
    Command1->setEnabled(picked);
    Command3->setEnabled(picked);
    if (!picked) {
        Command4->setEnabled(false);
        Command5->setEnabled(false);
    }
    // Archive mode always starts off and can be turned on only where the main window's LZH option
    // is enabled.
    Check1->setValue(0);
    Check1->setEnabled(form1.Option1[2]->enabled());
    mainwindow::ApplyFormFont(*this, state.FontName, state.FontSize);
    // Set after the form font so these three keep their own font.
    for (toolkit::Control* c : std::initializer_list<toolkit::Control*> { Check1, Option1, Option2 })
        c->setFont(kControlFont, kControlFontSize);
    ui.setMousePointer(toolkit::kPointerDefault);
    // The bitmap layout matches Check1 being off.
    bitmapLayout();

    setOwner(form1);
}

void Form4::Form_Unload()
{
    settings::AppState& state = m_context.state;
    state.CountdownHold = kOff;
    // Only a preview that was shown is taken off the main window's picture.
    if (state.PreviewPath.isEmpty())
        return;
    m_context.form1.Image1->setPicture(QImage());
    state.PreviewPath = QString();
}

// The chooser lists what the program takes as pictures.
QString Form4::picturesCaption() const
{
    return (m_context.state.AllFormats == kOn) ? QStringLiteral("BMP･JPG･PNG他 ﾌｧｲﾙ") : QStringLiteral("BMP･RLE ﾌｧｲﾙ");
}

QString Form4::picturesPattern() const { return platform::picturePattern((m_context.state.AllFormats == kOn)); }

void Form4::bitmapLayout()
{
    Label1->setCaption(picturesCaption());
    File1->setPattern(picturesPattern());
    File1->move(kRightLeft, kListTop, kColumnWidth, kFileHeightBitmaps);
    const double bottom = kListTop + kFileHeightBitmaps;
    // Aligned to the file list's bottom, 300 + 2550 = 2850, so the directory list starts at 750.
    Dir1->move(kMargin, bottom - kDirHeightBitmaps, kColumnWidth, kDirHeightBitmaps);
    Label2->setVisible(false);
    List1->setVisible(false);
}

void Form4::archiveLayout()
{
    Label1->setCaption(QStringLiteral("LZH ﾌｧｲﾙ"));
    File1->setPattern(kArchivePattern);
    File1->move(kRightLeft, kListTop, kColumnWidth, kFileHeightArchives);
    Dir1->move(kMargin, kListsBottom - kDirHeightArchives, kColumnWidth, kDirHeightArchives);
    const double membersTop = kListsBottom - kMembersHeight;
    List1->move(kRightLeft, membersTop, kColumnWidth, kMembersHeight);
    List1->setVisible(true);
    // Label2 sits above the members by the font size: with size 9, 1850 − 180 − 25 = 1645.
    Label2->move(kRightLeft, membersTop - 20 * m_context.state.FontSize - 25, kColumnWidth, Label2->height());
    Label2->setVisible(true);
}

void Form4::Drive1_Change()
{
    // A drive that is not ready is reported with the directory path the list holds afterwards.
    if (!Dir1->setPath(Drive1->drive()).ok())
        mainwindow::reportDriveNotReady(m_context, *Drive1, Dir1->path(), *this);
}

void Form4::Dir1_Change()
{
    // A directory that cannot be read shows no files, never another's.
    if (!File1->setPath(Dir1->path()).ok()) {
        File1->clear();
        // Kept even when unreadable; the next Form_Load falls back to the Windows directory when
        // this is no longer a directory.
        m_context.state.ChooserDir = Dir1->path();
        mainwindow::reportDirectoryUnreadable(m_context, Dir1->path(), *this);
        return;
    }
    m_context.state.ChooserDir = Dir1->path();
}

void Form4::File1_Click()
{
    const int index = File1->listIndex();
    if (index >= 0) {
        for (toolkit::Control* c : std::initializer_list<toolkit::Control*> { Command1, Command3, Command4, Command5 })
            c->setEnabled(true);
        // The first file turns previous off and the last turns next off: one file alone turns both
        // off.
        if (index <= 0)
            Command4->setEnabled(false);
        if (index >= File1->listCount() - 1)
            Command5->setEnabled(false);
    }
    if (!archiveMode())
        return;
    // In archive mode O K stays on for the archive itself, while show, previous and next wait for
    // a member pick in List1_Click.
    for (toolkit::Control* c : std::initializer_list<toolkit::Control*> { Command3, Command4, Command5 })
        c->setEnabled(false);
    // A listing that fails shows no members of the archive picked before.
    List1->clear();
    if (index < 0)
        return;
    // The listing's result is ignored; List1 was emptied just before.
    mainwindow::ArchiveAccess access = m_context.archiveAccess();
    (void)mainwindow::ListArchiveMembers(access, platform::withBackslash(Dir1->path()) + File1->fileName(), *List1);
}

void Form4::File1_DblClick()
{
    // In archive mode a double click only picks the archive; members are shown from the member
    // list.
    if (!archiveMode())
        Command3_Click();
}

void Form4::List1_Click()
{
    const int index = List1->listIndex();
    const int count = List1->listCount();
    if (count == 0 || index < 0) {
        for (toolkit::Control* c : std::initializer_list<toolkit::Control*> { Command3, Command4, Command5 })
            c->setEnabled(false);
        return;
    }
    Command3->setEnabled(true);
    // Previous and next follow the member's place: index 0 of 3 enables next only.
    Command4->setEnabled(index > 0);
    Command5->setEnabled(index < count - 1);
}

void Form4::List1_DblClick() { Command3_Click(); }

void Form4::Check1_Click()
{
    if (archiveMode())
        archiveLayout();
    else
        bitmapLayout();
}

// The tile options write the main window's tile box at once, not on O K.
void Form4::Option1_Click() { m_context.form1.Check1->setValue(1); }

void Form4::Option2_Click() { m_context.form1.Check1->setValue(0); }

void Form4::Command1_Click()
{
    settings::AppState& state = m_context.state;
    // After a change of directory or mode nothing is picked: the dialog
    // stays open rather than return a directory as the picture's path.
    if (File1->listIndex() < 0)
        return;
    state.SettingsChanged = kOn;
    // The pick is the directory with withBackslash applied, then the file name; in archive mode
    // that is the archive, not a member.
    state.ChooserResult = platform::withBackslash(Dir1->path()) + File1->fileName();
    state.CountdownHold = kOff;
    unload();
}

void Form4::Command2_Click()
{
    m_context.state.CountdownHold = kOff;
    m_context.state.ChooserResult = QString();
    unload();
}

void Form4::Command3_Click()
{
    if (File1->listIndex() < 0)
        return;
    const QString picked = platform::withBackslash(Dir1->path()) + File1->fileName();
    if (!archiveMode()) {
        m_context.showPreview(picked, mainwindow::PreviewBox::Chooser);
        return;
    }
    // In archive mode a member must be picked too.
    if (List1->listIndex() < 0)
        return;
    const QString member = List1->text();
    const QString tempDir = m_context.tempDir();
    mainwindow::ArchiveAccess access = m_context.archiveAccess();
    // An extraction result of -1 ends here without a preview.
    if (mainwindow::ExtractArchiveMember(access, picked, tempDir, member) == -1)
        return;
    // The extracted member is previewed from the temporary directory, with its name passed along.
    m_context.showPreview(tempDir + member, mainwindow::PreviewBox::Chooser, member);
}

void Form4::Command4_Click() { step(-1); }

void Form4::Command5_Click() { step(1); }

void Form4::step(int direction)
{
    if (archiveMode())
        mainwindow::stepSelection(*List1, direction);
    else
        mainwindow::stepSelection(*File1, direction);
    // Each step also previews the new pick, so 前 and 次 page through pictures.
    Command3_Click();
}

} // namespace sources
