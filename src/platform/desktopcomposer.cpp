// SPDX-License-Identifier: MIT
#include "desktopcomposer.h"

#include "sharedkeys.h"

#include <QRegion>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform
{

namespace
{

// The remainder in 0..m-1, also for negative n.
int wrap(qint64 n, int m)
{
    // C++ % truncates toward zero, so -3 % 8 is -3 and adding m gives 5; m must be positive.
    const qint64 r = n % m;
    return int(r < 0 ? r + m : r);
}

// Writes rows as QRgb, so the screen must be 32 bits per pixel.
void fillBackground(const DesktopLook& look, QImage& screen)
{
    const int w = screen.width();
    const int h = screen.height();
    if (!look.pattern) {
        for (int y = 0; y < h; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(screen.scanLine(y)), w, look.background);
        return;
    }
    // Eight rows are drawn; every further row repeats the one 8 above.
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(screen.scanLine(y));
        if (y >= 8) {
            std::memcpy(out, screen.constScanLine(y - 8), size_t(w) * sizeof(QRgb));
            continue;
        }
        // Pattern byte y sets row y; bit 7 is the leftmost pixel, so a byte of 0x80 puts
        // patternColour at x = 0, 8, 16, … The pattern is anchored at the screen's top left.
        const quint8 bits = (*look.pattern)[y];
        QRgb cell[8];
        for (int i = 0; i < 8; ++i)
            cell[i] = (bits & (0x80 >> i)) ? look.patternColour : look.background;
        for (int x = 0; x < w; ++x)
            out[x] = cell[x & 7];
    }
}

void tile(const QImage& picture, QPoint origin, QImage& screen)
{
    const int pw = picture.width();
    const int ph = picture.height();
    const int sw = screen.width();
    // The picture column shown at screen x = 0: with an origin x of 3 and a picture width of 10 it
    // is 7, so the picture's column 0 lands at x = 3.
    const int startX = wrap(-qint64(origin.x()), pw);
    for (int y = 0; y < screen.height(); ++y) {
        // Tiles repeat every ph rows, so once the first ph rows are drawn, each later row is a
        // copy.
        if (y >= ph) {
            // A whole row of tiles repeats the row one picture height above.
            std::memcpy(screen.scanLine(y), screen.constScanLine(y - ph), size_t(sw) * sizeof(QRgb));
            continue;
        }
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(wrap(qint64(y) - origin.y(), ph)));
        auto* out = reinterpret_cast<QRgb*>(screen.scanLine(y));
        int x = 0;
        int from = startX;
        // The first run goes from startX to the picture's right edge, the next runs are whole
        // picture widths, and the last is cut at the screen edge.
        while (x < sw) {
            const int n = std::min(pw - from, sw - x);
            std::memcpy(out + x, src + from, size_t(n) * sizeof(QRgb));
            x += n;
            from = 0;
        }
    }
}

// Copies the part of the picture at topLeft that lies within `clip`.
void place(const QImage& picture, QPoint topLeft, QRect clip, QImage& screen)
{
    // The intersection is computed in 64 bits so that topLeft plus the picture size cannot
    // overflow; right and bottom are exclusive. A negative topLeft crops the picture's left or top
    // part.
    const int left = std::max(clip.left(), topLeft.x());
    const int right = int(std::min<qint64>(qint64(clip.right()) + 1, qint64(topLeft.x()) + picture.width()));
    const int top = std::max(clip.top(), topLeft.y());
    const int bottom = int(std::min<qint64>(qint64(clip.bottom()) + 1, qint64(topLeft.y()) + picture.height()));
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y - topLeft.y()));
        std::memcpy(reinterpret_cast<QRgb*>(screen.scanLine(y)) + left, src + (left - topLeft.x()),
            size_t(right - left) * sizeof(QRgb));
    }
}

// Nearest neighbour over `target`, as a stretching blit without smoothing
// draws it; only the part within `clip` is drawn (and computed).
void stretch(const QImage& picture, QRect target, QRect clip, QImage& screen)
{
    const QRect drawn = target & clip;
    if (drawn.isEmpty())
        return;
    // Source columns are computed once per call: for a 200-wide target and a 100-wide picture,
    // offsets 0 and 1 map to column 0 and offsets 2 and 3 to column 1. The offset is below the
    // target width, so the index stays below the picture width.
    std::vector<int> columns(size_t(drawn.width()));
    for (int x = drawn.left(); x <= drawn.right(); ++x)
        columns[size_t(x - drawn.left())] = int((qint64(x - target.left()) * picture.width()) / target.width());
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(
            picture.constScanLine(int((qint64(y - target.top()) * picture.height()) / target.height())));
        auto* out = reinterpret_cast<QRgb*>(screen.scanLine(y)) + drawn.left();
        for (size_t i = 0; i < columns.size(); ++i)
            out[i] = src[columns[i]];
    }
}

} // namespace

