// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

namespace platform
{

enum class WallpaperPlacement { Centre, Tile, Stretch };

// Everything besides the picture that decides how the desktop looks.
struct DesktopLook {
    QRgb background = qRgb(0, 128, 128);
    QRgb patternColour = qRgb(0, 0, 0);
    // Eight rows, top first; bit 7 is the leftmost pixel; set bits are drawn
    // in patternColour, clear bits in the background colour.
    std::optional<std::array<quint8, 8>> pattern;
    WallpaperPlacement placement = WallpaperPlacement::Centre;
    // Centred: a non-zero coordinate places the picture's left (top) edge
    // there, 0 centres it on that axis. Tiled: the grid starts at the screen's
    // top left moved by the origin. Stretched: unused.
    QPoint origin;
};

// One monitor of the X screen: its name (as RandR and the desktops call it)
// and where it lies on the screen.
struct DesktopMonitor {
    QString name;
    QRect rect;
    bool operator==(const DesktopMonitor&) const = default;
};

// The monitors worth drawing on: each one that shows part of a screen of
// `size` (a monitor of size 0 or wholly outside the screen is dropped; one
// partly outside keeps its full rectangle). When none is left, one monitor
// the size of the screen, named "screen".
QList<DesktopMonitor> visibleMonitors(const QList<DesktopMonitor>& monitors, QSize size);

// Draws the desktop as Windows 95 draws it, within each monitor: the
// background colour and the pattern over the whole screen (aligned to its top
// left), then the wallpaper (null: none) centred, or stretched, within each
// monitor's rectangle (the origin counting from the monitor's top left), or
// tiled over the whole screen from its top left so the tiles run on across
// monitors without a seam. `monitors` empty means one monitor covering the
// screen, which draws what a single screen shows. `screen` must be a
// Format_RGB32 image of the screen's size; it is drawn in place, so a caller
// that keeps it pays for its memory once. Pure: no I/O.
void composeDesktop(
    const DesktopLook& look, const QImage& wallpaper, QImage& screen, const QList<QRect>& monitors = {});

// "R G B" as WIN.INI [colors] writes it; components clamped to 0..255.
// Empty when the text does not start with three numbers.
std::optional<QRgb> parseProfileColour(const QString& text);

// Eight numbers 0..255 separated by blanks; anything else ("(なし)",
// "(None)", "", a name) is no pattern.
std::optional<std::array<quint8, 8>> parsePattern(const QString& text);

// "(なし)", "(None)" and "" (blanks ignored) mean no wallpaper.
bool isNoWallpaper(const QString& path);

} // namespace platform
