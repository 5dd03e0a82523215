// SPDX-License-Identifier: MIT
#include "vscrollbar.h"

#include "firing.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace toolkit
{

// Qt puts a vertical bar's minimum at the top; the bar shows the negated
// value, so the top end is our maximum and the upper arrow counts up.
VScrollBar::VScrollBar(Form& form, const QString& name, QWidget* parent)
    : Control(form, name, new QScrollBar(Qt::Vertical, parent))
    , m_bar(static_cast<QScrollBar*>(widget()))
{
    m_bar->setSingleStep(1);
    m_bar->setPageStep(1);
    show();
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int shown) { moved(-shown, false); });
}

void VScrollBar::show()
{
    const QSignalBlocker block(m_bar);
    m_bar->setRange(-m_max, -m_min);
    m_bar->setValue(-m_value);
}

void VScrollBar::moved(int value, bool byRange)
{
    value = std::clamp(value, m_min, m_max);
    const bool changed = value != m_value;
    m_value = value;
    show();
    fire(ControlKind::VScrollBar, byRange ? Edit::Range : Edit::Value, changed);
}

void VScrollBar::setValue(int value) { moved(value, false); }

void VScrollBar::setRange(int minimum, int maximum)
{
    m_min = std::min(minimum, maximum);
    m_max = std::max(minimum, maximum);
    moved(m_value, true);
}

void VScrollBar::setSmallChange(int step) { m_bar->setSingleStep(std::max(1, step)); }
void VScrollBar::setLargeChange(int step) { m_bar->setPageStep(std::max(1, step)); }

} // namespace toolkit
