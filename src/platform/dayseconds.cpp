// SPDX-License-Identifier: MIT
#include "dayseconds.h"

#include "clock.h"
#include "leadingnumber.h"

namespace platform
{

int secondOfDay(const Clock& clock)
{
    return static_cast<int>(roundHalfEven(clock.secondsOfDay(), 0, kSecondsPerDay - 1));
}

double secondsSince(double before, double now) { return now < before ? now + kSecondsPerDay - before : now - before; }

int ShiftStartTime(int startTime, int openedSecond, int nowSecond)
{
    const int elapsed = static_cast<int>(secondsSince(openedSecond, nowSecond));
    const int shifted = (startTime % kSecondsPerDay + elapsed % kSecondsPerDay) % kSecondsPerDay;
    return shifted < 0 ? shifted + kSecondsPerDay : shifted;
}

} // namespace platform
