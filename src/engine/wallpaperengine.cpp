// SPDX-License-Identifier: MIT
#include "wallpaperengine.h"

#include "mainwindow/archiveaccess.h"
#include "mainwindow/bitmapsize.h"
#include "mainwindow/context.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/emergencywallpaper.h"
#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/registrystrings.h"
#include "platform/sharedkeys.h"
#include "settings/profilestrings.h"
#include "toolkit/ui.h"

namespace engine
{

namespace
{

using platform::kDesktopKey;

using platform::kOff;
using platform::kOn;
const QString kTileWallPaper = QStringLiteral("TileWallPaper");
using mainwindow::kDropTitle;
using platform::kNoWallpaper;
const QString kApplyTitle = QStringLiteral("壁紙表示切り替え");
const QString kTileTitle = QStringLiteral("タイル表示設定");
const QString kNextChange = QStringLiteral("この設定は次回壁紙変更時より有効です。");
constexpr std::uint32_t kRecordAndTell = platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDCHANGE;

using mainwindow::warn;

} // namespace

WallpaperEngine::WallpaperEngine(mainwindow::MainContext& context)
    : QObject(&context.form1)
    , m_context(context)
{
}

bool WallpaperEngine::normalRun() const
{
    const QString& mode = m_context.state.CommandMode;
    return mode != QStringLiteral("C") && mode != QStringLiteral("S");
}

void WallpaperEngine::writeTile(const QString& flag)
{
    platform::Registry& registry = m_context.services.registry;
    if (!platform::RegWriteString(registry, kDesktopKey, kTileWallPaper, flag))
        reportStoreFailure(
            QStringLiteral("cannot write %1\\%2: %3").arg(kDesktopKey, kTileWallPaper, registry.lastError()));
}

// A store that cannot be written is no fault of the picture: the desktop
// still shows it as chosen (the value is kept for this run), and the user
// is told what failed, once per run in a normal run, on standard error
// every time.
void WallpaperEngine::reportStoreFailure(const QString& reason)
{
    warn(reason);
    if (!normalRun() || m_storeFailureShown)
        return;
    m_storeFailureShown = true;
    m_context.MsgBoxShifted(
        QStringLiteral("壁紙の設定を保存できませんでした。\r\n") + reason, toolkit::kMsgExclamation, kApplyTitle);
}

void WallpaperEngine::writeLastLzhWall(const QString& path)
{
    if (platform::Status written = settings::WriteVellumaxKey(m_context.services.profile, settings::kLastLzhWall, path);
        !written)
        warn(written.error());
}

int WallpaperEngine::extract(const QString& archive, const QString& member)
{
    mainwindow::ArchiveAccess access = m_context.archiveAccess();
    return mainwindow::ExtractArchiveMember(access, archive, m_context.tempDir(), member);
}

// The desktop call. Its answer for a bitmap it cannot read is the system's
// own (no wallpaper, no message); a desktop service that failed is told on
// standard error every time and, in a normal run, once in a box. A dropped
// picture was asked for by hand: its failure is told every time.
void WallpaperEngine::showOnDesktop(const QString& path, std::uint32_t flags, ApplyCaller caller)
{
    platform::Desktop& desktop = m_context.services.desktop;
    if (desktop.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, path, flags)
        || desktop.lastFailure() == platform::DesktopFailure::Picture)
        return;
    if (desktop.lastFailure() == platform::DesktopFailure::Record) {
        reportStoreFailure(desktop.lastError());
        return;
    }
    const QString reason = desktop.lastError();
    warn(reason);
    const QString prompt = QStringLiteral("壁紙をデスクトップに表示できませんでした。\r\n") + reason;
    if (caller == ApplyCaller::Drop) {
        m_context.MsgBoxShifted(prompt, toolkit::kMsgExclamation, kDropTitle);
        return;
    }
    if (!normalRun() || m_desktopFailureShown)
        return;
    m_desktopFailureShown = true;
    m_context.MsgBoxShifted(prompt, toolkit::kMsgExclamation, kApplyTitle);
}

void WallpaperEngine::reportStepFailure(ApplyCaller caller, const QString& path, const QString& reason)
{
    warn(reason);
    if (caller == ApplyCaller::ChangeWallpaper)
        m_context.MsgBoxShifted(
            path + QStringLiteral(" がこわれている可能性があります。\r\nファイルを確認して下さい。"),
            toolkit::kMsgExclamation, kApplyTitle);
}

// Only the file this application extracted is deleted: the member, by its
// bare name, inside TempDir. Whatever else a path names is the user's.
void WallpaperEngine::removeExtracted(const QString& path, const QString& member, ApplyCaller caller)
{
    if (!isBareMemberName(member) || path != m_context.tempDir() + member) {
        warn(QStringLiteral("%1 is kept: the member \"%2\" does not name a file inside %3")
                 .arg(path, member, m_context.tempDir()));
        return;
    }
    if (platform::Status removed = m_context.services.files.remove(path); !removed)
        reportStepFailure(caller, path, removed.error());
}

