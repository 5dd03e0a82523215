// SPDX-License-Identifier: MIT
#include "countdown.h"

#include "miniwindow.h"
#include "settingsmenus.h"

#include "mainwindow/context.h"
#include "platform/clock.h"
#include "platform/dayseconds.h"
#include "platform/foreground.h"
#include "platform/leadingnumber.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"

#include <QDate>
#include <cmath>

namespace countdown
{

namespace
{

// Minutes in a day less one, the largest interval the box accepts.
constexpr int kLongestInterval = 1439;

using platform::kOff;
using platform::kOn;

// Zero-padded to two places, so 7 gives "07".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

void connect(mainwindow::MainContext& context)
{
    auto* countdown = new Countdown(context);
    countdown->setParent(&context.form1);
    mainwindow::Form1& form1 = context.form1;
    // The timer, the box and its bar all drive the one Countdown object, so they share its state
    // through the context.
    form1.Timer2->onTimer = [countdown] { countdown->Timer2_Timer(); };
    form1.Text2->onChange = [countdown] { countdown->Text2_Change(); };
    form1.Text2->onGotFocus = [countdown] { countdown->Text2_GotFocus(); };
    form1.VScroll1->onChange = [countdown] { countdown->VScroll1_Change(); };
    // The shell's single tick runs the same handler as the timer.
    context.hooks.countdownTick = [countdown] { countdown->Timer2_Timer(); };
    (new SettingsMenus(context))->setParent(&form1);
    auto* mini = new MiniWindow(context);
    mini->setParent(&form1);
    // The mini window is reached only through these hooks, so the tick can run even when none is
    // set.
    context.hooks.openMiniWindow = [mini] { mini->open(); };
    context.hooks.closeMiniWindow = [mini] { mini->close(); };
    context.hooks.updateMiniWindow = [mini](const QString& text) { mini->update(text); };
}

Countdown::Countdown(mainwindow::MainContext& context)
    : m_context(context)
{
}

QString Countdown::dateTimeText(int month, int day, int year, int secondsOfDay)
{
    // The hour is taken from seconds since midnight; 47109 gives hour 13, shown as "01:05:09 pm",
    // and hour 0 shows as 12 am.
    const int hour = secondsOfDay / 3600;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return twoDigits(month) + u'-' + twoDigits(day) + u'-' + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
        + QStringLiteral("  ") + twoDigits(hour12) + u':' + twoDigits(secondsOfDay / 60 % 60) + u':'
        + twoDigits(secondsOfDay % 60) + (hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

bool Countdown::userIsBusy()
{
    settings::AppState& state = m_context.state;
    const mainwindow::Services& services = m_context.services;
    // The executable is read directly for the one foreground process: the
    // answer a full process table gives, for any number of processes.
    const platform::ForegroundFacts facts
        = platform::readForeground(services.windows, services.processes, state.OsKind == QStringLiteral("95"));
    // A full-screen terminal or a running screen saver always stops the count; a maximised window
    // does so only when ChangeWhenMaximized is off.
    if (facts.fullScreenTerminal || facts.screenSaver)
        return true;
    if (state.ChangeWhenMaximized != kOn && facts.maximised)
        return true;
    // Entry 0 of StopWindows is not checked; the five stop entries are kept at 1 to 5.
    for (std::size_t position = 1; position < state.StopWindows.size(); ++position) {
        if (platform::namesForeground(facts, state.StopWindows[position]))
            return true;
    }
    return false;
}

int Countdown::candidateCount()
{
    mainwindow::Form1& form1 = m_context.form1;
    // In list mode a list with exactly one entry gets it selected, and a non-empty List2 decides
    // the count over List1.
    if (form1.Option1[1]->value()) {
        int n = form1.List1->listCount();
        if (n == 1)
            (void)form1.List1->setListIndex(0);
        if (form1.List2->listCount() > 0)
            n = form1.List2->listCount();
        return n;
    }
    // In the mixed mode the larger of List2 and File1 counts.
    if (form1.Option1[2]->value())
        return std::max(form1.List2->listCount(), form1.File1->listCount());
    return form1.File1->listCount();
}

void Countdown::Timer2_Timer()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    platform::Clock& clock = m_context.services.clock;
    const double now = clock.secondsOfDay();
    const int nowSecond = m_context.nowSecond();
    const bool minimised = form1.windowState() == toolkit::WindowState::Minimized;

    // The busy test and the clock line are done before any early return, so they stay current
    // while paused or switched off.
    form1.Command3->setEnabled(state.SettingsChanged == kOn);
    const bool busy = userIsBusy();
    if (!minimised) {
        const QDate today = clock.today();
        form1.Label8->setCaption(dateTimeText(today.month(), today.day(), today.year(), nowSecond));
    }

    // Only the first busy tick records PauseStart, so the pause measured on resuming covers the
    // whole stop.
    if (busy) {
        form1.Label10->setCaption(QStringLiteral("タイムカウントダウン停止中！"));
        if (state.Paused != kOn) {
            state.Paused = kOn;
            state.PauseStart = nowSecond;
        }
        return;
    }
    if (state.Paused == kOn) {
        // The remaining time goes on about where it stopped, two seconds
        // longer.
        state.Paused = kOff;
        state.StartTime = platform::resumeAfterPause(state.StartTime, state.PauseStart, nowSecond);
    }

    // The interval is read again from the box on each tick; the number is held within int range
    // before truncation so a huge entry cannot overflow the cast.
    state.ChangeInterval = static_cast<int>(
        std::trunc(std::clamp(platform::leadingNumber(form1.Text2->text()), double(INT32_MIN), double(INT32_MAX))));
    const int candidates = candidateCount();
    // -1, or 0 with StartupChange on, means the change happens only at start-up, so no countdown
    // runs.
    if (state.ChangeInterval == -1 || (state.StartupChange == kOn && state.ChangeInterval == 0)) {
        form1.Label10->setCaption(QStringLiteral("Vellumax 起動時に切替えます。"));
        return;
    }

    QString status;
    QString timeText;
    // Starting at 60 keeps the branch with no change from reaching the change at the end.
    std::int64_t remaining = 60;
    if (candidates < 2 || state.ChangeInterval == 0) {
        status = QStringLiteral("自動壁紙変更はしません。");
    } else {
        const bool hold = state.CountdownHold == kOn;
        // Moving the start one second on each tick cancels the second that passed, so a held count
        // stands still.
        if (hold)
            state.StartTime += 1;
        // Seconds of the day start again from 0 at midnight, which leaves a start in the future;
        // it is reset to now.
        if (state.StartTime > now)
            state.StartTime = nowSecond;
        // Interval 5 and 100.4 seconds elapsed give 300 - 100.4 = 199.6, rounded to 200; an
        // overdue count gives 0.
        remaining
            = std::max<std::int64_t>(0, platform::roundHalfEven(state.ChangeInterval * 60.0 - (now - state.StartTime)));
        // A held count under 5 seconds is pushed 2 seconds further back, so it climbs away from
        // zero instead of reaching the change.
        if (hold && remaining < 5)
            state.StartTime += 2;
        timeText = platform::clockText(static_cast<int>(std::min<std::int64_t>(remaining, INT32_MAX)));
        status = QStringLiteral("壁紙変更までの時間 ") + timeText;
    }

    // While minimised only the mini window is updated, and then only when showing the count on the
    // icon is on and the interval is positive.
    if (minimised) {
        if (state.CountdownOnIcon == kOn && state.ChangeInterval > 0 && m_context.hooks.updateMiniWindow)
            m_context.hooks.updateMiniWindow(timeText);
    } else {
        form1.Label10->setCaption(status);
    }

    // Any remaining time below 1 second, including the 0 of an overdue count, starts the change.
    if (remaining < 1) {
        m_context.ChangeWallpaper();
        m_context.services.ui.setMousePointer(toolkit::kPointerDefault);
    }
}

void Countdown::Text2_Change()
{
    settings::AppState& state = m_context.state;
    mainwindow::Form1& form1 = m_context.form1;
    // Any edit marks the settings changed and, below, restarts the count from now.
    state.SettingsChanged = kOn;
    const double typed = std::trunc(platform::leadingNumber(form1.Text2->text()));
    int interval = 0;
    // Out-of-range entries are brought to the nearest end: 2000 becomes 1439, -5 becomes 0, with a
    // notice and the box rewritten.
    if (typed > kLongestInterval || typed < 0) {
        interval = typed > kLongestInterval ? kLongestInterval : 0;
        form1.MsgBox(QStringLiteral("切替え間隔は、0 ～ 1439 です。"), toolkit::kMsgInformation,
            QStringLiteral("切替え間隔設定"));
        form1.Text2->setText(QString::number(interval));
    } else {
        interval = static_cast<int>(typed);
    }
    state.ChangeInterval = interval;
    // The bar is kept in step; its own change handler writes the box from the bar's value.
    form1.VScroll1->setValue(interval);
    state.StartTime = m_context.nowSecond();
}

void Countdown::VScroll1_Change()
{
    mainwindow::Form1& form1 = m_context.form1;
    form1.Text2->setText(QString::number(form1.VScroll1->value()));
}

// Selecting the whole text lets a typed number replace the old one.
void Countdown::Text2_GotFocus() { m_context.form1.Text2->selectAll(); }

} // namespace countdown
