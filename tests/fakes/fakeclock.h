// SPDX-License-Identifier: MIT
#pragma once

#include "platform/clock.h"

#include <QDate>
#include <cmath>
#include <functional>

namespace fakes
{

// A clock that stands still until a test moves it. Moving it past midnight
// turns the date over, as often as the step spans. processEvents() runs the
// test's hook (to let "pending events" happen inside a waiting loop); wait()
// moves the clock by the time waited, then processes events once.
class FakeClock final : public platform::Clock
{
public:
    explicit FakeClock(QDate date = QDate(2026, 12, 13), double secondsOfDay = 12 * 3600.0)
        : m_date(date)
        , m_seconds(secondsOfDay)
    {
    }

    QDate today() const override { return m_date; }
    double secondsOfDay() const override { return m_seconds; }
    void processEvents() override
    {
        ++m_processed;
        if (onProcessEvents)
            onProcessEvents();
    }
    void wait(int milliseconds) override
    {
        advance(milliseconds > 0 ? milliseconds / 1000.0 : 0.0);
        processEvents();
    }

    void set(QDate date, double secondsOfDay)
    {
        m_date = date;
        m_seconds = 0;
        advance(secondsOfDay);
    }
    void setTime(int hours, int minutes, double seconds) { set(m_date, hours * 3600.0 + minutes * 60.0 + seconds); }
    // Moves the clock forward (or back) by a number of seconds.
    void advance(double seconds)
    {
        double total = m_seconds + seconds;
        const double days = std::floor(total / 86400.0);
        total -= days * 86400.0;
        if (total >= 86400.0) { // rounding at the very end of a day
            total = 0;
            m_date = m_date.addDays(1);
        }
        m_date = m_date.addDays(static_cast<qint64>(days));
        m_seconds = total;
    }

    int processEventsCalls() const { return m_processed; }
    std::function<void()> onProcessEvents;

private:
    QDate m_date;
    double m_seconds;
    int m_processed = 0;
};

} // namespace fakes
