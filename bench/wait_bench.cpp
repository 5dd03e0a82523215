// SPDX-License-Identifier: MIT
// The two-second start-up wait as the programs run it (HostClock::wait with
// events running, a one-second timer ticking meanwhile): how long each of N
// waits really took, against 2.000 s.
//
//   vmx_wait_bench [N, default 20]
#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    platform::HostClock clock;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [] {});
    ticker.start(1000);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        clock.wait(2000);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const auto outside = std::count_if(ms.begin(), ms.end(), [](double m) { return m < 1990.0 || m > 2010.0; });
    const auto under = std::count_if(ms.begin(), ms.end(), [](double m) { return m < 2000.0; });
    std::printf("two-second wait, %d runs: min %.3f ms, median %.3f ms, max %.3f ms; %ld under 2 s, %ld outside "
                "2000 +- 10 ms\n",
        runs, ms.front(), ms[ms.size() / 2], ms.back(), long(under), long(outside));
    return 0;
}