// Drops empty monitors and monitors wholly off the screen; if none is left, one named "screen"
// covering the whole screen stands in.
QList<DesktopMonitor> visibleMonitors(const QList<DesktopMonitor>& monitors, QSize size)
{
    const QRect whole(QPoint(0, 0), size);
    QList<DesktopMonitor> out;
    for (const DesktopMonitor& m : monitors)
        if (!m.rect.isEmpty() && m.rect.intersects(whole))
            out.append(m);
    if (out.isEmpty())
        out.append({ QStringLiteral("screen"), whole });
    return out;
}

void composeDesktop(const DesktopLook& look, const QImage& wallpaper, QImage& screen, const QList<QRect>& monitors)
{
    Q_ASSERT(screen.format() == QImage::Format_RGB32);
    if (screen.isNull())
        return;
    const bool has = !wallpaper.isNull();
    Q_ASSERT(!has || wallpaper.format() == QImage::Format_RGB32);
    // Tiling fills every pixel on its own, so neither the background nor the monitor list matters
    // for it.
    if (has && look.placement == WallpaperPlacement::Tile) {
        tile(wallpaper, look.origin, screen);
        return;
    }
    const QRect whole = screen.rect();
    QList<QRect> areas;
    // The same filter as visibleMonitors, but rectangles keep their full size; each is clipped to
    // the screen only when it is drawn.
    for (const QRect& m : monitors)
        if (!m.isEmpty() && m.intersects(whole))
            areas.append(m);
    if (areas.isEmpty())
        areas.append(whole);
    // Stretched pictures that cover every pixel leave no background to fill.
    QRegion shown;
    for (const QRect& m : areas)
        shown += m & whole;
    const bool covered = (QRegion(whole) - shown).isEmpty();
    // The background is filled unless a stretched picture covers the whole screen, since the
    // stretch would overwrite all of it.
    if (!(has && look.placement == WallpaperPlacement::Stretch && covered))
        fillBackground(look, screen);
    if (!has)
        return;
    std::optional<QRect> stretched; // a monitor drawn whole, stretched
    for (const QRect& area : areas) {
        const QRect clip = area & whole;
        if (look.placement == WallpaperPlacement::Stretch) {
            // Only a monitor drawn wholly on screen serves as the source, and this one must be
            // wholly on screen too; memmove, since two monitor rectangles may overlap.
            if (stretched && stretched->size() == area.size() && clip == area) {
                // Monitors of one size show the same stretched picture.
                for (int y = 0; y < area.height(); ++y)
                    std::memmove(reinterpret_cast<QRgb*>(screen.scanLine(area.top() + y)) + area.left(),
                        reinterpret_cast<const QRgb*>(screen.constScanLine(stretched->top() + y)) + stretched->left(),
                        size_t(area.width()) * sizeof(QRgb));
                continue;
            }
            stretch(wallpaper, area, clip, screen);
            // A clipped area has undrawn rows, so it never becomes the copy source.
            if (clip == area)
                stretched = area;
            continue;
        }
        // Truncating division, as the system computes the centred position.
        const int x = area.left() + (look.origin.x() != 0 ? look.origin.x() : (area.width() - wallpaper.width()) / 2);
        const int y = area.top() + (look.origin.y() != 0 ? look.origin.y() : (area.height() - wallpaper.height()) / 2);
        place(wallpaper, QPoint(x, y), clip, screen);
    }
}

namespace
{
std::optional<QList<int>> numbers(const QString& text, int count)
{
    // Whitespace is collapsed, and only the first count parts are read, so extra numbers are
    // ignored; "1 2 x" fails, and so do too few parts.
    const QStringList parts = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < count)
        return std::nullopt;
    QList<int> out;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
        out.append(v);
    }
    return out;
}
} // namespace

std::optional<QRgb> parseProfileColour(const QString& text)
{
    const auto n = numbers(text, 3);
    if (!n)
        return std::nullopt;
    // Out-of-range parts are clamped, not rejected: "300 -5 128" gives (255, 0, 128).
    auto c = [](int v) { return std::clamp(v, 0, 255); };
    return qRgb(c((*n)[0]), c((*n)[1]), c((*n)[2]));
}

std::optional<std::array<quint8, 8>> parsePattern(const QString& text)
{
    const auto n = numbers(text, 8);
    if (!n)
        return std::nullopt;
    std::array<quint8, 8> rows {};
    for (int i = 0; i < 8; ++i) {
        // Unlike a colour, a pattern row outside 0..255 rejects the whole pattern.
        if ((*n)[i] < 0 || (*n)[i] > 255)
            return std::nullopt;
        rows[i] = quint8((*n)[i]);
    }
    return rows;
}

bool isNoWallpaper(const QString& path)
{
    const QString p = path.trimmed();
    // Trimmed first; the kNoWallpaper text must match exactly, while "(None)" matches in any case.
    return p.isEmpty() || p == kNoWallpaper || p.compare(QStringLiteral("(None)"), Qt::CaseInsensitive) == 0;
}

} // namespace platform
