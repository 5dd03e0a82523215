// SPDX-License-Identifier: MIT
#include "form13.h"

#include "mainwindow/applyformfont.h"
#include "mainwindow/context.h"
#include "mainwindow/drives.h"
#include "mainwindow/startcommand.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/dosworld.h"
#include "platform/soundservice.h"
#include "sizeformat.h"
#include "toolkit/ui.h"

namespace accessories
{

namespace
{

// The size line's caption. Shown alone, it means no size is known.
const QString kSize = QStringLiteral("ｻｲｽﾞ");

// Three columns: drive and directory, the files, then the hint with the
// size line and the buttons at the foot of the directory list.
constexpr double kMargin = 120;
// Worked through: the file column starts at 120+2520+120 = 2760 and the side column at
// 2760+2160+120 = 5040. The side column is 2*1080+120 = 2280 wide, so the client area is
// 5040+2280+120 = 7440 by 3360+120 = 3480.
constexpr double kLabelHeight = 240;
constexpr double kDirLeft = kMargin;
constexpr double kDirWidth = 2520;
constexpr double kFileLeft = kDirLeft + kDirWidth + kMargin;
constexpr double kFileWidth = 2160;
constexpr double kSideLeft = kFileLeft + kFileWidth + kMargin;
constexpr double kButtonWidth = 1080;
constexpr double kButtonHeight = 375;
constexpr double kSideWidth = 2 * kButtonWidth + kMargin;
constexpr double kListTop = kMargin + kLabelHeight;
constexpr double kDriveHeight = 315;
// The directory list starts below the drive box and its own label: 360+315+120+240 = 1035.
constexpr double kDirTop = kListTop + kDriveHeight + kMargin + kLabelHeight;
constexpr double kListsBottom = 3360;
constexpr double kClientWidth = kSideLeft + kSideWidth + kMargin;
constexpr double kClientHeight = kListsBottom + kMargin;
// The outer frame of a fixed dialog around its client area.
constexpr double kFrameWidth = 6 * 15;
// Added to the client size in the final move, so the whole window is 7530 by 3840.
constexpr double kFrameHeight = 24 * 15;

} // namespace

Form13::Form13(mainwindow::MainContext& context)
    : toolkit::Form(context.form1.ui(), QStringLiteral("Form13"))
    , m_context(context)
{
    platform::DosFiles& files = context.services.files;
    setCaption(QStringLiteral("WAVﾌｧｲﾙ 簡易再生"));
    setBorderStyle(toolkit::BorderStyle::FixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);

    Label1 = add<toolkit::Label>(QStringLiteral("Label1"), QStringLiteral("ドライブ"));
    Label1->move(kDirLeft, kMargin, kDirWidth, kLabelHeight);
    Drive1 = add<toolkit::DriveListBox>(QStringLiteral("Drive1"), files.world());
    Drive1->move(kDirLeft, kListTop, kDirWidth, kDriveHeight);
    Label2 = add<toolkit::Label>(QStringLiteral("Label2"), QStringLiteral("ディレクトリ"));
    Label2->move(kDirLeft, kDirTop - kLabelHeight, kDirWidth, kLabelHeight);
    Dir1 = add<toolkit::DirListBox>(QStringLiteral("Dir1"), files);
    Dir1->move(kDirLeft, kDirTop, kDirWidth, kListsBottom - kDirTop);
    Label3 = add<toolkit::Label>(QStringLiteral("Label3"), QStringLiteral("WAV ファイル"));
    Label3->move(kFileLeft, kMargin, kFileWidth, kLabelHeight);
    File1 = add<toolkit::FileListBox>(QStringLiteral("File1"), files);
    File1->setPattern(QStringLiteral("*.WAV"));
    File1->move(kFileLeft, kListTop, kFileWidth, kListsBottom - kListTop);
    Label4 = add<toolkit::Label>(QStringLiteral("Label4"));
    // Two label lines tall, for the two-line hint Form_Load puts here.
    Label4->move(kSideLeft, kListTop, kSideWidth, 2 * kLabelHeight);
    Label4->setForeColor(QColor(0, 0, 255));
    Label4->setAutoSize(true);
    Label5 = add<toolkit::Label>(QStringLiteral("Label5"), kSize);
    // Set again in Form_Load from the real control heights. This first top is 3360-375-240-120 =
    // 2625.
    Label5->move(kSideLeft, kListsBottom - kButtonHeight - kLabelHeight - kMargin, kSideWidth, kLabelHeight);
    Label5->setForeColor(QColor(0, 128, 0));
    Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("編 集"));
    Command2->move(kSideLeft, kListsBottom - kButtonHeight, kButtonWidth, kButtonHeight);
    Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("終 了"));
    Command1->move(kSideLeft + kButtonWidth + kMargin, kListsBottom - kButtonHeight, kButtonWidth, kButtonHeight);
    move(0, 0, kClientWidth + kFrameWidth, kClientHeight + kFrameHeight);

    onLoad = [this] { Form_Load(); };
    Drive1->onChange = [this] { Drive1_Change(); };
    Dir1->onChange = [this] { Dir1_Change(); };
    File1->onClick = [this] { File1_Click(); };
    File1->onDblClick = [this] { File1_DblClick(); };
    File1->onPathChange = [this] { File1_PathChange(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
}

void Form13::Form_Load()
{
    settings::AppState& state = m_context.state;
    centreOver(m_context.form1);
    setOwner(m_context.form1);
    mainwindow::ApplyFormFont(*this, state.FontName, state.FontSize);
    Label4->setCaption(QStringLiteral("ﾌｧｲﾙのﾀﾞﾌﾞﾙｸﾘｯｸで\r\n簡易再生されます。"));
    // The drive box is refreshed only now, when the dialog loads, not when it is built.
    Drive1->setVisible(true);
    Drive1->refresh();
    // The size line and the buttons end where the directory list ends.
    Label5->setTop(Dir1->top() + Dir1->height() - Command1->height() - Label5->height());
    Command1->setTop(Label5->top() + Label5->height());
    Command2->setTop(Command1->top());
    // Ends the hourglass that opening this dialog asked for.
    m_context.services.ui.setMousePointer(toolkit::kPointerDefault);
}

void Form13::Drive1_Change()
{
    // A drive that cannot be opened is reported together with the directory the list still shows.
    if (!Dir1->setPath(Drive1->drive()).ok())
        mainwindow::reportDriveNotReady(m_context, *Drive1, Dir1->path(), *this);
}

void Form13::Dir1_Change()
{
    // A directory that cannot be read shows no files, never another's.
    if (!File1->setPath(Dir1->path()).ok()) {
        // The failing path did not change the file list's path, so the size line is reset here by
        // hand.
        File1->clear();
        File1_PathChange();
    }
}

// Built from the directory list's path, not the file list's, joined through withBackslash.
QString Form13::selectedPath() const
{
    if (File1->listIndex() < 0)
        return QString();
    return platform::withBackslash(Dir1->path()) + File1->fileName();
}

// Nothing selected leaves the size line as it was.
void Form13::File1_Click()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // A file gone since the list was read leaves the size line bare.
    const platform::Result<qint64> size = m_context.services.files.length(path);
    // On success, a length is shown as, for example, "ｻｲｽﾞ" + formatSize(n) + " ﾊﾞｲﾄ".
    Label5->setCaption(size ? kSize + formatSize(size.value()) + QStringLiteral(" ﾊﾞｲﾄ") : kSize);
}

