// SPDX-License-Identifier: MIT
// The host clock's waits that keep events running.
#include "platform/clock.h"
#include "support/qtgtest.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// A wait of two seconds or more must not end early, as a coarse timer lets
// it, and events keep running meanwhile.
TEST(HostClock, WaitNeverEndsEarlyAndRunsEvents)
{
    platform::HostClock clock;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    for (const int milliseconds : { 2000, 2001, 150 }) {
        ticks = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        clock.wait(milliseconds);
        EXPECT_GE(elapsed.nsecsElapsed(), qint64(milliseconds) * 1000000) << milliseconds << " ms";
        EXPECT_GE(ticks, 1) << milliseconds << " ms";
    }
}

} // namespace
