// SPDX-License-Identifier: MIT
#include "utilityartwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace utility
{

namespace
{

void paintIcon(QPainter& p, qreal size)
{
    // Every measure is in a 32-unit grid scaled by u, so at size 16 u is 0.5 and the picture
    // rectangle covers 12 by 10 pixels from (0.5, 1.5).
    const qreal u = size / 32.0;
    p.setRenderHint(QPainter::Antialiasing);

    // A picture: sky and a hill.
    const QRectF picture(u * 1, u * 3, u * 24, u * 20);
    // The gradient runs top to bottom of the picture only, so the sky shades from the darker blue
    // at the top to the paler blue at the bottom.
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(0x2b, 0x6c, 0xd6));
    sky.setColorAt(1, QColor(0xa8, 0xd8, 0xff));
    p.setPen(QPen(QColor(0x4a, 0x2e, 0x0c), u * 1.2));
    p.setBrush(sky);
    p.drawRect(picture);
    QPainterPath hill;
    hill.moveTo(picture.left(), picture.bottom());
    // The hill starts at the picture's bottom-left, bulges upward through the two control points
    // and ends at its bottom-right; it is filled with no pen.
    hill.cubicTo(picture.left() + u * 8, picture.top() + u * 6, picture.left() + u * 14, picture.top() + u * 12,
        picture.right(), picture.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x6b, 0x33));
    p.drawPath(hill);

    // A clock in front of it.
    const QPointF centre(u * 21, u * 21);
    // With the centre at (21, 21) and a radius of 10, the face reaches 31 units and overlaps the
    // picture's lower right corner.
    const qreal radius = u * 10;
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), u * 1.6));
    p.setBrush(QColor(0xff, 0xfb, 0xee));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), u * 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -radius * 0.7));
    p.drawLine(centre, centre + QPointF(radius * 0.5, radius * 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x20, 0x20));
    p.drawEllipse(centre, u * 1.3, u * 1.3);
}

} // namespace

QImage utilityIconImage(int size)
{
    // The image is cleared to transparent first, so everything outside the drawing stays
    // see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintIcon(p, size);
    return image;
}

QIcon utilityIcon()
{
    QIcon icon;
    // Each size is painted on its own rather than scaled from one image.
    for (int size : { 16, 24, 32, 48, 64 })
        icon.addPixmap(QPixmap::fromImage(utilityIconImage(size)));
    return icon;
}

} // namespace utility
