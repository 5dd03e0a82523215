// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

class Clock;

// Times of day as both programs keep them: whole seconds since midnight.
inline constexpr int kSecondsPerDay = 86400;

// The clock's time of day rounded to a whole second (halves to even),
// 0 to 86399.
int secondOfDay(const Clock& clock);

// The seconds from `before` to `now` (both seconds of the day), across
// midnight when now is smaller: a day has turned in between.
double secondsSince(double before, double now);

// StartTime moved forward by the time a message box stayed open, from the
// second of the day it opened to the second it closed, across midnight; the
// result is a second of the day (0 to 86399).
int ShiftStartTime(int startTime, int openedSecond, int nowSecond);

// The start time after a pause that began at pauseStart and ends now: the
// countdown goes on where the pause stopped it, two seconds longer (a
// second of the day, rounded half to even).
int resumeAfterPause(int startTime, int pauseStart, double now);

// A number of seconds as the countdowns show it: hh:mm:ss.
QString clockText(int seconds);

} // namespace platform
