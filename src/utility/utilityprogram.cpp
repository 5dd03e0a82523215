// SPDX-License-Identifier: MIT
#include "utilityprogram.h"

#include "form2.h"
#include "form3.h"
#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/firstinstance.h"
#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"
#include "platform/trayservice.h"
#include "platform/windowshell.h"
#include "toolkit/traypresses.h"
#include "toolkit/ui.h"
#include "utilityminiwindow.h"
#include "utilitysettings.h"

#include <cmath>

namespace utility
{

namespace
{

const QString kTitle = QStringLiteral("VELLUMAX Utility");
const QString kTrayTip = QStringLiteral("VMX_UTY 32");
const QString kSaveTitle = QStringLiteral("設定保存");
const QString kMainProgramName = QStringLiteral("VELLUMAX.EXE");
// The same id is used to add, modify and delete the tray icon, so only one icon is ever managed.
constexpr unsigned int kTrayId = 1;
// The interval Timer2 gets when a popup menu opens; it bounds how long that menu may stay up.
constexpr int kPopupWatch = 3000;

} // namespace

// Each member is built from the ones before it: context from state and form1, countdown from
// context, miniCountdown from both.
UtilityProgram::UtilityProgram(Services& services)
    : state()
    , form1(services.ui)
    , context(state, form1, services)
    , countdown(context)
    , miniCountdown(context, countdown)
    , m_services(services)
{
    // The mini window is attached before wire(), so the first tick or minimise during start() can
    // already reach it.
    context.miniWindow = &miniCountdown;
    wire();
}

UtilityProgram::~UtilityProgram() = default;

void UtilityProgram::wire()
{
    form1.onLoad = [this] { Form_Load(); };
    form1.onResize = [this] { Form_Resize(); };
    form1.onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    form1.onMouseMove = [this](int button, int shift, double x, double y) { Form_MouseMove(button, shift, x, y); };
    form1.Command1->onClick = [this] { Command1_Click(); };
    form1.Command2->onClick = [this] { Command2_Click(); };
    form1.Command3->onClick = [this] { Command3_Click(); };
    form1.Check1->onClick = [this] { Check1_Click(); };
    form1.Option1->onClick = [this] { Option1_Click(); };
    form1.Option2->onClick = [this] { Option2_Click(); };
    form1.Option3->onClick = [this] { Option3_Click(); };
    form1.Option4->onClick = [this] { Option4_Click(); };
    form1.Text1->onChange = [this] { Text1_Change(); };
    form1.Text1->onGotFocus = [this] { Text1_GotFocus(); };
    form1.VScroll1->onChange = [this] { VScroll1_Change(); };
    form1.Timer1->onTimer = [this] { Timer1_Timer(); };
    // With MainWin off there is no tray icon, and hasIcon keeps this from modifying one that is
    // absent.
    countdown.onStartFailedChanged = [this] {
        if (m_services.tray.hasIcon(kTrayId))
            m_services.tray.Shell_NotifyIconA(platform::NIM_MODIFY, { kTrayId, form1.icon(), trayTip() });
    };
    form1.Timer2->onTimer = [this] { Timer2_Timer(); };
    form1.Timer3->onTimer = [this] { Timer3_Timer(); };
    form1.ICONST->onClick = [this] { ICONST_Click(); };
    form1.HIDEICO->onClick = [this] { HIDEICO_Click(); };
    form1.MAXWIN->onClick = [this] { MAXWIN_Click(); };
    form1.JIKAN->onClick = [this] { JIKAN_Click(); };
    form1.wintask->onClick = [this] { wintask_Click(); };
    form1.popresize->onClick = [this] { popresize_Click(); };
    form1.popexit->onClick = [this] { popexit_Click(); };
    form1.STPWIN->onClick = [this] { STPWIN_Click(); };
    form1.VER->onClick = [this] { VER_Click(); };
    toolkit::forwardTrayPresses(m_services.tray, form1);
    // A failed or waiting change shows in the tip too: the icon may be all
    // the user sees of the companion.
    countdown.onReportChanged = [this] {
        if (m_services.tray.hasIcon(kTrayId))
            m_services.tray.Shell_NotifyIconA(platform::NIM_MODIFY, { kTrayId, form1.icon(), trayTip() });
    };
}

void UtilityProgram::end(int code)
{
    // onEnd is called only once start() has loaded the form; an end during Form_Load is recorded
    // here and start() returns on seeing m_ended.
    m_ended = true;
    m_exitCode = code;
    m_services.ui.setMousePointer(toolkit::kPointerDefault);
    if (m_started && onEnd)
        onEnd(code);
}

QString UtilityProgram::read(const QString& key) const
{
    // Every setting is read from VMX_UTY.INI in OwnDir, so OwnDir must be set before the first
    // read.
    return ReadPreference(m_services.profile, context.settingsPath(), key);
}

void UtilityProgram::start()
{
    // load() runs Form_Load through onLoad; m_started is set only afterwards, so an end during
    // loading reaches no onEnd.
    form1.load();
    m_started = true;
    if (m_ended)
        return;
    // A window set to start minimised is shown minimised; its first show
    // runs the minimise handling with every setting loaded.
    form1.show();
    // A second start brings this window forward through its own show
    // handling, so the resize handling runs as for the user's own restore.
    m_services.windowShell.acceptShowRequests(form1.window());
    // With MainWin off the window keeps no taskbar entry; the entry is hidden here again after the
    // first show.
    if (state.MainWin != kOn)
        m_services.windowShell.setTaskbarEntryVisible(form1.window(), false);
}

void UtilityProgram::Form_Load()
{
    // While Starting, CountdownTick never starts the main program at zero, and ValidateInterval
    // stays silent about the range.
    state.LoadPhase = Phase::Starting;
    placeWindow();
    if (!handleSecondInstance())
        return;
    // OsKind "95" is later passed to readForeground as its Windows 95 flag.
    state.OsKind
        = m_services.env.version() == platform::kWindows95Version ? QStringLiteral("95") : QStringLiteral("NT");
    state.OwnDir = platform::withBackslash(m_services.env.programDirectory());
    state.MainDir = ReadMainDir(read(QStringLiteral("VMX_Dir")), state.OwnDir);
    locateMainProgram();
    // The countdown settings come first so the interval and unit are in place before the window
    // may be minimised and before the save writes them back.
    readCountdownSettings();
    readWindowSettings();
    readDisplaySettings();
    if (!saveAndFinish())
        return;
    // Running is reached only after the save succeeded and the main program was found.
    state.LoadPhase = Phase::Running;
}

// Centred on the screen, its size taken as the design size.
void UtilityProgram::placeWindow()
{
    // For example, with a 1024-wide screen and a 400-wide window, the left edge goes to 312.
    form1.move((Form1::screenWidth() - form1.width()) / 2, (Form1::screenHeight() - form1.height()) / 2);
    // These design sizes are what Form_Resize restores the window to.
    state.DesignHeight = static_cast<int>(std::lround(form1.height()));
    state.DesignWidth = static_cast<int>(std::lround(form1.width()));
}

// A second start hands over to the first one: a first window behind others
// comes forward, a minimised one is restored, and one already in front
// makes us ask. False when this run ends here.
bool UtilityProgram::handleSecondInstance()
{
    // With no instance check provided, this run counts as the first.
    if (!m_services.anotherInstanceRunning || !m_services.anotherInstanceRunning())
        return true;
    // Our own caption must not be found by the searches below.
    form1.setCaption(kCaptionSecond);
    // The run ends if the first instance took over, or if the user answers No when asked whether
    // to start anyway.
    if (platform::handOverToFirstInstance(m_services.windows, kWindowClass, kCaptionNormal, kCaptionMinimised)
        || form1.MsgBox(
               QStringLiteral("既に、VMX_UTY.EXE が起動されています！\r\nそれでも強行に起動しますか？"), 36, kTitle)
            == toolkit::kAnswerNo) {
        // This ends during Form_Load, so m_started is still false and onEnd is not called.
        end(0);
        return false;
    }
    return true;
}

// The main program must be in MainDir under the name VELLUMAX.EXE (a host
// file "vellumax" reports that name). Without it start-up goes on and ends
// after saving, so the file shows the directory that was tried.
void UtilityProgram::locateMainProgram()
{
    const platform::DosFiles& files = m_services.files;
    bool found = false;
    // The comparison is case-sensitive: a reported name ending in "\VELLUMAX.EXE" passes, but one
    // ending in "\vellumax.exe" does not.
    if (const platform::Result<QString> host = files.findExecutable(state.MainDir + kMainProgramName)) {
        const platform::Result<QString> reported = files.reportExecutable(host.value());
        found = reported && reported->section(u'\\', -1) == kMainProgramName;
    }
    if (found)
        return;
    // The hold stops the countdown from losing the time the message stays open.
    state.CountdownHold = kOn;
    form1.MsgBox(state.MainDir + QStringLiteral(" ディレクトリ内に VELLUMAX.EXE が\r\n見つかりませんでした。"), 48,
        QStringLiteral("VELLUMAX START"));
    state.CountdownHold = kOff;
    // Only a flag is set here, so start-up continues and saveAndFinish still writes the file
    // before ending.
    m_mainProgramMissing = true;
}

// The start-up change, the countdown switch and the interval, each set
// through its control so that the control's handler runs.
void UtilityProgram::readCountdownSettings()
{
    // Any value but kOn, including a missing key, leaves the start-up change off.
    if (read(QStringLiteral("StartCH")) != kOn) {
        form1.Check1->setValue(0);
        state.StartCH = kOff;
    } else {
        form1.Check1->setValue(1);
    }
    // LoadPhase is still Starting, so the tick never starts the main program itself; the
    // InvokeMainProgram call that follows is the single start-up run.
    if (form1.Check1->value() == 1) {
        countdown.CountdownTick();
        countdown.InvokeMainProgram();
    }

    // Setting the option runs its click handler, which turns Timer1 on or off.
    if (read(QStringLiteral("CountOn")) != kOn) {
        state.CountOn = kOff;
        form1.Option4->setValue(true);
    } else {
        form1.Option3->setValue(true);
    }
    state.Max_Chg = ReadFlag(read(QStringLiteral("Max_Chg")));
    form1.MAXWIN->setChecked(state.Max_Chg == kOn);

    // Selecting the option runs switchUnit through its handler, which sets the scroll range and
    // validates Text1.
    if (ReadUnit(read(QStringLiteral("TgapMod"))) == kMinutes) {
        form1.Option1->setValue(true);
        state.IntervalMax = kMinutesMax;
    } else {
        form1.Option2->setValue(true);
        state.TgapMod = kSeconds;
        state.IntervalMax = kSecondsMax;
    }
    // setText runs Text1_Change, so ValidateInterval clamps the stored value without a message;
    // for example a stored 0 becomes 1.
    form1.Text1->setText(QString::number(ReadTimeGap(read(QStringLiteral("TimeGap")), INT32_MAX)));
    // A last tick puts the time left for the loaded interval on Label1.
    countdown.CountdownTick();
}

void UtilityProgram::readWindowSettings()
{
    if (read(QStringLiteral("Icon_ST")) == kOn) {
        state.Icon_ST = kOn;
        form1.ICONST->setChecked(true);
        // Minimising before the first show makes form1.show() open the window minimised.
        form1.setWindowState(toolkit::WindowState::Minimized);
    } else {
        state.Icon_ST = kOff;
        form1.ICONST->setChecked(false);
    }
    state.HideIco = ReadFlag(read(QStringLiteral("HideIco")));
    form1.HIDEICO->setChecked(state.HideIco == kOn);
    state.IcoTime = ReadFlag(read(QStringLiteral("IcoTime")));
    form1.JIKAN->setChecked(state.IcoTime == kOn);

    state.MainWin = ReadMainWin(read(QStringLiteral("MainWin")));
    form1.wintask->setChecked(state.MainWin == kOn);
    // MainWin on gives a tray icon; off gives neither a tray icon nor a taskbar entry.
    if (state.MainWin == kOn)
        addTrayIcon();
    else
        m_services.windowShell.setTaskbarEntryVisible(form1.window(), false);
    // The popup menu is hidden from the menu bar and shown only through popupMenu on a tray click.
    form1.popup->setVisible(false);
}

void UtilityProgram::readDisplaySettings()
{
    const FontSetting font = ReadFontSetting(read(QStringLiteral("Fnt_Set")));
    state.FontSize = font.size;
    state.FontName = font.name;
    // Keys StpWin1 to StpWin5 fill StopEntries[0] to StopEntries[4].
    for (int n = 1; n <= 5; ++n)
        state.StopEntries[static_cast<size_t>(n - 1)]
            = ReadStopEntry(read(QStringLiteral("StpWin") + QString::number(n)));
    form1.applyFont(state.FontName, state.FontSize);
    // The label frame is fitted after the font is applied, so it matches the new font.
    form1.fitLabelFrame();
}

// Every start rewrites the file in its normal form. Without the main
// program the utility ends here, after saying where to look.
bool UtilityProgram::saveAndFinish()
{
    // QuietSave suppresses only the success message; a failed write is still reported.
    state.LoadPhase = Phase::QuietSave;
    SaveUtilitySettings();
    state.LoadPhase = Phase::None;
    if (!m_mainProgramMissing)
        return true;
    form1.MsgBox(QStringLiteral("起動ディレクトリの VMX_UTY.INI を確認\r\nおよび修正して下さい。"), 48,
        QStringLiteral("VMX_UTY START"));
    // Without the main program there is nothing to count down to, so the tray icon goes before the
    // run ends with code 1.
    removeTrayIcon();
    end(1);
    return false;
}

void UtilityProgram::SaveUtilitySettings()
{
    const platform::Status written = WriteUtilitySettings(m_services.profile, context.settingsPath(), state);
    // A file that could not be written keeps the changes marked unsaved.
    if (written)
        state.SettingsChanged = kOff;
    // Example: a message opened at second 100 and closed at 130 moves StartTime on by 30, so the
    // countdown loses no time to it.
    state.CountdownHold = kOn;
    const int opened = context.nowSecond();
    if (!written)
        form1.MsgBox(QStringLiteral("設定を保存できませんでした。\r\n") + written.error(), 48, kSaveTitle);
    else if (state.LoadPhase != Phase::QuietSave)
        form1.MsgBox(QStringLiteral("設定を保存しました。"), 64, kSaveTitle);
    context.ShiftStartTime(opened);
    state.CountdownHold = kOff;
}

void UtilityProgram::ValidateInterval()
{
    // Any edit marks the settings changed, even one that gets clamped back.
    state.SettingsChanged = kOn;
    // floor drops any fraction, so 12.7 becomes 12.
    const double typed = std::floor(platform::leadingNumber(form1.Text1->text()));
    const auto rangeMessage = [this] {
        if (state.LoadPhase == Phase::Running)
            form1.MsgBox(QStringLiteral("切替え間隔は、 1～ %1です。").arg(state.IntervalMax), 64,
                QStringLiteral("切替え間隔設定"));
    };
    // The value is clamped to the int range before the cast, so a very large typed number cannot
    // overflow the conversion.
    int value = static_cast<int>(std::clamp(typed, double(INT32_MIN), double(INT32_MAX)));
    // setText runs Text1_Change again, which validates the clamped value and finds it in range.
    if (value > state.IntervalMax) {
        value = state.IntervalMax;
        rangeMessage();
        form1.Text1->setText(QString::number(value));
    }
    if (value < 1) {
        value = 1;
        rangeMessage();
        form1.Text1->setText(QString::number(value));
    }
    state.TimeGap = value;
    // The scroll bar's change handler writes the same number back to Text1.
    form1.VScroll1->setValue(value);
    // A new interval restarts the countdown from now.
    state.StartTime = context.nowSecond();
}

void UtilityProgram::Form_Resize()
{
    if (form1.windowState() == toolkit::WindowState::Minimized) {
        form1.setCaption(kCaptionMinimised);
        // With HideIco on, a minimised window disappears entirely; the restore branch shows it
        // again.
        if (state.HideIco == kOn)
            form1.hide();
        if (state.IcoTime == kOn && state.TimeGap > 0 && state.CountOn == kOn) {
            if (context.miniWindow)
                context.miniWindow->open();
            // The positions are re-read at every minimise because the mini window writes its place
            // to the file at once.
            state.MiniTop = ReadMiniPosition(read(platform::kIcoTop));
            state.MiniLeft = ReadMiniPosition(read(platform::kIcoLft));
        }
        // The restore menu item is enabled only while the window is minimised.
        form1.popresize->setEnabled(true);
        return;
    }
    if (state.HideIco == kOn)
        form1.show();
    if (state.IcoTime == kOn && context.miniWindow)
        context.miniWindow->close();
    form1.setCaption(kCaptionNormal);
    // A restore keeps the window's position but snaps its size back to the design size.
    form1.move(form1.left(), form1.top(), state.DesignWidth, state.DesignHeight);
    form1.popresize->setEnabled(false);
}

void UtilityProgram::Form_Unload(bool&)
{
    // The hold keeps the countdown still while the user answers.
    if (state.SettingsChanged == kOn) {
        state.CountdownHold = kOn;
        const int answer = form1.MsgBox(QStringLiteral("終了前に、設定を保存し直しますか？"), 36, kTitle);
        state.CountdownHold = kOff;
        if (answer == toolkit::kAnswerYes) {
            // QuietSave avoids a second message after the user has already chosen to save.
            state.LoadPhase = Phase::QuietSave;
            SaveUtilitySettings();
            state.LoadPhase = Phase::Running;
        }
    }
    // The taskbar entry is made visible again before the program ends.
    m_services.windowShell.setTaskbarEntryVisible(form1.window(), true);
    if (state.MainWin == kOn)
        removeTrayIcon();
    if (context.miniWindow)
        context.miniWindow->close();
    end(0);
}

void UtilityProgram::addTrayIcon()
{
    // The hasIcon check keeps a second add from happening when the setting is toggled again.
    if (!m_services.tray.hasIcon(kTrayId))
        m_services.tray.Shell_NotifyIconA(platform::NIM_ADD, { kTrayId, form1.icon(), trayTip() });
}

// The failed start stays in the tip until a start succeeds: the status line
// is out of sight while the program sits in the tray.
QString UtilityProgram::trayTip() const
{
    // The report's tip is built on the base text, and a start failure is added as a further line.
    const QString tip = countdown.report().trayTip(kTrayTip);
    return countdown.startFailed() ? tip + u'\n' + kStartFailedText : tip;
}

void UtilityProgram::removeTrayIcon()
{
    if (m_services.tray.hasIcon(kTrayId))
        m_services.tray.Shell_NotifyIconA(platform::NIM_DELETE, { kTrayId, QIcon(), QString() });
}

void UtilityProgram::Form_MouseMove(int, int, double x, double)
{
    // trayMessage turns the x value into the tray message.
    const int message = toolkit::trayMessage(x);
    // Hovering refreshes the tip, so it shows the current report and any start failure.
    if (message == platform::WM_MOUSEMOVE) {
        if (m_services.tray.hasIcon(kTrayId))
            m_services.tray.Shell_NotifyIconA(platform::NIM_MODIFY, { kTrayId, form1.icon(), trayTip() });
    } else if (message == platform::WM_LBUTTONDOWN) {
        // The watchdog is armed before popupMenu, which returns only once the menu closes.
        form1.Timer2->setInterval(kPopupWatch);
        form1.Timer2->setEnabled(true);
        // Marked open exactly while it is open, so that the watchdog only
        // closes a menu left standing.
        m_popupOpen = true;
        form1.popupMenu(*form1.popup);
        m_popupOpen = false;
    }
}

void UtilityProgram::Timer2_Timer()
{
    if (m_popupOpen) {
        // As the main program does: a minimised window would be restored by
        // activating it, and a hidden one stays hidden.
        if (form1.windowState() == toolkit::WindowState::Normal && form1.visible()) {
            // The window is brought forward only when it is normal and visible.
            form1.window()->activateWindow();
            form1.window()->raise();
        }
        form1.popup->closePopup();
        m_popupOpen = false;
    }
    // An interval of 0 stops the watchdog, so it fires once for each menu opened.
    form1.Timer2->setInterval(0);
}

void UtilityProgram::Command1_Click()
{
    countdown.InvokeMainProgram();
    state.StartTime = context.nowSecond();
}

void UtilityProgram::Command2_Click() { SaveUtilitySettings(); }

void UtilityProgram::Command3_Click() { countdown.StartMainProgram(); }

void UtilityProgram::Check1_Click()
{
    // A value of 1 means the box is checked.
    state.StartCH = form1.Check1->value() == 1 ? kOn : kOff;
    state.SettingsChanged = kOn;
}

void UtilityProgram::switchUnit(const QString& unit, int intervalMax)
{
    state.SettingsChanged = kOn;
    state.TgapMod = unit;
    state.StartTime = context.nowSecond();
    state.IntervalMax = intervalMax;
    // The scroll range changes before validation, so a value clamped to the new maximum still fits
    // the scroll bar.
    form1.VScroll1->setRange(1, intervalMax);
    ValidateInterval();
}

void UtilityProgram::Option1_Click() { switchUnit(kMinutes, kMinutesMax); }

void UtilityProgram::Option2_Click() { switchUnit(kSeconds, kSecondsMax); }

void UtilityProgram::Option3_Click()
{
    state.SettingsChanged = kOn;
    // Deselecting also reaches this handler; it marks the change and does nothing more.
    if (!form1.Option3->value())
        return;
    state.CountOn = kOn;
    state.StartTime = context.nowSecond();
    form1.Timer1->setEnabled(true);
    // The countdown's tick keeps the save button, so an idle companion
    // wakes once a second, as the main program does.
    form1.Timer3->setEnabled(false);
    // An immediate tick shows the time left without waiting for Timer1.
    countdown.CountdownTick();
}

void UtilityProgram::Option4_Click()
{
    state.SettingsChanged = kOn;
    if (!form1.Option4->value())
        return;
    state.CountOn = kOff;
    form1.Timer1->setEnabled(false);
    // While the countdown is stopped, Timer3 alone keeps the save button's state current.
    form1.Timer3->setEnabled(true);
    form1.Label1->setCaption(kStoppedText);
}

void UtilityProgram::Text1_Change() { ValidateInterval(); }

void UtilityProgram::Text1_GotFocus() { form1.Text1->selectAll(); }

void UtilityProgram::VScroll1_Change() { form1.Text1->setText(QString::number(form1.VScroll1->value())); }

void UtilityProgram::Timer1_Timer()
{
    countdown.CountdownTick();
    // Each tick also refreshes whether the save button is enabled.
    Timer3_Timer();
}

void UtilityProgram::Timer3_Timer() { form1.Command2->setEnabled(state.SettingsChanged == kOn); }

void UtilityProgram::toggle(QString& flag, toolkit::Menu* item)
{
    state.SettingsChanged = kOn;
    // The flag flips between kOn and kOff, and the menu check follows it.
    flag = flag == kOn ? kOff : kOn;
    item->setChecked(flag == kOn);
}

void UtilityProgram::ICONST_Click() { toggle(state.Icon_ST, form1.ICONST); }

void UtilityProgram::HIDEICO_Click() { toggle(state.HideIco, form1.HIDEICO); }

void UtilityProgram::MAXWIN_Click() { toggle(state.Max_Chg, form1.MAXWIN); }

void UtilityProgram::JIKAN_Click()
{
    state.SettingsChanged = kOn;
    // The menu's check mark, not IcoTime, decides the new state here.
    const bool showing = form1.JIKAN->checked();
    form1.JIKAN->setChecked(!showing);
    state.IcoTime = showing ? kOff : kOn;
    // The second is taken before the message, so ShiftStartTime gives back the time spent reading
    // it.
    const int opened = context.nowSecond();
    if (showing)
        form1.MsgBox(QStringLiteral("アイコン化されているときに\r\n残り時間を表示しません。"), 48,
            QStringLiteral("残り時間表示"));
    else
        form1.MsgBox(QStringLiteral("アイコン化されているときに残り\r\n時間を表示するようにします。"), 48,
            QStringLiteral("残り時間表示"));
    context.ShiftStartTime(opened);
}

void UtilityProgram::wintask_Click()
{
    state.SettingsChanged = kOn;
    // As in JIKAN_Click, the check mark gives the current state: checked means the entry is now
    // turned off.
    const bool showing = form1.wintask->checked();
    state.MainWin = showing ? kOff : kOn;
    form1.wintask->setChecked(!showing);
    m_services.windowShell.setTaskbarEntryVisible(form1.window(), !showing);
    if (showing)
        removeTrayIcon();
    else
        addTrayIcon();
}

void UtilityProgram::popresize_Click()
{
    // The window is shown as well, since HideIco may have hidden it while minimised.
    form1.setWindowState(toolkit::WindowState::Normal);
    form1.show();
}

// Unloading runs Form_Unload, which asks about saving and ends the run.
void UtilityProgram::popexit_Click() { form1.unload(); }

void UtilityProgram::STPWIN_Click()
{
    // While the hold is on, each tick moves StartTime forward by 1 second (2 when fewer than 5
    // remain), so the time left stays nearly still while the dialog is open.
    state.CountdownHold = kOn;
    Form3 dialog(m_services.ui, state, form1);
    dialog.showModal();
    state.CountdownHold = kOff;
}

void UtilityProgram::VER_Click()
{
    // The same hold keeps the countdown still while the version dialog is open.
    state.CountdownHold = kOn;
    Form2 dialog(m_services.ui, state, form1);
    dialog.showModal();
    state.CountdownHold = kOff;
}

} // namespace utility
