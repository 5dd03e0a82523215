// SPDX-License-Identifier: MIT
#pragma once

#include "changereport.h"
#include "platform/launcher.h"

#include <functional>

#include <QString>
#include <functional>
#include <optional>

namespace utility
{

class UtilityContext;

inline const QString kStoppedText = QStringLiteral("タイムカウントダウン停止中！");
inline const QString kRemainingText = QStringLiteral("壁紙変更までの時間  ");
// What Label1 shows, until the next tick, when the main program was not
// started because the last run still goes on.
inline const QString kStillChangingText = QStringLiteral("前回の壁紙切替えが終わっていません");
// What Label1 shows, until a start succeeds, when the main program could
// not be started.
inline const QString kStartFailedText = QStringLiteral("VELLUMAX を起動できません！");

// The countdown of the main window and the starts of the main program.
class Countdown
{
public:
    explicit Countdown(UtilityContext& context);

    // One tick: the pause conditions, the time left on Label1 (or the mini
    // window), and the main program's change-once run when the time is up.
    void CountdownTick();
    // Starts the change-once run and restarts the interval. A run started
    // here that still runs is not joined by another: that start counts as
    // made.
    void InvokeMainProgram();
    // Starts the main program with its window (no switch).
    void StartMainProgram();
    // Whether the change-once run started here still runs.
    bool changeRunning() const;
    // Whether the last start of the main program failed. The status line
    // says so, instead of anything else, until a start succeeds;
    // onStartFailedChanged runs when this changes (the tray tip follows).
    bool startFailed() const { return m_startFailed; }
    std::function<void()> onStartFailedChanged;

    // How the last change-once runs went; onReportChanged runs when that
    // changes (for the tray tip).
    const ChangeReport& report() const { return m_report; }
    std::function<void()> onReportChanged;

private:
    // Takes in the ending of the change-once run, or notes that it waits.
    void watchChangeRun();
    bool pauseHolds() const;
    void showStatus(const QString& text);
    void setStartFailed(bool failed);
    QString mainProgram() const;

    UtilityContext& m_context;
    std::optional<platform::Launcher::Child> m_changeRun;
    bool m_startFailed = false;
    int m_changeStarted = 0; // second of the day
    ChangeReport m_report;
};

} // namespace utility
