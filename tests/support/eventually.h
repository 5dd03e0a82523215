// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace testsupport
{

// Polls the condition until it holds or the time is up; true when it held.
// For what another process or the X server does in its own time.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000, int stepMs = 50)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(stepMs));
    }
    return true;
}

} // namespace testsupport
