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

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, P(x, y));
    return image;
}

struct Probe {
    int x;
    int y;
    QRgb colour;
};

struct ComposeCase {
    const char* name;
    WallpaperPlacement placement;
    QPoint origin;
    QSize pictureSize; // empty: no wallpaper
    bool pattern;
    std::vector<Probe> probes;
};
VMX_PRINTS_AS_NAME(ComposeCase)

class Compose : public ::testing::TestWithParam<ComposeCase>
{
};

TEST_P(Compose, Pixels)
{
    const ComposeCase& c = GetParam();
    DesktopLook look;
    look.background = kBackground;
    look.patternColour = kInk;
    look.placement = c.placement;
    look.origin = c.origin;
    if (c.pattern)
        look.pattern = std::array<quint8, 8> { 0x81, 0, 0, 0, 0, 0, 0, 0 };
    const QImage wallpaper
        = c.pictureSize.isEmpty() ? QImage() : picture(c.pictureSize.width(), c.pictureSize.height());
    QImage screen(16, 12, QImage::Format_RGB32);
    screen.fill(Qt::magenta); // whatever was there before must not show
    platform::composeDesktop(look, wallpaper, screen);
    for (const Probe& p : c.probes)
        EXPECT_EQ(screen.pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            ASSERT_NE(screen.pixel(x, y), QColor(Qt::magenta).rgb()) << "untouched at " << x << "," << y;
}

const auto T = WallpaperPlacement::Tile;
const auto C = WallpaperPlacement::Centre;
const auto S = WallpaperPlacement::Stretch;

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

TEST(DesktopValues, ParseColoursPatternsAndNone)
{
    EXPECT_EQ(platform::parseProfileColour(QStringLiteral("0 128 128")), qRgb(0, 128, 128));
    EXPECT_EQ(platform::parseProfileColour(QStringLiteral(" 255  0 300 junk")), qRgb(255, 0, 255));
    EXPECT_FALSE(platform::parseProfileColour(QStringLiteral("12 x 3")));
    EXPECT_FALSE(platform::parseProfileColour(QString()));

    const auto boxes = platform::parsePattern(QStringLiteral("0 80 114 32 0 5 39 2"));
    ASSERT_TRUE(boxes);
    EXPECT_EQ((*boxes)[1], 80);
    EXPECT_EQ((*boxes)[7], 2);
    for (const char* none : { "(なし)", "(None)", "", "1 2 3 4 5 6 7", "1 2 3 4 5 6 7 256", "Boxes" })
        EXPECT_FALSE(platform::parsePattern(QString::fromUtf8(none))) << none;

    for (const char* none : { "(なし)", "(None)", "(none)", "", "  " })
        EXPECT_TRUE(platform::isNoWallpaper(QString::fromUtf8(none))) << none;
    for (const char* some : { "C:\\WINDOWS\\SEA.BMP", "(なし).bmp" })
        EXPECT_FALSE(platform::isNoWallpaper(QString::fromUtf8(some))) << some;
}

} // namespace
