// SPDX-License-Identifier: MIT
#include "fakes/fakeclock.h"

#include <gtest/gtest.h>

namespace
{

TEST(FakeClock, StepsAcrossMidnightAndDays)
{
    fakes::FakeClock clock(QDate(2026, 12, 31), 0);
    clock.setTime(23, 59, 59.5);
    // 23:59:59.5 gives 86399.5 seconds. Advancing one second then crosses midnight into the next
    // year, at 0.5 seconds.
    EXPECT_DOUBLE_EQ(clock.secondsOfDay(), 86399.5);
    clock.advance(1);
    EXPECT_EQ(clock.today(), QDate(2027, 1, 1));
    EXPECT_DOUBLE_EQ(clock.secondsOfDay(), 0.5);
    clock.advance(2 * 86400 + 10);
    EXPECT_EQ(clock.today(), QDate(2027, 1, 3));
    EXPECT_DOUBLE_EQ(clock.secondsOfDay(), 10.5);
    clock.advance(-11);
    EXPECT_EQ(clock.today(), QDate(2027, 1, 2));
    EXPECT_DOUBLE_EQ(clock.secondsOfDay(), 86399.5);

    int pending = 0;
    clock.onProcessEvents = [&] { ++pending; };
    // wait(1500) moves the clock 1.5 seconds, from 86399.5 on 2 January to 1.0 on 3 January. It
    // also processes events once, which both the hook and the counter see.
    clock.wait(1500);
    EXPECT_EQ(clock.today(), QDate(2027, 1, 3));
    EXPECT_DOUBLE_EQ(clock.secondsOfDay(), 1.0);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(clock.processEventsCalls(), 1);
}

} // namespace
