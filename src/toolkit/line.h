// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

namespace toolkit
{

// A line between two points of its container, in twips, drawn in a colour
// and a width in pixels. It takes no mouse input.
class Line : public Control
{
    Q_OBJECT
public:
    Line(Form& form, const QString& name, QWidget* parent);

    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    void setPoints(double x1, double y1, double x2, double y2);
    void setX1(double x) { setPoints(x, m_y1, m_x2, m_y2); }
    void setY1(double y) { setPoints(m_x1, y, m_x2, m_y2); }
    void setX2(double x) { setPoints(m_x1, m_y1, x, m_y2); }
    void setY2(double y) { setPoints(m_x1, m_y1, m_x2, y); }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);
    int lineWidth() const { return m_width; }
    void setLineWidth(int pixels);

private:
    void place();

    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    QColor m_color = Qt::black;
    int m_width = 1;
};

} // namespace toolkit
