// SPDX-License-Identifier: MIT
#include "fakes/fakeclock.h"
#include "platform/dayseconds.h"

#include <gtest/gtest.h>

namespace
{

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
    EXPECT_EQ(platform::secondsSince(86390, 10), 20);
    EXPECT_EQ(platform::secondsSince(10, 25.5), 15.5);
}

} // namespace
