// SPDX-License-Identifier: MIT
#include "mainprogram.h"

#include "accessories/accessories.h"
#include "countdown/countdown.h"
#include "engine/engine.h"
#include "form12.h"
#include "form5.h"
#include "mainwindow/applyformfont.h"
#include "mainwindow/archiver.h"
#include "mainwindow/artwork.h"
#include "mainwindow/helddialog.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/firstinstance.h"
#include "platform/fontaliases.h"
#include "platform/leadingnumber.h"
#include "platform/profile.h"
#include "platform/registrystrings.h"
#include "platform/sharedkeys.h"
#include "platform/soundservice.h"
#include "platform/trayservice.h"
#include "platform/windowservice.h"
#include "platform/windowshell.h"
#include "settings/profilestrings.h"
#include "settings/settingsfile.h"
#include "sources/sources.h"
#include "toolkit/traypresses.h"
#include "toolkit/ui.h"
#include "tools/tools.h"

#include <utility>

namespace shell
{

namespace
{

using platform::kDesktopKey;

const QString kTitle = QStringLiteral("Vellumator");
const QString kTrayTitle = QStringLiteral("タスクトレイ表示");
const QString kCaptionNormal = QStringLiteral("Vellumator 32");
const QString kCaptionMinimised = QStringLiteral("VELMAX32");
const QString kCaptionSecond = QStringLiteral("VELLUMAX32_2");
const QString kTrayTip = QStringLiteral("VELLUMAX32");
constexpr unsigned int kTrayId = 1;

// The run mode from the command line: "/S" or "-S" anywhere gives the silent
// run, then "/C" or "-C" anywhere the change-once run; otherwise the
// upper-cased command line itself.
QString runMode(const QString& commandLine)
{
    const QString upper = commandLine.toUpper();
    QString mode = upper;
    if (upper.contains(QStringLiteral("/S")) || upper.contains(QStringLiteral("-S")))
        mode = QStringLiteral("S");
    if (upper.contains(platform::kChangeOnceSwitch) || upper.contains(QStringLiteral("-C")))
        mode = QStringLiteral("C");
    return mode;
}

QString osKind(std::uint32_t version)
{
    return (version == 0xC0000004u || version == 0xC0000A04u || version == 0xC0005A04u) ? QStringLiteral("95")
                                                                                        : QStringLiteral("NT");
}

using mainwindow::kWindowClass;
using platform::withBackslash;

} // namespace

MainProgram::MainProgram(Services& services)
    : state()
    , form1(services.ui, services.files)
    , context(state, form1, services)
    , m_services(services)
    , m_toggles(context)
    , m_drops(context)
{
    form1.onLoad = [this] { Form_Load(); };
    form1.onResize = [this] { Form_Resize(); };
    form1.onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    form1.Command3->onClick = [this] { Command3_Click(); };
    form1.ULD->onClick = [this] { form1.unload(); };
    form1.popexit->onClick = [this] { form1.unload(); };
    form1.popresize->onClick = [this] {
        form1.setWindowState(toolkit::WindowState::Normal);
        form1.show();
    };
    form1.wintask->onClick = [this] { wintask_Click(); };
    form1.VERSION->onClick = [this] { VERSION_Click(); };
    form1.FONT->onClick = [this] { FONT_Click(); };
    form1.onMouseMove = [this](int button, int shift, double x, double y) { Form_MouseMove(button, shift, x, y); };
    form1.Timer3->onTimer = [this] { Timer3_Timer(); };
    toolkit::forwardTrayPresses(m_services.tray, form1);
    engine::connect(context);
    sources::connect(context);
    countdown::connect(context);
    tools::connect(context);
    accessories::connect(context);
}

MainProgram::~MainProgram() = default;

bool MainProgram::normalRun() const
{
    return state.CommandMode != QStringLiteral("C") && state.CommandMode != QStringLiteral("S");
}

bool MainProgram::changeRunning() const { return state.ChangeInProgress == platform::kOn; }

void MainProgram::end(int code)
{
    m_ended = true;
    m_exitCode = code;
    m_services.ui.setMousePointer(toolkit::kPointerDefault);
    if (m_started && onEnd)
        onEnd(code);
}

void MainProgram::start()
{
    form1.load();
    m_started = true;
    if (m_ended)
        return;
    if (state.CommandMode == QStringLiteral("S")) {
        // A silent run counts down unseen: the window is never shown.
        return;
    }
    if (form1.windowState() != toolkit::WindowState::Minimized)
        form1.show();
    // A second start brings this window forward through its own show
    // handling, so the resize handling runs as for the user's own restore.
    m_services.windowShell.acceptShowRequests(form1.window());
    applyTaskbarEntry();
}

// The taskbar entry shows while the tray icon is on. A minimised window
// keeps one unless it hides itself: X11 shows a minimised window only by
// its entry, so without one it could not be found again.
void MainProgram::applyTaskbarEntry()
{
    const bool minimisedShown
        = form1.windowState() == toolkit::WindowState::Minimized && state.HideIcon != platform::kOn;
    m_services.windowShell.setTaskbarEntryVisible(form1.window(), state.TrayIcon == platform::kOn || minimisedShown);
}

void MainProgram::addTrayIcon()
{
    if (!m_services.tray.hasIcon(kTrayId))
        m_services.tray.Shell_NotifyIconA(platform::NIM_ADD, { kTrayId, programIcon(), kTrayTip });
}

void MainProgram::removeTrayIcon()
{
    if (m_services.tray.hasIcon(kTrayId))
        m_services.tray.Shell_NotifyIconA(platform::NIM_DELETE, { kTrayId, QIcon(), QString() });
}

void MainProgram::applyTrayIcon(bool readFromFile)
{
    if (!readFromFile)
        return;
    if (state.TrayIcon != platform::kOn) {
        form1.wintask->setChecked(false);
        m_services.windowShell.setTaskbarEntryVisible(form1.window(), false);
    } else {
        form1.wintask->setChecked(true);
        if (state.CommandMode != QStringLiteral("C"))
            addTrayIcon();
    }
}

// A file of the program put where the system looks for it, once: the
// user's own copy there is never replaced.
void MainProgram::installFromProgramDirectory(const QString& name, const QString& targetDirectory)
{
    platform::DosFiles& files = m_services.files;
    const QString source = withBackslash(m_services.env.programDirectory()) + name;
    const QString target = withBackslash(targetDirectory) + name;
    if (!files.exists(source) || files.isDirectory(source) || files.exists(target)
        || !files.isDirectory(targetDirectory))
        return;
    // A copy that fails leaves things as without the file: the LZH mode
    // off, no saver of ours in the list.
    (void)files.copyFile(source, target);
}

void MainProgram::Form_Load()
{
    identifyRun();
    if (!handleSecondInstance())
        return;
    readProgramKeys();
    prepareWorkingPlaces();
    readDesktopNow();
    placeWindow();
    if (!m_services.files.exists(state.SettingsPath)) {
        if (!firstStart())
            return;
    } else if (!loadExisting()) {
        return;
    }
    saveAndFinish();
}

// What kind of run this is, decided before anything else: the quiet runs
// (change once, silent) show no window and keep the hourglass until they end.
void MainProgram::identifyRun()
{
    state.OsKind = osKind(m_services.env.version());
    form1.DROPOK->setVisible(false);
    form1.setTag(QStringLiteral("START"));
    state.CommandMode = runMode(m_services.env.commandLine());
    if (!normalRun())
        m_services.ui.setMousePointer(toolkit::kPointerHourglass);
}

// A second start of a normal or silent run hands over to the first one:
// a first window behind others comes forward, a minimised one is restored,
// and one already in front makes us ask. False when this run ends here.
// A change-once run never defers: it is how the companion changes the
// wallpaper while the main program runs.
bool MainProgram::handleSecondInstance()
{
    if (state.CommandMode == QStringLiteral("C") || !m_services.anotherInstanceRunning
        || !m_services.anotherInstanceRunning())
        return true;
    form1.setCaption(kCaptionSecond);
    if (platform::handOverToFirstInstance(m_services.windows, kWindowClass, kCaptionNormal, kCaptionMinimised)
        || form1.MsgBox(QStringLiteral("既に、VELLUMAX.EXE が起動されています！\r\nそれでも強行に起動しますか？"),
               toolkit::kMsgYesNo | toolkit::kMsgQuestion, kTitle)
            == toolkit::kAnswerNo) {
        end(0);
        return false;
    }
    return true;
}

// The program's own WIN.INI keys. Start_Err stays "ERR" while the splash is
// up, so a start that dies showing it skips the splash next time.
void MainProgram::readProgramKeys()
{
    platform::Profile& profile = m_services.profile;
    state.LastListClick = -1;
    state.MemberPosition = -1;
    QString titleDisp = settings::ReadVellumaxKey(profile, settings::kTitleDisp);
    const QString startErr = settings::ReadVellumaxKey(profile, settings::kStartErr);
    const QString arcWindow = settings::ReadVellumaxKey(profile, settings::kArcWindow);
    const QString arcOption = settings::ReadVellumaxKey(profile, settings::kArcOption);
    state.ArchiveDialog = arcWindow == platform::kOff ? platform::kOff : platform::kOn;
    form1.ARCDISP->setChecked(state.ArchiveDialog == platform::kOn);
    state.AllFormats = settings::ReadVellumaxKey(profile, settings::kAllFormats).trimmed() == platform::kOff
        ? platform::kOff
        : platform::kOn;
    form1.ALLFMT->setChecked(state.AllFormats == platform::kOn);
    form1.setAllFormats(state.AllFormats == platform::kOn);
    state.ArchiveOptions = arcOption;
    if (titleDisp.isEmpty())
        titleDisp = platform::kOn;
    if (startErr == QStringLiteral("ERR"))
        titleDisp = platform::kOff;
    (void)settings::WriteVellumaxKey(profile, settings::kTitleDisp, titleDisp);
    (void)settings::WriteVellumaxKey(profile, settings::kArcWindow, state.ArchiveDialog.trimmed());
    (void)settings::WriteVellumaxKey(profile, settings::kArcOption, state.ArchiveOptions.trimmed());
    (void)settings::WriteVellumaxKey(profile, settings::kStartErr, QStringLiteral("ERR"));
    if (titleDisp == platform::kOn && normalRun()) {
        if (!m_splash)
            m_splash = std::make_unique<Form6>(m_services.ui);
        m_splash->show();
        m_services.clock.processEvents();
    }
    (void)settings::WriteVellumaxKey(profile, settings::kStartErr, QStringLiteral("OK"));
}

// Where extracted members go, the start sound, a two-second pause with
// events running (ticks and resizes may happen meanwhile), and the archiver
// library, without which the LZH directory mode is off.
void MainProgram::prepareWorkingPlaces()
{
    const platform::Environment& env = m_services.env;
    state.TempDir = env.temporaryDirectory();
    const QString wave = withBackslash(env.programDirectory()) + QStringLiteral("VELLUMAX.WAV");
    if (normalRun() && m_services.files.exists(wave))
        m_services.sound.sndPlaySoundA(wave, platform::SND_ASYNC);
    m_services.clock.wait(2000);
    state.CountdownHold = platform::kOff;
    state.StartupState = platform::kOff;
    const QString windows = withBackslash(env.windowsDirectory());
    installFromProgramDirectory(mainwindow::kArchiverLibraryName, windows + QStringLiteral("SYSTEM32"));
    installFromProgramDirectory(QStringLiteral("BLANK.SCR"), windows);
    context.archiverLibrary = mainwindow::findArchiverLibrary(m_services.files, env).value_or(QString());
    if (context.archiverLibrary.isEmpty())
        form1.Option1[2]->setEnabled(false);
}

// The wallpaper and tile value the desktop shows now.
void MainProgram::readDesktopNow()
{
    state.LastAppliedPath
        = settings::ReadProfileStringCut(m_services.profile, QStringLiteral("Desktop"), QStringLiteral("Wallpaper"));
    state.PersistedTile = platform::RegReadString(m_services.registry, kDesktopKey, QStringLiteral("TileWallPaper"));
    state.AppliedTileValue = static_cast<int>(platform::leadingInteger(state.PersistedTile, INT32_MIN, INT32_MAX));
}

// The window centred (a quiet run parks it below the screen), its normal
// size taken, the paths of the settings file, and the stretched style
// offered only where the desktop has it.
void MainProgram::placeWindow()
{
    const double screenWidth = Form1::screenWidth(), screenHeight = Form1::screenHeight();
    if (normalRun())
        form1.move((screenWidth - form1.width()) / 2, (screenHeight - form1.height()) / 2);
    else
        form1.move((screenWidth - form1.width()) / 2, screenHeight + 100);
    form1.Command4->setEnabled(false);
    form1.Command5->setEnabled(false);
    form1.Command10->setEnabled(true);
    state.NormalWidth = mainwindow::kNormalWidth;
    state.NormalHeight = form1.height();
    Form_Resize();
    state.ProgramDir = withBackslash(m_services.env.programDirectory());
    state.SettingsPath = state.ProgramDir + QStringLiteral("VELLUMAX.INI");
    if (!platform::RegKeyExists(m_services.registry, QStringLiteral("Software\\Microsoft\\Plus!")))
        form1.PAPERFIT->setEnabled(false);
    if (platform::RegReadString(m_services.registry, kDesktopKey, QStringLiteral("WallpaperStyle")) == u'2')
        form1.PAPERFIT->setChecked(true);
    form1.popup->setVisible(false);
}

// A first start: the first-start settings, the display font from WIN.INI,
// the browser in the Windows directory, and the welcome messages.
bool MainProgram::firstStart()
{
    static_cast<settings::PersistedSettings&>(state) = settings::PersistedSettings {};
    state.FontName = settings::ReadProfileStringCut(
        m_services.profile, QStringLiteral("Desktop"), QStringLiteral("IconTitleFaceName"));
    if (state.FontName.isEmpty())
        state.FontName = settings::kDefaultFontName;
    state.ReadDir = m_services.env.windowsDirectory();
    form1.Option1[0]->setValue(true);
    form1.Check2->setValue(0);
    form1.ICONST->setChecked(false);
    state.TileChecked = state.PersistedTile != u'0' ? platform::kOn : platform::kOff;
    form1.Check1->setValue(state.TileChecked == platform::kOn ? 1 : 0);
    (void)form1.Drive1->setDrive(state.ReadDir.left(2));
    (void)form1.Dir1->setPath(state.ReadDir);
    mainwindow::ApplyFormFont(form1, state.FontName, state.FontSize);
    form1.Dir1->setHeight(mainwindow::kDir1Height);
    form1.File1->setHeight(mainwindow::kFile1Height);
    form1.MsgBox(QStringLiteral("インストールご苦労様でした。"), toolkit::kMsgExclamation, kTitle);
    fontAdvice();
    return true;
}

void MainProgram::fontAdvice()
{
    form1.MsgBox(QStringLiteral("表示文字がおかしい場合は、オプションの表示フォント\r\n"
                                "設定をクリックしてフォントの設定を行って下さい。"),
        toolkit::kMsgExclamation, kTitle);
}

// The settings file of an earlier run, put onto the window. An unreadable
// file ends a quiet run; a normal run goes on with the first-start values.
bool MainProgram::loadExisting()
{
    const bool normalRun = this->normalRun();
    (void)m_services.files.clearAttributes(state.SettingsPath);
    platform::Result<settings::SettingsMarks> marks
        = settings::LoadSettings(m_services.files, state.SettingsPath, state);
    if (!marks) {
        // An unreadable file is reported and left alone: writing the
        // defaults over it would lose every setting.
        form1.MsgBox(
            QStringLiteral("設定ファイルを読み込めません。\r\n") + marks.error(), toolkit::kMsgExclamation, kTitle);
        if (!normalRun)
            end(1);
        return normalRun;
    }
    form1.ICONST->setChecked(marks->ICONST);
    form1.DROPOK->setChecked(marks->DROPOK);
    form1.WINCHG->setChecked(marks->WINCHG);
    form1.HIDEICON->setChecked(marks->HIDEICON);
    form1.SIZECHECK->setChecked(marks->SIZECHECK);
    form1.MAXCHG->setChecked(marks->MAXCHG);
    form1.JIKAN->setChecked(marks->JIKAN);
    form1.STCHANGE->setChecked(marks->STCHANGE);
    applyTrayIcon(marks->applyTrayIcon);
    form1.Check2->setValue(state.RandomMode == platform::kOn ? 1 : 0);
    if (state.StartupChange == platform::kOn)
        form1.STCHANGE->setChecked(true);
    form1.Text2->setText(QString::number(state.ChangeInterval));
    const QString lastLzh = settings::ReadLastLzhWall(m_services.profile);
    if (!lastLzh.isEmpty()) {
        state.ArchiveTempPath = lastLzh;
        state.LastAppliedPath = lastLzh;
    }
    if (!m_services.files.isDirectory(state.ReadDir))
        state.ReadDir = m_services.env.windowsDirectory();
    {
        // The source is switched once, below; the directory set here must
        // not switch it first (in the LZH mode each switch lists every
        // archive, and a broken one would be reported twice per start).
        const QString fileMode = std::exchange(state.FileMode, platform::kOff);
        (void)form1.Drive1->setDrive(state.ReadDir.left(2));
        (void)form1.Dir1->setPath(state.ReadDir);
        state.FileMode = fileMode;
    }
    form1.Text1->setText(form1.Dir1->path());
    if (state.LzhMode.isEmpty())
        state.LzhMode = platform::kOff;
    state.TileChecked = state.PersistedTile == u'1' ? platform::kOn : platform::kOff;
    form1.Check1->setValue(state.TileChecked == platform::kOn ? 1 : 0);
    if (normalRun) {
        mainwindow::ApplyFormFont(form1, state.FontName, state.FontSize);
        form1.Dir1->setHeight(mainwindow::kDir1Height);
        form1.File1->setHeight(mainwindow::kFile1Height);
    }
    if (state.FileMode != platform::kOn)
        form1.Option1[1]->setValue(true);
    else if (state.LzhMode != platform::kOff && form1.Option1[2]->enabled())
        form1.Option1[2]->setValue(true);
    else
        form1.Option1[0]->setValue(true);
    if (state.StartupChange == platform::kOn || state.CommandMode == QStringLiteral("C"))
        context.ChangeWallpaper();
    return true;
}

bool MainProgram::saveSettingsReporting()
{
    platform::Status saved = settings::SaveSettings(m_services.files, state.SettingsPath, state);
    if (!saved)
        form1.MsgBox(mainwindow::kSaveFailed + saved.error(), toolkit::kMsgExclamation, mainwindow::kSaveTitle);
    return saved.ok();
}

// The settings saved in their normal form; a quiet run ends here, a normal
// one finishes its window.
bool MainProgram::saveAndFinish()
{
    saveSettingsReporting();
    if (state.CommandMode == QStringLiteral("C")
        || (state.CommandMode == QStringLiteral("S")
            && (state.ChangeInterval == 0 || state.StartupChange == platform::kOn))) {
        if (state.CommandMode == QStringLiteral("S"))
            removeTrayIcon();
        end(0);
        return false;
    }
    for (int i = 0; i < 5; ++i)
        form1.OPTMENU[i]->setCaption(state.OptionNames[static_cast<size_t>(i)]);
    finishWindow();
    return true;
}

// The window's final shape. A display font the system lacks falls back to
// "System" first, and the file is saved again so that it holds the font in
// use.
void MainProgram::finishWindow()
{
    if (!m_services.fonts.fontFamilyExists(state.FontName)) {
        form1.MsgBox(QStringLiteral("ﾌｫﾝﾄ ") + state.FontName
                + QStringLiteral(" が見つかりません！\r\nSystem ﾌｫﾝﾄ に設定します。"),
            toolkit::kMsgExclamation, mainwindow::kFontTitle);
        state.FontName = QStringLiteral("System");
        fontAdvice();
        saveAndFinish();
        return;
    }
    using mainwindow::SourceMode;
    const SourceMode mode = form1.Option1[1]->value() ? SourceMode::List
        : form1.Option1[2]->value()                   ? SourceMode::ArchiveDirectory
                                                      : SourceMode::Directory;
    form1.rearrange([mode](mainwindow::Layout& layout) { mainwindow::applyStartupSizes(layout, mode); });
    form1.Drive1->refresh();
    unloadSplash();
    if (state.StartupState == QStringLiteral("WAIT") || state.StartIconized == platform::kOn) {
        state.SettingsChanged = platform::kOff;
        state.StartupState = QStringLiteral("OK");
        form1.setWindowState(toolkit::WindowState::Minimized);
    }
    state.StartupState = QStringLiteral("OK");
}

void MainProgram::Form_Resize()
{
    unloadSplash();
    if (form1.windowState() == toolkit::WindowState::Minimized) {
        if (state.StartupState != QStringLiteral("OK")) {
            state.StartupState = QStringLiteral("WAIT");
            state.SettingsChanged = platform::kOff;
            return;
        }
        state.MinimizeSaved = true;
        state.ChangedBeforeMinimize = state.SettingsChanged;
        state.SettingsChanged = platform::kOff;
        form1.setCaption(kCaptionMinimised);
        if (state.CountdownOnIcon == platform::kOn && state.ChangeInterval > 0) {
            if (context.hooks.openMiniWindow)
                context.hooks.openMiniWindow();
            state.MiniTop = platform::leadingNumber(settings::ReadVellumaxKey(m_services.profile, settings::kIcoTop));
            state.MiniLeft = platform::leadingNumber(settings::ReadVellumaxKey(m_services.profile, settings::kIcoLft));
        }
        if (state.HideIcon == platform::kOn)
            form1.hide();
        if (m_started)
            applyTaskbarEntry();
        if (state.DropEnabled == platform::kOn)
            m_drops.WatchDroppedFiles();
        form1.popresize->setEnabled(true);
        return;
    }
    m_drops.stop();
    if (state.MinimizeSaved)
        state.SettingsChanged = state.ChangedBeforeMinimize;
    state.MinimizeSaved = false;
    form1.setCaption(kCaptionNormal);
    if (state.CountdownOnIcon == platform::kOn && context.hooks.closeMiniWindow)
        context.hooks.closeMiniWindow();
    form1.move(
        form1.left(), form1.top(), state.NormalWidth, state.NormalHeight > 0 ? state.NormalHeight : form1.height());
    if (state.HideIcon == platform::kOn && form1.loaded() && m_started)
        form1.show();
    if (m_started)
        applyTaskbarEntry();
    // The list view is brought up to date (the row's members, the focus).
    if (state.FileMode == platform::kOff)
        toolkit::Control::run(form1.List1->onClick);
    if (context.hooks.countdownTick)
        context.hooks.countdownTick();
    form1.popresize->setEnabled(false);
}

void MainProgram::unloadSplash()
{
    if (m_splash && m_splash->loaded())
        m_splash->unload();
}

void MainProgram::Form_Unload(bool& cancel)
{
    if (state.SettingsChanged == platform::kOn) {
        int answer = toolkit::kAnswerCancel;
        {
            mainwindow::HeldCountdown held(state);
            answer = form1.MsgBox(QStringLiteral("終了前に、設定を保存し直しますか？"),
                toolkit::kMsgYesNoCancel | toolkit::kMsgQuestion, kTitle);
        }
        if (answer == toolkit::kAnswerCancel) {
            cancel = true;
            return;
        }
        if (answer == toolkit::kAnswerYes) {
            form1.setTag(QStringLiteral("END"));
            Command3_Click();
            form1.setTag(QString());
        }
    }
    m_services.windowShell.setTaskbarEntryVisible(form1.window(), true);
    if (state.TrayIcon == platform::kOn)
        removeTrayIcon();
    unloadSplash();
    end(0);
}

void MainProgram::Command3_Click()
{
    if (form1.Option1[0]->value() || form1.Option1[2]->value())
        state.ReadDir = form1.Dir1->path();
    if (!saveSettingsReporting())
        return;
    mainwindow::HeldCountdown held(state);
    if (form1.tag() != QStringLiteral("END"))
        context.MsgBoxShifted(QStringLiteral("設定を保存しました。"), toolkit::kMsgInformation, mainwindow::kSaveTitle);
}

void MainProgram::wintask_Click()
{
    state.SettingsChanged = platform::kOn;
    if (form1.wintask->checked()) {
        form1.wintask->setChecked(false);
        state.TrayIcon = platform::kOff;
        context.MsgBoxShifted(
            QStringLiteral("タスクトレイにアイコンを表示しません。"), toolkit::kMsgExclamation, kTrayTitle);
        m_services.windowShell.setTaskbarEntryVisible(form1.window(), false);
        removeTrayIcon();
    } else {
        form1.wintask->setChecked(true);
        state.TrayIcon = platform::kOn;
        context.MsgBoxShifted(
            QStringLiteral("タスクトレイへアイコンを表示します。"), toolkit::kMsgExclamation, kTrayTitle);
        m_services.windowShell.setTaskbarEntryVisible(form1.window(), true);
        addTrayIcon();
    }
}

// The tray icon's mouse messages: a left press opens the restore menu, a
// right press the option-launch menu; a second press while the menu counts
// as open closes it, and Timer3 closes one left standing.
void MainProgram::Form_MouseMove(int, int, double x, double)
{
    const int message = toolkit::trayMessage(x);
    if (message == platform::WM_LBUTTONDOWN)
        openTrayMenu(*form1.popup);
    else if (message == platform::WM_RBUTTONDOWN)
        openTrayMenu(*form1.OPTEXE);
}

void MainProgram::openTrayMenu(toolkit::Menu& menu)
{
    if (menu.tag() != platform::kOn) {
        form1.Timer3->setInterval(3000);
        form1.Timer3->setEnabled(true);
        menu.setTag(platform::kOn);
        form1.popupMenu(menu);
    } else {
        menu.closePopup();
        menu.setTag(platform::kOff);
        form1.Timer3->setInterval(0);
    }
}

void MainProgram::Timer3_Timer()
{
    for (toolkit::Menu* menu : { form1.popup, form1.OPTEXE }) {
        if (menu->tag() != platform::kOn)
            continue;
        // Activating a minimised window would restore it, and a menu the
        // user already closed needs no window brought forward.
        if (menu->popupOpen() && form1.windowState() == toolkit::WindowState::Normal && form1.visible()) {
            form1.window()->activateWindow();
            form1.window()->raise();
        }
        menu->closePopup();
        menu->setTag(platform::kOff);
    }
    form1.Timer3->setInterval(0);
}

void MainProgram::VERSION_Click() { mainwindow::showHeld<Form12>(context); }

void MainProgram::FONT_Click()
{
    mainwindow::HeldCountdown held(state);
    m_services.ui.setMousePointer(toolkit::kPointerHourglass);
    const QString fontName = state.FontName;
    const int fontSize = state.FontSize;
    {
        Form5 dialog(context);
        dialog.showModal();
    }
    m_services.ui.setMousePointer(toolkit::kPointerDefault);
    if (state.FontName != fontName || state.FontSize != fontSize) {
        const int answer = context.MsgBoxShifted(QStringLiteral("フォントの設定は、次回起動時から有効です。\r\n"
                                                                "設定を保存します。よろしいですか？"),
            toolkit::kMsgOkCancel | toolkit::kMsgQuestion, mainwindow::kFontTitle);
        if (answer != toolkit::kAnswerCancel)
            saveSettingsReporting();
    }
}

} // namespace shell
