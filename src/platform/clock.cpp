// SPDX-License-Identifier: MIT
#include "clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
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
    // A timer of two seconds or more is coarse by default and may fire 5 %
    // early or late; a precise one is not, and whatever an event handled
    // meanwhile lets it miss is waited out.
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    for (qint64 left = milliseconds; left > 0; left = (deadline.remainingTimeNSecs() + 999999) / 1000000) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace platform
