// SPDX-License-Identifier: MIT
// The size rule and the bitmap header it reads.
#include "engine/wallpaperengine.h"
#include "mainwindow/bitmapsize.h"
#include "platform/bmpbuilder.h"
#include "platform/dosfiles.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <gtest/gtest.h>

namespace
{

struct SizeCase {
    const char* name;
    int width;
    int height;
    int minWidth;
    int minHeight;
    const char* rule;
    const char* tile;
};
VMX_PRINTS_AS_NAME(SizeCase)

class SizeRule : public ::testing::TestWithParam<SizeCase>
{
};

// Each row goes through TileBySize on its own, and the rule text is passed in exactly as the table
// spells it, so letter case reaches the rule unchanged.
TEST_P(SizeRule, TilesOnlyWhatIsSmallerThanTheMinimum)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(mainwindow::TileBySize(c.width, c.height, c.minWidth, c.minHeight, QString::fromLatin1(c.rule)),
        QString::fromLatin1(c.tile));
}

// The rows mark the edges. Under AND both sides must fall short, so 100×600 against 640×480 gives
// "0". Under OR one short side is enough and gives "1". A size equal to the minimum never tiles,
// and neither does a zero minimum. A top-down height of -80 counts as short. Any rule text other
// than "AND", such as lowercase "and", acts as OR.
INSTANTIATE_TEST_SUITE_P(Table, SizeRule,
    ::testing::Values(SizeCase { "SmallUnderAnd", 100, 80, 640, 480, "AND", "1" },
        SizeCase { "SmallUnderOr", 100, 80, 640, 480, "OR", "1" },
        SizeCase { "NarrowButTallUnderAnd", 100, 600, 640, 480, "AND", "0" },
        SizeCase { "NarrowButTallUnderOr", 100, 600, 640, 480, "OR", "1" },
        SizeCase { "ExactlyTheMinimumUnderAnd", 640, 480, 640, 480, "AND", "0" },
        SizeCase { "ExactlyTheMinimumUnderOr", 640, 480, 640, 480, "OR", "0" },
        SizeCase { "NoMinimumNeverTilesUnderAnd", 1, 1, 0, 0, "AND", "0" },
        SizeCase { "NoMinimumNeverTilesUnderOr", 0, 0, 0, 0, "OR", "0" },
        SizeCase { "SignedTopDownHeight", 800, -80, 640, 480, "OR", "1" },
        SizeCase { "AnyOtherRuleIsOr", 100, 600, 640, 480, "and", "1" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBitmapSize, ReadsTheHeaderAndKeepsThePreviousSizeOnFailure)
{
    // The files are written under the temporary prefix's drive C, and DosFiles reads them back by
    // DOS paths such as C:\TOPDOWN.BMP.
    testsupport::TempPrefix prefix;
    platform::DosFiles files(prefix.world());
    testsupport::BmpBuilder topDown;
    topDown.width = 300;
    // A negative height marks a top-down bitmap, and ReadBitmapSize hands it back with its sign,
    // as the -2 checked below shows.
    topDown.height = -2;
    topDown.pixels = QByteArray(300 * 3 * 2 + 2 * 4, '\0');
    prefix.writeFile(QStringLiteral("prefix/drive_c/topdown.bmp"), topDown.bytes());
    // An RLE bitmap, and a file that is only a header: both read the same.
    QByteArray head(26, '\0');
    // The width and height sit little-endian at offsets 18 and 22 of a bitmap file. 26 bytes is
    // just enough to reach the end of the height, and the 25-byte copy loses the height's last
    // byte.
    head[18] = char(0x80);
    head[19] = char(0x02); // 640
    head[22] = char(0xe0);
    head[23] = char(0x01); // 480
    prefix.writeFile(QStringLiteral("prefix/drive_c/head.rle"), head);
    prefix.writeFile(QStringLiteral("prefix/drive_c/short.bmp"), head.left(25));

    // These start values differ from every size the files hold, so a result equal to one of them
    // would show that a read wrote nothing.
    int width = 7;
    int height = 9;
    // Upper-case and mixed-case DOS names both find the lower-case host files.
    EXPECT_EQ(mainwindow::ReadBitmapSize(files, QStringLiteral("C:\\TOPDOWN.BMP"), width, height), 0);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, -2);
    EXPECT_EQ(mainwindow::ReadBitmapSize(files, QStringLiteral("C:\\head.rle"), width, height), 0);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // A header cut one byte short, an absent file and a directory each return -1. Each leaves the
    // 640×480 from the previous read in place.
    for (const char* unreadable : { "C:\\short.bmp", "C:\\missing.bmp", "C:\\WINDOWS" }) {
        EXPECT_EQ(mainwindow::ReadBitmapSize(files, QString::fromLatin1(unreadable), width, height), -1) << unreadable;
        EXPECT_EQ(width, 640) << unreadable;
        EXPECT_EQ(height, 480) << unreadable;
    }
}

// Accepted names can hold blanks, non-ASCII letters, a leading dot or several single dots.
TEST(BareMemberName, OnlyANameInsideTheDirectory)
{
    for (const char* bare : { "sea.bmp", "my wall.bmp", "表紙.bmp", ".hidden.bmp", "a.b.bmp" })
        EXPECT_TRUE(engine::isBareMemberName(QString::fromUtf8(bare))) << bare;
    // Rejected are: an empty name, dot-only names (padded with blanks too), a double dot anywhere
    // in the name, either slash, a drive prefix and a rooted path.
    for (const char* other :
        { "", "..", ".", " . ", "..\\keep.bmp", "a..b.bmp", "sub\\a.bmp", "sub/a.bmp", "C:a.bmp", "\\a.bmp" })
        EXPECT_FALSE(engine::isBareMemberName(QString::fromUtf8(other))) << other;
}

} // namespace
