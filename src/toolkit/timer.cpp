// SPDX-License-Identifier: MIT
#include "timer.h"

#include <QTimer>

namespace toolkit
{

// The widget is a hidden placeholder that the Control base needs; ticks come from the QTimer,
// which is parented to this control and so is destroyed with it.
Timer::Timer(Form& form, const QString& name, QWidget* parent, int interval, bool enabled)
    : Control(form, name, new QWidget(parent))
    , m_timer(new QTimer(this))
    , m_interval(interval)
    , m_enabled(enabled)
{
    widget()->hide();
    // Every timeout goes through fire(), which checks running() again before calling onTimer.
    connect(m_timer, &QTimer::timeout, this, [this] { fire(); });
    restart();
}

void Timer::restart()
{
    // Stopping first makes each change start a full period afresh: setInterval(500) halfway
    // through a period waits 500 ms from now.
    m_timer->stop();
    if (running())
        m_timer->start(m_interval);
}

bool Timer::running() const { return m_enabled && m_interval > 0; }

void Timer::setInterval(int milliseconds)
{
    // A negative interval becomes 0, which running() treats as stopped.
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void Timer::fire()
{
    if (running())
        run(onTimer);
}

} // namespace toolkit
