// SPDX-License-Identifier: MIT
#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace
{

// A small landscape in a frame: sky, sun, two hills.
void paintLandscape(QPainter& p, const QRectF& r)
{
    // Every measure is in units of one thirty-second of the width, and heights use the same unit.
    // A 32-pixel icon gives u = 1, and the splash's 80-pixel landscape gives u = 2.5.
    const qreal u = r.width() / 32.0;
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient frame(r.topLeft(), r.bottomRight());
    frame.setColorAt(0, QColor(0xd9, 0xa4, 0x41));
    frame.setColorAt(1, QColor(0x8a, 0x5a, 0x1c));
    p.setPen(QPen(QColor(0x4a, 0x2e, 0x0c), u * 0.6));
    p.setBrush(frame);
    // The frame is inset by half a unit, so the 0.6-unit pen, which reaches 0.3 units outside the
    // path, stays inside r.
    p.drawRoundedRect(r.adjusted(u * 0.5, u * 0.5, -u * 0.5, -u * 0.5), u * 2, u * 2);

    // The picture sits four units inside the frame: 4 to 28 pixels of a 32-pixel icon.
    const QRectF inner = r.adjusted(u * 4, u * 4, -u * 4, -u * 4);
    // The clip cuts the sun and hills at the picture's edge. The restore lifts it again, since the
    // splash keeps drawing its text with the same painter.
    p.save();
    p.setClipRect(inner);
    QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
    sky.setColorAt(0, QColor(0x2b, 0x6c, 0xd6));
    sky.setColorAt(1, QColor(0xa8, 0xd8, 0xff));
    p.fillRect(inner, sky);
    p.setPen(Qt::NoPen);
    // The gradient is centred on the sun with radius 4u, while the disc has radius 3u, so only the
    // inner three quarters of the gradient show.
    QRadialGradient sun(inner.left() + inner.width() * 0.72, inner.top() + inner.height() * 0.3, u * 4);
    sun.setColorAt(0, QColor(0xff, 0xf6, 0xb0));
    sun.setColorAt(1, QColor(0xff, 0xb3, 0x2e));
    p.setBrush(sun);
    p.drawEllipse(QPointF(inner.left() + inner.width() * 0.72, inner.top() + inner.height() * 0.3), u * 3, u * 3);
    QPainterPath far;
    // Both hills start and end on the bottom edge; filling closes each path along that edge.
    far.moveTo(inner.left(), inner.bottom());
    far.cubicTo(inner.left() + inner.width() * 0.3, inner.top() + inner.height() * 0.35,
        inner.left() + inner.width() * 0.55, inner.top() + inner.height() * 0.6, inner.right(), inner.bottom());
    p.setBrush(QColor(0x3f, 0x8f, 0x4a));
    p.drawPath(far);
    // The near hill is drawn after the far one and covers its right part.
    QPainterPath near;
    near.moveTo(inner.left() + inner.width() * 0.35, inner.bottom());
    near.cubicTo(inner.left() + inner.width() * 0.6, inner.top() + inner.height() * 0.5, inner.right(),
        inner.top() + inner.height() * 0.6, inner.right(), inner.bottom());
    p.setBrush(QColor(0x2a, 0x6b, 0x33));
    p.drawPath(near);
    p.restore();
}

} // namespace

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, so the corners outside the rounded frame stay see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintLandscape(p, QRectF(0, 0, size, size));
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    // Each size is drawn anew rather than scaled, so small sizes keep their lines.
    for (int size : { 16, 24, 32, 48, 64, 128 })
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

QPixmap splashPicture()
{
    // The pixmap is not filled; the gradient below covers all of it.
    QPixmap pixmap(302, 150);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 302, 150);
    bg.setColorAt(0, QColor(0x10, 0x2a, 0x5c));
    bg.setColorAt(1, QColor(0x1f, 0x7a, 0x8c));
    p.fillRect(pixmap.rect(), bg);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.drawRect(QRectF(3, 3, 296, 144));
    // 80 pixels square at (16, 35), which gives u = 2.5.
    paintLandscape(p, QRectF(16, 35, 80, 80));
    p.setPen(Qt::white);
    QFont title(QStringLiteral("ＭＳ Ｐゴシック"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(104, 34, 190, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vellumator 32"));
    QFont sub(QStringLiteral("ＭＳ Ｐゴシック"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(0xdd, 0xee, 0xff));
    p.drawText(QRectF(106, 72, 190, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("壁紙チェンジャー"));
    p.drawText(QRectF(106, 94, 190, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ver4.6"));
    // The painter is ended before the pixmap is returned.
    p.end();
    return pixmap;
}
