// SPDX-License-Identifier: MIT
#include "platform/desktopcomposer.h"
#include "support/qtgtest.h"

#include <gtest/gtest.h>

namespace
{

using platform::DesktopLook;
using platform::WallpaperPlacement;

constexpr QRgb kBackground = 0xff008080;
constexpr QRgb kInk = 0xff000000;

// Every pixel of the test picture is different: P(x, y).
QRgb P(int x, int y) { return qRgb(100 + x, 200 + y, 50); }

// Builds a w×h picture whose pixel (x, y) is P(x, y), so a probe's expected colour names the
// picture pixel that must land there: P(2, 1) means column 2, row 1 of the picture.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, P(x, y));
    return image;
}

// One expected colour at one screen pixel.
struct Probe {
    int x;
    int y;
    QRgb colour;
};

// One table row: the look's placement and origin, the size of the picture to generate, and whether
// the look carries a pattern.
struct ComposeCase {
    const char* name;
    WallpaperPlacement placement;
    QPoint origin;
    QSize pictureSize; // empty: no wallpaper
    // When true, the look gets the pattern set in Pixels; when false it has none.
    bool pattern;
    std::vector<Probe> probes;
};
VMX_PRINTS_AS_NAME(ComposeCase)

class Compose : public ::testing::TestWithParam<ComposeCase>
{
};

