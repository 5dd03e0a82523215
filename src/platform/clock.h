// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

namespace platform
{

// The time of day and the waiting that keeps the program responsive.
//
// Contract: today() is the local date; secondsOfDay() the local time of day
// in seconds since midnight with a fraction, in [0, 86400). processEvents()
// runs the pending events of the UI thread once (DoEvents). wait(ms) runs an
// event loop with a timer for ms milliseconds: timers tick and windows
// repaint meanwhile, and no core spins. UI thread only.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual double secondsOfDay() const = 0;
    virtual void processEvents() = 0;
    virtual void wait(int milliseconds) = 0;
};

// The host's clock. A rate other than 1 makes it run that many times as fast
// from the moment it is made: only the end-to-end tests ask for it (through
// VELLUMAX_TEST_CLOCK_RATE), so that a program counting down minutes can be
// watched changing the wallpaper in seconds. wait() stays in real time.
class HostClock final : public Clock
{
public:
    explicit HostClock(double rate = 1.0);
    // The rate VELLUMAX_TEST_CLOCK_RATE asks for: a number from 1 to 3600,
    // else 1.
    static double rateFromEnvironment();

    QDate today() const override;
    double secondsOfDay() const override;
    void processEvents() override;
    void wait(int milliseconds) override;

private:
    QDateTime now() const; // local wall time; with a rate, read back as UTC

    double m_rate;
    qint64 m_startMs = 0; // local time at construction, ms since the epoch
    QElapsedTimer m_elapsed;
};

} // namespace platform
