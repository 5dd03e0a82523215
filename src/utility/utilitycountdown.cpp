// SPDX-License-Identifier: MIT
#include "utilitycountdown.h"

#include "platform/clock.h"
#include "platform/dayseconds.h"
#include "platform/foreground.h"
#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"
#include "utilitycontext.h"
#include "utilityminiwindow.h"

#include <cmath>

namespace utility
{

namespace
{

// A start time ahead of now by at most this many seconds comes from the
// pause and hold allowances, not from the day before: no interval is longer
// than a day less one minute, so yesterday's start lies further ahead.
constexpr double kAheadAllowance = 30;

// A change-once run still going after this many seconds is reported as
// waiting.
constexpr int kChangeWaitSeconds = 5;

} // namespace

Countdown::Countdown(UtilityContext& context)
    : m_context(context)
{
}

QString Countdown::mainProgram() const { return m_context.state.MainDir + QStringLiteral("vellumax.exe"); }

bool Countdown::pauseHolds() const
{
    const UtilityState& state = m_context.state;
    const Services& services = m_context.services;
    // The executable of the foreground process itself, read directly: the
    // answer a walk of the whole process list gives.
    const platform::ForegroundFacts facts
        = platform::readForeground(services.windows, services.processes, state.OsKind == QStringLiteral("95"));
    if ((facts.maximised && state.Max_Chg != kOn) || facts.fullScreenTerminal || facts.screenSaver)
        return true;
    for (const QString& entry : state.StopEntries) {
        if (platform::namesForeground(facts, entry))
            return true;
    }
    return false;
}

void Countdown::CountdownTick()
{
    UtilityState& state = m_context.state;
    Form1& form1 = m_context.form1;
    watchChangeRun();
    if (form1.Option4->value()) {
        showStatus(kStoppedText);
        return;
    }
    const double now = m_context.services.clock.secondsOfDay();

    if (pauseHolds()) {
        showStatus(kStoppedText);
        if (state.Paused != kOn) {
            state.Paused = kOn;
            state.PauseStart = m_context.nowSecond();
        }
        return;
    }
    if (state.Paused == kOn) {
        // The countdown goes on where the pause stopped it, two seconds
        // longer.
        state.Paused = kOff;
        state.StartTime = platform::resumeAfterPause(state.StartTime, state.PauseStart, now);
    }
    if (state.StartTime > now + kAheadAllowance)
        state.StartTime -= platform::kSecondsPerDay; // the day has turned since the interval began

    const int intervalSec = state.TgapMod == kMinutes ? state.TimeGap * 60 : state.TimeGap;
    if (state.CountdownHold == kOn)
        state.StartTime += state.Remaining < 5 ? 2 : 1;
    state.Remaining = static_cast<int>(
        std::max<std::int64_t>(0, platform::roundHalfEven(intervalSec - (now - state.StartTime), 0, INT32_MAX)));

    const QString text = platform::clockText(state.Remaining);
    showStatus(m_report.statusLine(text));
    if (state.Remaining < 1 && state.LoadPhase != Phase::Starting)
        InvokeMainProgram();

    if (form1.windowState() == toolkit::WindowState::Normal)
        return;
    if (state.IcoTime == kOn && state.TimeGap >= 1 && state.CountOn == kOn && m_context.miniWindow)
        m_context.miniWindow->update(text);
}

void Countdown::InvokeMainProgram()
{
    UtilityState& state = m_context.state;
    platform::Launcher& launcher = m_context.services.launcher;
    if (changeRunning()) {
        // Another run would only wait for this one's files or messages.
        showStatus(kStillChangingText);
        state.StartTime = m_context.nowSecond();
        return;
    }
    toolkit::Ui& ui = m_context.services.ui;
    ui.setMousePointer(toolkit::kPointerHourglass);
    platform::Result<platform::Launcher::Child> started
        = launcher.start(mainProgram(), { platform::kChangeOnceSwitch });
    ui.setMousePointer(toolkit::kPointerDefault);
    if (started) {
        m_changeRun = started.value();
        m_changeStarted = m_context.nowSecond();
    }
    setStartFailed(!started);
    state.StartTime = m_context.nowSecond();
}

void Countdown::watchChangeRun()
{
    if (!m_changeRun)
        return;
    platform::Launcher& launcher = m_context.services.launcher;
    const bool before = m_report.waiting();
    const std::optional<int> failedBefore = m_report.failure();
    if (launcher.running(*m_changeRun)) {
        m_report.setWaiting(
            platform::secondsSince(m_changeStarted, m_context.services.clock.secondsOfDay()) >= kChangeWaitSeconds);
    } else {
        m_report.ended(launcher.exitStatus(*m_changeRun));
        m_changeRun.reset();
    }
    if ((m_report.waiting() != before || m_report.failure() != failedBefore) && onReportChanged)
        onReportChanged();
}

bool Countdown::changeRunning() const { return m_changeRun && m_context.services.launcher.running(*m_changeRun); }

void Countdown::StartMainProgram() { setStartFailed(!m_context.services.launcher.start(mainProgram(), {})); }

void Countdown::showStatus(const QString& text)
{
    m_context.form1.Label1->setCaption(m_startFailed ? kStartFailedText : text);
}

void Countdown::setStartFailed(bool failed)
{
    if (failed)
        m_context.form1.Label1->setCaption(kStartFailedText);
    if (failed == m_startFailed)
        return;
    m_startFailed = failed;
    if (onStartFailedChanged)
        onStartFailedChanged();
}

} // namespace utility
