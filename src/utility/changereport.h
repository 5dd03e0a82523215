// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

namespace utility
{

// What the companion tells of its change-once runs. A run that ended without
// the picture on the desktop stays on the status line and in the tray tip
// until a later run ends with it shown; a run still going after a few
// seconds is waiting (most often on a message of the main program, whose
// window is hidden in that run) and says so while it lasts.
class ChangeReport
{
public:
    // A run's ending: its exit status, -1 for a crash, nothing when unknown
    // (the last report stands).
    void ended(std::optional<int> status);
    void setWaiting(bool waiting) { m_waiting = waiting; }
    bool waiting() const { return m_waiting; }
    // The exit status of the last run that failed; nothing when the last
    // one with a known ending changed the wallpaper.
    std::optional<int> failure() const { return m_failure; }

    // The status line with the time left, hh:mm:ss.
    QString statusLine(const QString& time) const;
    // The tray icon's tip: `plain` when all is well.
    QString trayTip(const QString& plain) const;

    // Why a change-once run failed, for the status line and at length.
    static QString shortReason(int status);
    static QString longReason(int status);

private:
    std::optional<int> m_failure;
    bool m_waiting = false;
};

} // namespace utility
