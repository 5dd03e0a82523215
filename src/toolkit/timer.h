// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QTimer;

namespace toolkit
{

// A timer: Timer runs every `interval` milliseconds while it is enabled and
// the interval is above 0. Setting the interval or enabling it starts the
// period afresh; interval 0 stops it.
class Timer : public Control
{
    Q_OBJECT
public:
    Timer(Form& form, const QString& name, QWidget* parent, int interval = 0, bool enabled = true);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    bool running() const;
    // A timer is never seen.
    bool visible() const override { return false; }
    void setVisible(bool) override { }

    // One tick, as when the period ends; nothing when the timer is stopped.
    void fire();

    std::function<void()> onTimer;

private:
    void restart();

    QTimer* m_timer;
    int m_interval;
    bool m_enabled;
};

} // namespace toolkit
