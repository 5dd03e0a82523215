// SPDX-License-Identifier: MIT
#include "fakes/fakeclock.h"
#include "platform/clock.h"
#include "platform/dayseconds.h"

#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

// {86395, 86390, 5}: open 86400 - 86390 + 5 = 15 seconds, so 86410 wraps to 10; {-100, 50, 60}
// gives -90, which becomes 86310.
TEST(ShiftStartTime, AddsTheTimeTheBoxWasOpenAcrossMidnight)
{
    const struct {
        int start, opened, now, expected;
    } cases[] = {
        { 100, 10, 20, 110 }, { 86395, 86390, 5, 10 }, // opened before midnight, closed after
        { 86399, 100, 101, 0 }, { 500, 300, 300, 500 }, { -100, 50, 60, 86310 }, // an interval begun yesterday
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ShiftStartTime(c.start, c.opened, c.now), c.expected)
            << c.start << " " << c.opened << " " << c.now;
}

// 10.5 and 11.5 round to the even neighbours 10 and 12, while 86399.7 stays at 86399 instead of
// rounding up to 86400.
TEST(SecondOfDay, RoundsHalvesToEvenAndStaysInTheDay)
{
    const struct {
        double seconds;
        int expected;
    } cases[] = { { 0.4, 0 }, { 10.5, 10 }, { 11.5, 12 }, { 86399.7, 86399 } };
    for (const auto& c : cases) {
        fakes::FakeClock clock(QDate(2026, 1, 1), c.seconds);
        EXPECT_EQ(platform::secondOfDay(clock), c.expected) << c.seconds;
    }
    // From 86390 to 10 wraps past midnight: 10 + 86400 - 86390 = 20.
    EXPECT_EQ(platform::secondsSince(86390, 10), 20);
    EXPECT_EQ(platform::secondsSince(10, 25.5), 15.5);
}

// {100, 200, 260}: 60 seconds paused plus 2 gives 162; {86399, 86399, 86399}: 0 + 2 gives 86401,
// which wraps to 1; 260.5 and 261.5 round the pause to 60 and 62.
TEST(ResumeAfterPause, GoesOnTwoSecondsLongerAcrossMidnight)
{
    const struct {
        int start, pauseStart;
        double now;
        int expected;
    } cases[] = { { 100, 200, 260, 162 }, { 86300, 86390, 10, 86322 }, { 86399, 86399, 86399, 1 },
        { 100, 200, 260.5, 162 }, { 100, 200, 261.5, 164 } }; // halves to even
    for (const auto& c : cases)
        EXPECT_EQ(platform::resumeAfterPause(c.start, c.pauseStart, c.now), c.expected)
            << c.start << " " << c.pauseStart << " " << c.now;
}

TEST(ClockText, ShowsHoursMinutesAndSecondsInTwoDigitsEach)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = { { 0, "00:00:00" }, { 599, "00:09:59" }, { 3600, "01:00:00" }, { 86340, "23:59:00" } };
    for (const auto& c : cases)
        EXPECT_EQ(platform::clockText(c.seconds), QLatin1String(c.text));
}

// The faster clock the end-to-end tests give the programs: only a sane rate
// is taken, and time then runs that many times as fast, across midnight too.
TEST(HostClock, RunsAsFastAsTheTestsAsk)
{
    const struct {
        const char* value;
        double rate;
    } cases[] = { { nullptr, 1 }, { "30", 30 }, { "2.5", 2.5 }, { "0", 1 }, { "-4", 1 }, { "9999", 1 }, { "x", 1 } };
    for (const auto& c : cases) {
        if (c.value)
            setenv("VELLUMAX_TEST_CLOCK_RATE", c.value, 1);
        else
            unsetenv("VELLUMAX_TEST_CLOCK_RATE");
        EXPECT_EQ(platform::HostClock::rateFromEnvironment(), c.rate) << (c.value ? c.value : "unset");
    }
    // Cleared so that later tests run at the real rate.
    unsetenv("VELLUMAX_TEST_CLOCK_RATE");

    platform::HostClock fast(3600);
    const QDate startDay = fast.today();
    const double start = fast.secondsOfDay();
    // 200 ms at 3600 times gives 720 seconds; the check asks for 600 to leave room for timer
    // slack.
    QThread::msleep(200); // at least 12 minutes at this rate
    // Whole days between the two readings are added, so crossing midnight still counts as forward
    // time.
    const double advanced = fast.secondsOfDay() - start + 86400.0 * startDay.daysTo(fast.today());
    EXPECT_GE(advanced, 600.0);
}

} // namespace