QString WallpaperEngine::runSizeRule(const QString& path)
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    (void)mainwindow::ReadBitmapSize(
        m_context.services.files, path, state.BitmapWidth, state.BitmapHeight, state.AllFormats == platform::kOn);
    form1.setTag(QStringLiteral("CHG"));
    state.SizeCheckRunning = kOn;
    QString flag = QStringLiteral("0");
    form1.Check1->setValue(0);
    if (mainwindow::TileBySize(state.BitmapWidth, state.BitmapHeight, state.MinWidth, state.MinHeight, state.TileRule)
        == u'1') {
        flag = QStringLiteral("1");
        form1.Check1->setValue(1);
    }
    writeTile(flag);
    state.SizeCheckRunning = kOff;
    form1.setTag(QString());
    return flag;
}

bool WallpaperEngine::applyPicture(const mainwindow::Picture& picture, ApplyCaller caller)
{
    settings::AppState& state = m_context.state;
    toolkit::Ui& ui = m_context.services.ui;
    const QString& path = picture.path;
    const bool byButton = caller == ApplyCaller::Command1;
    const bool archivePicture = !picture.member.isEmpty();
    // The picture of the user's choice, as opposed to the emergency
    // wallpaper and the redraw of the one already up.
    const bool chosen = caller == ApplyCaller::ChangeWallpaper || byButton || caller == ApplyCaller::Drop;

    if (!picture.tile.isEmpty())
        writeTile(picture.tile);
    if (caller == ApplyCaller::ChangeWallpaper && path == state.LastAppliedPath) {
        // Already on the desktop: no change, and the countdown is not
        // restarted. The copy just extracted for it goes again.
        if (archivePicture)
            removeExtracted(path, picture.member, caller);
        return false;
    }

    const bool busyPointer = caller != ApplyCaller::Redraw;
    if (busyPointer)
        ui.setMousePointer(toolkit::kPointerHourglass);
    if (byButton && state.SizeCheck != kOn && !state.PendingTile.isEmpty()) {
        writeTile(state.PendingTile);
    }
    // An archive picture is stored only when asked: its file is about to go,
    // and WIN.INI keeps describing the last picture that stays.
    const bool record = !archivePicture || state.WinIniOnArchive == kOn;
    showOnDesktop(path, record ? kRecordAndTell : 0, caller);
    if (byButton || caller == ApplyCaller::Drop)
        state.AppliedTileValue = m_context.form1.Check1->value();

    if (archivePicture) {
        state.ArchiveTempPath = path;
        removeExtracted(path, picture.member, caller);
        if (state.WinIniOnArchive != kOn)
            writeTile(state.PersistedTile);
        if (byButton)
            state.FromArchive = kOff;
    } else if (chosen) {
        state.ArchiveTempPath.clear();
        state.PersistedTile = state.CurrentTile;
    } else if (caller == ApplyCaller::Erase) {
        // No archive picture is left to put back at the next start.
        state.ArchiveTempPath.clear();
    }
    if ((chosen && !(byButton && archivePicture)) || caller == ApplyCaller::Erase)
        state.LastAppliedPath = path;
    // The picture a start brings back; the automatic change's walk keeps it
    // as it picks.
    if (byButton || caller == ApplyCaller::Drop || caller == ApplyCaller::Erase)
        writeLastLzhWall(archivePicture ? path : QString());
    if (caller != ApplyCaller::Redraw)
        state.StartTime = m_context.nowSecond();
    if (busyPointer)
        ui.setMousePointer(caller == ApplyCaller::ChangeWallpaper ? toolkit::kPointerArrow : toolkit::kPointerDefault);
    return true;
}

void WallpaperEngine::Command1_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const mainwindow::SelectedPicture selected = m_context.selectedPicture();
    if (!selected.ready)
        return;
    const bool listMode = state.FileMode != kOn;
    if (!listMode && state.LzhMode == kOff && form1.Text3->text().isEmpty())
        return;
    mainwindow::Picture picture;
    if (!selected.member.isEmpty()) {
        if (listMode)
            state.FromArchive = kOn;
        picture.member = selected.member;
        if (extract(selected.archive, picture.member) == -1)
            return;
        picture.path = m_context.tempDir() + picture.member;
    } else {
        picture.path = selected.path;
    }
    if (listMode) {
        state.CurrentTile = selected.entry.tiled() ? QStringLiteral("1") : QStringLiteral("0");
        picture.tile = state.CurrentTile;
    }
    if (state.FileMode == kOn && state.SizeCheck == kOn) {
        state.PendingTile.clear();
        state.PendingTile = runSizeRule(picture.path);
    }
    {
        mainwindow::HeldCountdown held(state);
        applyPicture(picture, ApplyCaller::Command1);
    }
    state.StartTime = m_context.nowSecond();
}

