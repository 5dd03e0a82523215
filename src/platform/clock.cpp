// SPDX-License-Identifier: MIT
#include "clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace platform
{

QDate HostClock::today() const { return QDate::currentDate(); }

double HostClock::secondsOfDay() const
{
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

void HostClock::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void HostClock::wait(int milliseconds)
{
    if (milliseconds <= 0) {
        processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace platform
