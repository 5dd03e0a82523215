// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>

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

class HostClock final : public Clock
{
public:
    QDate today() const override;
    double secondsOfDay() const override;
    void processEvents() override;
    void wait(int milliseconds) override;
};

} // namespace platform