void WallpaperEngine::Check1_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (form1.tag() != QStringLiteral("CHG"))
        state.SettingsChanged = kOn;
    const int box = form1.Check1->value();
    state.TileChecked = box == 1 ? kOn : kOff;
    state.CurrentTile = box == 1 ? QStringLiteral("1") : QStringLiteral("0");
    if (state.SizeCheckRunning == kOn || form1.windowState() == toolkit::WindowState::Minimized)
        return;
    if (state.FileMode != kOn) {
        // List mode: the box edits the selected entry's flag; the desktop
        // follows when the entry is next applied.
        const int index = form1.List1->listIndex();
        if (index < 0)
            return;
        const QChar flag = state.TileChecked == kOn ? u'+' : u'-';
        toolkit::TextBox& edit = *form1.Text4;
        // A line too short for a flag gets one first.
        if (!settings::WallpaperEntry(edit.text()).hasFlag())
            edit.setText(edit.text() + flag);
        if (state.CountdownHold == kOff && form1.visible()) {
            form1.window()->activateWindow();
            form1.window()->raise();
            edit.setSelection(11, 0);
        }
        const settings::WallpaperEntry line = settings::WallpaperEntry(edit.text()).withFlag(flag);
        form1.List1->setList(index, line.text());
        edit.setText(line.text());
        if (index < state.Wallpapers.count())
            state.Wallpapers.set(index + 1, line);
        toolkit::Control::run(form1.List1->onClick);
        return;
    }
    if (state.LzhMode != kOff) {
        if (state.StartupState != QStringLiteral("OK"))
            return;
        state.PendingTile = state.CurrentTile;
        if (box == state.AppliedTileValue)
            return;
        m_context.MsgBoxShifted(kNextChange, toolkit::kMsgInformation, kTileTitle);
    } else if (!state.ArchiveTempPath.isEmpty()) {
        if (box == state.AppliedTileValue)
            return;
        state.PendingTile = state.CurrentTile;
        m_context.MsgBoxShifted(QStringLiteral("ＬＺＨファイルが表示された状態の場合\r\n") + kNextChange,
            toolkit::kMsgInformation, kTileTitle);
    } else {
        state.PendingTile.clear();
        if (box == state.AppliedTileValue)
            return;
        // The picture on the desktop is redrawn tiled or centred at once.
        applyPicture({ state.LastAppliedPath, QString(), state.CurrentTile }, ApplyCaller::Redraw);
    }
    state.AppliedTileValue = box;
}

void WallpaperEngine::Command14_Click()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    if (m_context.MsgBoxShifted(QStringLiteral("現在表示されている壁紙を消去します。\r\nよろしいですか？"),
            toolkit::kMsgOkCancel | toolkit::kMsgQuestion, QStringLiteral("壁紙消去"))
        == toolkit::kAnswerCancel)
        return;
    {
        mainwindow::HeldCountdown held(state);
        applyPicture({ kNoWallpaper, {}, {} }, ApplyCaller::Erase);
        if (state.FileMode != kOn)
            form1.List1->setListIndex(-1);
        else if (state.LzhMode == kOff)
            form1.File1->setListIndex(-1);
        else
            form1.List2->setListIndex(-1);
    }
    state.StartTime = m_context.nowSecond();
    form1.Command1->setEnabled(false);
}

void WallpaperEngine::ApplyEmergencyWallpaper(bool restore)
{
    settings::AppState& state = m_context.state;
    mainwindow::Services& services = m_context.services;
    const bool archiveDirectory = state.FileMode == kOn && state.LzhMode != kOff;
    const bool restorable
        = services.files.exists(state.LastAppliedPath) && !services.files.isDirectory(state.LastAppliedPath);
    if (restore && (archiveDirectory || !restorable))
        return;

    const platform::EmergencyWallpaper emergency
        = platform::emergencyWallpaper(services.profile, services.files, services.env.programDirectory());
    if (platform::Status written = settings::WriteVellumaxKey(services.profile, settings::kEmgTile, emergency.tile);
        !written)
        warn(written.error());
    const mainwindow::Picture picture = restore ? mainwindow::Picture { state.LastAppliedPath, QString(),
        m_context.form1.Check1->value() == 1 ? QStringLiteral("1") : QStringLiteral("0") }
                                                : mainwindow::Picture { emergency.path, QString(), emergency.tile };

    {
        mainwindow::HeldCountdown held(state);
        applyPicture(picture, ApplyCaller::Emergency);
        reselect(picture.path);
    }
    state.StartTime = m_context.nowSecond();
}

// Selects the item of the current source that shows `path`, compared in
// lower case.
void WallpaperEngine::reselect(const QString& path)
{
    const settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    const QString wanted = path.toLower();
    if (state.FileMode != kOn) {
        int found = -1;
        for (int i = 0; i < form1.List1->listCount(); ++i) {
            if (form1.List1->list(i).toLower().contains(wanted))
                found = i;
        }
        form1.List1->setListIndex(found);
    } else if (state.LzhMode == kOff) {
        form1.File1->setListIndex(-1);
        int found = -1;
        for (int i = 0; i < form1.File1->listCount(); ++i) {
            if (wanted.contains(form1.File1->list(i).toLower()))
                found = i;
        }
        if (found >= 0)
            form1.File1->setListIndex(found);
    } else {
        form1.List2->setListIndex(-1);
    }
}

} // namespace engine
