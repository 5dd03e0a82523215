// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QScrollBar;

namespace toolkit
{

// A vertical scroll bar whose top end is the maximum: the upper arrow
// increases the value by smallChange, a click in the upper trough by
// largeChange. Change runs when the value changes, by the user, by code, or
// because a new range moved it; setting the same value runs nothing. Values
// outside the range are taken to its nearer end.
class VScrollBar : public Control
{
    Q_OBJECT
public:
    VScrollBar(Form& form, const QString& name, QWidget* parent);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // The bottom and the top end (either order is accepted).
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum) { setRange(minimum, m_max); }
    void setMaximum(int maximum) { setRange(m_min, maximum); }
    void setSmallChange(int step);
    void setLargeChange(int step);

    std::function<void()> onChange;

protected:
    const std::function<void()>* handler(Event event) override { return event == Event::Change ? &onChange : nullptr; }

private:
    void show();
    void moved(int value, bool byRange);

    QScrollBar* m_bar;
    int m_value = 0;
    int m_min = 0;
    int m_max = 32767;
};

} // namespace toolkit
