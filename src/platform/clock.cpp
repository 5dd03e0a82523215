// SPDX-License-Identifier: MIT
#include "clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace platform
{

namespace
{

// Local wall time as milliseconds since the epoch, without the zone, so that
// adding to it and reading it back never meets a daylight-saving gap.
qint64 localMs(const QDateTime& now) { return QDateTime(now.date(), now.time(), Qt::UTC).toMSecsSinceEpoch(); }

} // namespace

HostClock::HostClock(double rate)
    : m_rate(rate)
{
    if (m_rate != 1.0) {
        m_startMs = localMs(QDateTime::currentDateTime());
        m_elapsed.start();
    }
}

double HostClock::rateFromEnvironment()
{
    bool ok = false;
    const double rate = qEnvironmentVariable("VELLUMAX_TEST_CLOCK_RATE").toDouble(&ok);
    return ok && rate >= 1.0 && rate <= 3600.0 ? rate : 1.0;
}

QDateTime HostClock::now() const
{
    if (m_rate == 1.0)
        return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(m_startMs + qint64(double(m_elapsed.elapsed()) * m_rate), Qt::UTC);
}

QDate HostClock::today() const { return now().date(); }

double HostClock::secondsOfDay() const { return now().time().msecsSinceStartOfDay() / 1000.0; }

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
