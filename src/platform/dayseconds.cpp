// SPDX-License-Identifier: MIT
#include "dayseconds.h"

#include "clock.h"
#include "leadingnumber.h"

namespace platform
{

int secondOfDay(const Clock& clock)
{
    // The bounds keep the rounded result inside the day, 0 to 86399, even for a time just below
    // midnight.
    return static_cast<int>(roundHalfEven(clock.secondsOfDay(), 0, kSecondsPerDay - 1));
}

// Example: before 86000, now 400 gives 400 + 86400 - 86000 = 800 seconds across midnight.
double secondsSince(double before, double now) { return now < before ? now + kSecondsPerDay - before : now - before; }

int ShiftStartTime(int startTime, int openedSecond, int nowSecond)
{
    const int elapsed = static_cast<int>(secondsSince(openedSecond, nowSecond));
    // Both terms are reduced before adding, which keeps the sum small; a negative startTime leaves
    // a negative remainder, which the next line moves into range.
    const int shifted = (startTime % kSecondsPerDay + elapsed % kSecondsPerDay) % kSecondsPerDay;
    return shifted < 0 ? shifted + kSecondsPerDay : shifted;
}

int resumeAfterPause(int startTime, int pauseStart, double now)
{
    // Example: start 1000, pause at 5000, now 5010.5 gives 1000 + 10.5 + 2 = 1012.5, which rounds
    // half to even to 1012.
    return static_cast<int>(roundHalfEven(startTime + secondsSince(pauseStart, now) + 2) % kSecondsPerDay);
}

QString clockText(int seconds)
{
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Hours do not wrap: 90000 seconds shows as 25:00:00.
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
}

} // namespace platform