// Every case composes onto a 16×12 screen, and the probe coordinates and centring numbers in the
// table assume that size.
TEST_P(Compose, Pixels)
{
    const ComposeCase& c = GetParam();
    DesktopLook look;
    // Probes expect exactly these two colours wherever no picture pixel lands.
    look.background = kBackground;
    look.patternColour = kInk;
    look.placement = c.placement;
    look.origin = c.origin;
    // Only the first of the eight rows has ink: the PatternWithoutWallpaper probes find ink at
    // columns 0 and 7 of each 8-pixel cell, in rows 0 and 8, and background everywhere else.
    if (c.pattern)
        look.pattern = std::array<quint8, 8> { 0x81, 0, 0, 0, 0, 0, 0, 0 };
    // An empty size gives a null QImage, which is how a case asks for no wallpaper.
    const QImage wallpaper
        = c.pictureSize.isEmpty() ? QImage() : picture(c.pictureSize.width(), c.pictureSize.height());
    QImage screen(16, 12, QImage::Format_RGB32);
    screen.fill(Qt::magenta); // whatever was there before must not show
    platform::composeDesktop(look, wallpaper, screen);
    for (const Probe& p : c.probes)
        EXPECT_EQ(screen.pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    // The full scan fails at the first magenta pixel, so every placement, including the
    // background-only cases, must paint the whole screen.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            ASSERT_NE(screen.pixel(x, y), QColor(Qt::magenta).rgb()) << "untouched at " << x << "," << y;
}

const auto T = WallpaperPlacement::Tile;
const auto C = WallpaperPlacement::Centre;
const auto S = WallpaperPlacement::Stretch;

// Tiling maps (x, y) to ((x - origin.x) mod 3, (y - origin.y) mod 2); TiledOriginBoth at (0, 0)
// gives ((0 - 4) mod 3, (0 + 1) mod 2) = (2, 1). Centring puts a 3×2 picture at ((16 - 3) / 2, (12
// - 2) / 2) = (6, 5), and a non-zero origin coordinate replaces the centred one on that axis only.
// Stretching ignores the origin: (6, 6) reads column 6×3/16 ≈ 1 and row 6×2/12 = 1. A 20×14
// picture centres at (-2, -1), so (0, 0) shows P(2, 1).
INSTANTIATE_TEST_SUITE_P(Table, Compose,
    ::testing::Values(ComposeCase { "Tiled", T, {}, { 3, 2 }, false,
                          { { 0, 0, P(0, 0) }, { 3, 0, P(0, 0) }, { 4, 3, P(1, 1) }, { 15, 11, P(0, 1) } } },
        ComposeCase {
            "TiledOriginX", T, { 1, 0 }, { 3, 2 }, false, { { 1, 0, P(0, 0) }, { 0, 0, P(2, 0) }, { 0, 1, P(2, 1) } } },
        ComposeCase { "TiledOriginY", T, { 0, 1 }, { 3, 2 }, false, { { 0, 1, P(0, 0) }, { 0, 0, P(0, 1) } } },
        ComposeCase { "TiledOriginBoth", T, { 4, -1 }, { 3, 2 }, false,
            { { 4, 1, P(0, 0) }, { 0, 0, P(2, 1) }, { 15, 11, P(2, 0) } } },
        ComposeCase { "TiledOverAPattern", T, {}, { 3, 2 }, true, { { 0, 0, P(0, 0) }, { 7, 0, P(1, 0) } } },
        ComposeCase { "Centred", C, {}, { 3, 2 }, false,
            { { 6, 5, P(0, 0) }, { 8, 6, P(2, 1) }, { 5, 5, kBackground }, { 9, 5, kBackground }, { 6, 4, kBackground },
                { 6, 7, kBackground } } },
        ComposeCase { "CentredOriginX", C, { 2, 0 }, { 3, 2 }, false,
            { { 2, 5, P(0, 0) }, { 1, 5, kBackground }, { 4, 6, P(2, 1) } } },
        ComposeCase { "CentredOriginY", C, { 0, 3 }, { 3, 2 }, false, { { 6, 3, P(0, 0) }, { 6, 2, kBackground } } },
        ComposeCase { "CentredOriginBoth", C, { 4, 7 }, { 3, 2 }, false, { { 4, 7, P(0, 0) }, { 6, 8, P(2, 1) } } },
        ComposeCase { "CentredPartlyOffTheScreen", C, { 15, -1 }, { 3, 2 }, false,
            { { 15, 0, P(0, 1) }, { 14, 0, kBackground }, { 15, 1, kBackground } } },
        ComposeCase { "Stretched", S, { 5, 5 }, { 3, 2 }, false,
            { { 0, 0, P(0, 0) }, { 15, 11, P(2, 1) }, { 5, 5, P(0, 0) }, { 6, 6, P(1, 1) } } },
        ComposeCase { "PatternWithoutWallpaper", C, {}, {}, true,
            { { 0, 0, kInk }, { 1, 0, kBackground }, { 7, 0, kInk }, { 8, 0, kInk }, { 0, 1, kBackground },
                { 0, 8, kInk }, { 15, 8, kInk } } },
        ComposeCase { "PatternAroundACentredPicture", C, {}, { 3, 2 }, true,
            { { 0, 0, kInk }, { 6, 5, P(0, 0) }, { 7, 8, kInk } } },
        ComposeCase { "NoWallpaperNoPattern", C, {}, {}, false, { { 0, 0, kBackground }, { 15, 11, kBackground } } },
        ComposeCase {
            "LargerThanTheScreenCentred", C, {}, { 20, 14 }, false, { { 0, 0, P(2, 1) }, { 15, 11, P(17, 12) } } },
        ComposeCase {
            "LargerThanTheScreenTiled", T, {}, { 20, 14 }, false, { { 0, 0, P(0, 0) }, { 15, 11, P(15, 11) } } }),
    [](const auto& info) { return std::string(info.param.name); });

// Two monitors as a laptop and a smaller external one usually sit: 1920x1080
// on the left, 1280x1024 on the right with its top 56 pixels lower.
const QRect kLeft(0, 0, 1920, 1080);
// The right monitor spans x 1920..3199 and y 56..1079, so the strip above it, y 0..55, belongs to
// no monitor.
const QRect kRight(1920, 56, 1280, 1024);
// The union of both monitors: 1920 + 1280 = 3200 wide, and 1080 high because the left one is the
// taller.
const QSize kTwoScreens(3200, 1080);

// Like ComposeCase, plus the screen size and the monitor rectangles handed to composeDesktop;
// these cases use no pattern.
struct MonitorCase {
    const char* name;
    WallpaperPlacement placement;
    QPoint origin;
    QSize pictureSize;
    QSize screenSize;
    QList<QRect> monitors;
    std::vector<Probe> probes;
};
VMX_PRINTS_AS_NAME(MonitorCase)

class ComposePerMonitor : public ::testing::TestWithParam<MonitorCase>
{
};

TEST_P(ComposePerMonitor, Pixels)
{
    const MonitorCase& c = GetParam();
    DesktopLook look;
    look.background = kBackground;
    look.placement = c.placement;
    look.origin = c.origin;
    // Sized per case, since the two-monitor screen is 3200×1080 rather than the 16×12 of the first
    // table.
    QImage screen(c.screenSize, QImage::Format_RGB32);
    screen.fill(Qt::magenta);
    platform::composeDesktop(look, picture(c.pictureSize.width(), c.pictureSize.height()), screen, c.monitors);
    for (const Probe& p : c.probes)
        EXPECT_EQ(screen.pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    const QRgb untouched = QColor(Qt::magenta).rgb();
    // Only every seventh pixel in each direction is checked, which still catches any unpainted
    // area at least 7 pixels wide and high without reading all 3.4 million pixels.
    for (int y = 0; y < screen.height(); y += 7)
        for (int x = 0; x < screen.width(); x += 7)
            ASSERT_NE(screen.pixel(x, y), untouched) << "untouched at " << x << "," << y;
}

// Centring per monitor puts 100×60 at ((1920 - 100) / 2, (1080 - 60) / 2) = (910, 510) on the left
// and at (1920 + 590, 56 + 482) = (2510, 538) on the right. Stretching maps each monitor alone:
// (2560, 568) lies 640 of 1280 and 512 of 1024 into the right one, giving P(50, 30). Tiles run
// from the screen corner, so 1920 mod 100 = 20. LargerThanOneMonitor centres at (1280 - 1600) / 2
// = -160 on the right, so its left edge shows column 160. PartlyOutsideTheScreen spreads 100
// columns over 400 pixels, so x 1919 reads column 119 / 4 = 29.
INSTANTIATE_TEST_SUITE_P(Table, ComposePerMonitor,
    ::testing::Values(
        // Each monitor has the picture in its own middle; the middle of the
        // whole screen, on the seam, has none.
        MonitorCase { "CentredOnEach", C, {}, { 100, 60 }, kTwoScreens, { kLeft, kRight },
            { { 910, 510, P(0, 0) }, { 1009, 569, P(99, 59) }, { 2510, 538, P(0, 0) }, { 2609, 597, P(99, 59) },
                { 1600, 540, kBackground }, { 1919, 540, kBackground }, { 2000, 10, kBackground } } },
        MonitorCase { "OriginFromEachMonitorsCorner", C, { 10, 20 }, { 100, 60 }, kTwoScreens, { kLeft, kRight },
            { { 10, 20, P(0, 0) }, { 1930, 76, P(0, 0) }, { 9, 20, kBackground }, { 1929, 76, kBackground } } },
        MonitorCase { "StretchedOverEach", S, {}, { 100, 60 }, kTwoScreens, { kLeft, kRight },
            { { 0, 0, P(0, 0) }, { 1919, 1079, P(99, 59) }, { 1920, 56, P(0, 0) }, { 3199, 1079, P(99, 59) },
                { 2560, 568, P(50, 30) }, { 2000, 10, kBackground }, { 3199, 55, kBackground } } },
        // The tiles run on across the seam, from the screen's corner.
        MonitorCase { "TiledWithoutASeam", T, {}, { 100, 60 }, kTwoScreens, { kLeft, kRight },
            { { 1919, 56, P(19, 56) }, { 1920, 56, P(20, 56) }, { 2000, 10, P(0, 10) }, { 3199, 1079, P(99, 59) } } },
        // A picture wider than the right monitor stays within it and does not
        // spill over the left one, which shows its own.
        MonitorCase { "LargerThanOneMonitor", C, {}, { 1600, 1000 }, kTwoScreens, { kLeft, kRight },
            { { 1920, 68, P(160, 0) }, { 3199, 1067, P(1439, 999) }, { 1759, 540, P(1599, 500) },
                { 1919, 540, kBackground }, { 160, 40, P(0, 0) }, { 2500, 60, kBackground } } },
        MonitorCase { "MirroredMonitors", C, {}, { 100, 60 }, { 1920, 1080 }, { kLeft, kLeft },
            { { 910, 510, P(0, 0) }, { 909, 510, kBackground } } },
        // Nothing to draw on: a monitor of size 0 and one off the screen.
        MonitorCase { "EmptyAndOffScreenMonitorsIgnored", C, {}, { 100, 60 }, { 1920, 1080 },
            { QRect(0, 0, 0, 0), kLeft, QRect(5000, 0, 100, 100) }, { { 910, 510, P(0, 0) } } },
        MonitorCase { "NoUsableMonitorMeansTheScreen", C, {}, { 100, 60 }, { 1920, 1080 },
            { QRect(0, 0, 0, 0), QRect(-500, 0, 100, 100) }, { { 910, 510, P(0, 0) } } },
        // A monitor hanging over the screen's right edge keeps its full width
        // for stretching; only what lies on the screen is drawn.
        MonitorCase { "PartlyOutsideTheScreen", S, {}, { 100, 60 }, { 1920, 1080 }, { QRect(1800, 0, 400, 1080) },
            { { 1800, 0, P(0, 0) }, { 1919, 0, P(29, 0) }, { 1799, 0, kBackground } } }),
    [](const auto& info) { return std::string(info.param.name); });

// One monitor covering the screen draws exactly what the screen alone draws.
TEST(ComposePerMonitor, OneMonitorIsTheScreen)
{
    // Covers each placement with and without an origin, and with a small picture, one larger than
    // the 33×21 screen, and none.
    for (const WallpaperPlacement placement : { C, S, T }) {
        for (const QPoint origin : { QPoint(), QPoint(3, -2) }) {
            for (const QSize size : { QSize(5, 3), QSize(40, 30), QSize() }) {
                DesktopLook look;
                look.placement = placement;
                look.origin = origin;
                // A pattern with ink in several rows, so the tiling of the pattern is compared as
                // well.
                look.pattern = std::array<quint8, 8> { 0x81, 0x42, 0, 0, 0xff, 0, 0, 1 };
                const QImage wallpaper = size.isEmpty() ? QImage() : picture(size.width(), size.height());
                QImage alone(33, 21, QImage::Format_RGB32);
                QImage monitor(33, 21, QImage::Format_RGB32);
                platform::composeDesktop(look, wallpaper, alone);
                // Passing the screen's own rectangle as the only monitor must give the same pixels
                // as passing no monitor list.
                platform::composeDesktop(look, wallpaper, monitor, { alone.rect() });
                // The message prints the placement as an integer, the origin's x and the picture
                // width, which is enough to tell the combinations apart.
                EXPECT_EQ(alone, monitor) << int(placement) << " " << origin.x() << " " << size.width();
            }
        }
    }
}

// The "half" monitor reaches past x 1920 but still overlaps the screen, so it is kept whole, and
// the kept monitors stay in input order.
TEST(ComposePerMonitor, VisibleMonitors)
{
    using platform::DesktopMonitor;
    const QSize screen(1920, 1080);
    const DesktopMonitor left { QStringLiteral("left"), QRect(0, 0, 960, 1080) };
    const DesktopMonitor half { QStringLiteral("half"), QRect(1800, 0, 400, 1080) };
    // "zero" has no width, and "away" starts at x 1920, the first column past a 1920-wide screen,
    // so both are dropped.
    EXPECT_EQ(platform::visibleMonitors({ left, { QStringLiteral("zero"), QRect(0, 0, 0, 1080) }, half,
                                            { QStringLiteral("away"), QRect(1920, 0, 10, 10) } },
                  screen),
        (QList<DesktopMonitor> { left, half }));
    // With no monitors at all, the result is a single monitor named "screen" that covers the whole
    // screen.
    EXPECT_EQ(platform::visibleMonitors({}, screen),
        (QList<DesktopMonitor> { { QStringLiteral("screen"), QRect(QPoint(), screen) } }));
}

TEST(DesktopValues, ParseColoursPatternsAndNone)
{
    EXPECT_EQ(platform::parseProfileColour(QStringLiteral("0 128 128")), qRgb(0, 128, 128));
    // Runs of spaces are accepted, 300 is clamped to 255, and words after the third number are
    // ignored.
    EXPECT_EQ(platform::parseProfileColour(QStringLiteral(" 255  0 300 junk")), qRgb(255, 0, 255));
    // A non-number among the three values rejects the whole colour, and so does an empty string.
    EXPECT_FALSE(platform::parseProfileColour(QStringLiteral("12 x 3")));
    EXPECT_FALSE(platform::parseProfileColour(QString()));

    // A pattern is exactly eight numbers, one byte per row, kept in order.
    const auto boxes = platform::parsePattern(QStringLiteral("0 80 114 32 0 5 39 2"));
    ASSERT_TRUE(boxes);
    EXPECT_EQ((*boxes)[1], 80);
    EXPECT_EQ((*boxes)[7], 2);
    // Rejected: the none markers, an empty string, seven numbers, a value above 255, and a bare
    // name.
    for (const char* none : { "(なし)", "(None)", "", "1 2 3 4 5 6 7", "1 2 3 4 5 6 7 256", "Boxes" })
        EXPECT_FALSE(platform::parsePattern(QString::fromUtf8(none))) << none;

    // The none markers in any case, an empty string and a blank string all count as no wallpaper.
    for (const char* none : { "(なし)", "(None)", "(none)", "", "  " })
        EXPECT_TRUE(platform::isNoWallpaper(QString::fromUtf8(none))) << none;
    // A file name counts as a wallpaper, even one that starts with a none marker.
    for (const char* some : { "C:\\WINDOWS\\SEA.BMP", "(なし).bmp" })
        EXPECT_FALSE(platform::isNoWallpaper(QString::fromUtf8(some))) << some;
}

} // namespace