void Form13::File1_DblClick()
{
    // SND_ASYNC lets the call return while the file plays. Whether playback started is not
    // checked.
    const QString path = selectedPath();
    if (!path.isEmpty())
        m_context.services.sound.sndPlaySoundA(path, platform::SND_ASYNC);
}

void Form13::File1_PathChange() { Label5->setCaption(kSize); }

void Form13::Command1_Click() { unload(); }

// Needs a selection. The DOS path is turned into a host path before the editor gets it, and
// failing either step produces the same not-found box.
void Form13::Command2_Click()
{
    const QString path = selectedPath();
    if (path.isEmpty()) {
        message(QStringLiteral("ファイルを選択して下さい！"), QStringLiteral("WAV 再生"));
        return;
    }
    // The editor's own command line, then the file as one argument, so an
    // editor with options and a name with blanks both come out right.
    const QString& editor = m_context.state.WaveEditor;
    const platform::Result<QString> host = m_context.services.world.toHost(path);
    if (!host || !mainwindow::startCommandLine(m_context, editor, { host.value() }))
        message(editor + QStringLiteral("が見つかりません！\r\nファイル設定を確認して下さい。"),
            mainwindow::kBitmapEditorTitle);
}

// The second is taken before the box opens and passed to ShiftStartTime after it closes.
void Form13::message(const QString& prompt, const QString& title)
{
    const int opened = m_context.nowSecond();
    MsgBox(prompt, toolkit::kMsgExclamation, title);
    m_context.ShiftStartTime(opened);
}

} // namespace accessories
