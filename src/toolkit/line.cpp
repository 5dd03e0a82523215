// SPDX-License-Identifier: MIT
#include "line.h"

#include "twips.h"

#include <QPainter>
#include <QWidget>

namespace toolkit
{

namespace
{

// Covers only the line's bounding box, so clicks outside the stroke still reach controls
// underneath.
class LineWidget final : public QWidget
{
public:
    LineWidget(QWidget* parent, const Line* line)
        : QWidget(parent)
        , m_line(line)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(m_line->color());
        pen.setWidth(m_line->lineWidth());
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        // The endpoints are in the container's coordinates; subtracting the widget's own position
        // puts them into the widget's coordinates.
        const QPoint origin = pos();
        p.drawLine(QPoint(twipsToPixels(m_line->x1()), twipsToPixels(m_line->y1())) - origin,
            QPoint(twipsToPixels(m_line->x2()), twipsToPixels(m_line->y2())) - origin);
    }

private:
    const Line* m_line;
};

} // namespace

Line::Line(Form& form, const QString& name, QWidget* parent)
    : Control(form, name, new LineWidget(parent, this))
{
}

void Line::place()
{
    const int x1 = twipsToPixels(m_x1);
    const int y1 = twipsToPixels(m_y1);
    const int x2 = twipsToPixels(m_x2);
    const int y2 = twipsToPixels(m_y2);
    // The box is padded by the pen width on every side, plus one pixel, so the stroke and its end
    // pixel fit. Example: pixels (10,20)-(110,20) at width 2 give geometry (8, 18, 105, 5).
    const int pad = m_width;
    widget()->setGeometry(std::min(x1, x2) - pad, std::min(y1, y2) - pad, std::abs(x2 - x1) + 2 * pad + 1,
        std::abs(y2 - y1) + 2 * pad + 1);
    widget()->update();
}

void Line::setPoints(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    place();
}

void Line::setColor(const QColor& color)
{
    m_color = color;
    // A colour change only repaints; the geometry stays the same.
    widget()->update();
}

void Line::setLineWidth(int pixels)
{
    // Widths below 1 become 1. place() runs again because the padding depends on the width.
    m_width = std::max(1, pixels);
    place();
}

} // namespace toolkit
