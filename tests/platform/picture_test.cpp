// SPDX-License-Identifier: MIT
// Pictures beside Windows bitmaps: which names count, the size rule's header
// readers, and the decoder's readers, over fixtures ImageMagick makes.
#include "platform/picturedecoder.h"
#include "platform/pictureheader.h"
#include "platform/picturenames.h"
#include "support/picturefixtures.h"
#include "support/qtgtest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

using testsupport::convertPicture;

// One row: the test name, the path to classify, whether all formats are enabled, and whether the
// path should count as a picture.
struct NameCase {
    const char* name;
    const char* path;
    bool allFormats;
    bool picture;
};
VMX_PRINTS_AS_NAME(NameCase)

class PictureNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(PictureNames, TellPicturesByExtension)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(platform::isPictureName(QString::fromUtf8(c.path), c.allFormats), c.picture);
}

// Without the switch only BMP and RLE count; the extension ignores case and a trailing blank; SVG
// never counts; only the last path component matters, so a directory named PICS.JPG does not make
// its file a picture.
INSTANTIATE_TEST_SUITE_P(Table, PictureNames,
    ::testing::Values(NameCase { "bitmap_off", "C:\\PICS\\SEA.BMP", false, true },
        NameCase { "rle_trailing_blank_off", "c:\\pics\\sea.rle ", false, true },
        NameCase { "jpeg_off", "C:\\PICS\\SEA.JPG", false, false }, NameCase { "png_off", "sea.png", false, false },
        NameCase { "bitmap_on", "SEA.Bmp", true, true }, NameCase { "jpg_on", "SEA.JPG", true, true },
        NameCase { "jpeg_on", "sea.jpeg", true, true }, NameCase { "png_on", "Sea.Png", true, true },
        NameCase { "gif_on", "sea.gif", true, true }, NameCase { "webp_on", "SEA.WEBP", true, true },
        NameCase { "tif_on", "sea.tif", true, true }, NameCase { "tiff_on", "sea.TIFF ", true, true },
        NameCase { "svg_on", "sea.svg", true, false }, NameCase { "no_extension_on", "C:\\PICS\\JPG", true, false },
        NameCase { "directory_named_like_a_picture", "C:\\PICS.JPG\\SEA", true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureNames, PatternsListTheSameExtensions)
{
    // Without all formats the pattern is exactly BMP then RLE; with them it starts with the same
    // two.
    EXPECT_EQ(platform::picturePattern(false), QStringLiteral("*.BMP;*.RLE"));
    const QStringList all = platform::picturePattern(true).split(u';');
    EXPECT_EQ(all.mid(0, 2), (QStringList { u"*.BMP"_qs, u"*.RLE"_qs }));
    // Each wildcard turned into a name such as X.PNG must pass isPictureName, which keeps the
    // pattern and the name check in agreement.
    for (const QString& wildcard : all)
        EXPECT_TRUE(platform::isPictureName(u"X"_qs + wildcard.mid(1), true)) << wildcard.toStdString();
}

// One small picture in each format and header kind the readers tell apart.
struct Fixture {
    const char* name;
    // Arguments passed to convert ahead of the output name, whose extension selects the format it
    // writes.
    QStringList arguments;
    const char* output;
    platform::PictureFormat format;
};
VMX_PRINTS_AS_NAME(Fixture)

const QStringList kSolid = { u"-size"_qs, u"16x8"_qs, u"xc:rgb(200,40,60)"_qs };

// The rows cover the header kinds the readers tell apart: baseline and progressive JPEG, the three
// WebP chunk kinds named in the rows, and TIFF in both byte orders, all 16 by 8 in one solid
// colour.
std::vector<Fixture> fixtures()
{
    using F = platform::PictureFormat;
    return {
        { "jpeg", kSolid + QStringList { u"-quality"_qs, u"95"_qs }, "a.jpg", F::Jpeg },
        { "progressive_jpeg", kSolid + QStringList { u"-interlace"_qs, u"JPEG"_qs }, "a.jpg", F::Jpeg },
        { "png", kSolid, "a.png", F::Png },
        { "gif", kSolid, "a.gif", F::Gif },
        { "webp_vp8", kSolid + QStringList { u"-define"_qs, u"webp:lossless=false"_qs, u"-quality"_qs, u"95"_qs },
            "a.webp", F::Webp },
        { "webp_vp8l", kSolid + QStringList { u"-define"_qs, u"webp:lossless=true"_qs }, "a.webp", F::Webp },
        { "webp_vp8x", kSolid + QStringList { u"-alpha"_qs, u"on"_qs, u"-define"_qs, u"webp:lossless=true"_qs },
            "a.webp", F::Webp },
        { "tiff_little_endian", kSolid + QStringList { u"-define"_qs, u"tiff:endian=lsb"_qs }, "a.tif", F::Tiff },
        { "tiff_big_endian", kSolid + QStringList { u"-define"_qs, u"tiff:endian=msb"_qs }, "a.tif", F::Tiff },
    };
}

class Pictures : public ::testing::TestWithParam<Fixture>
{
protected:
    void SetUp() override
    {
        if (!testsupport::haveConvert())
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        // The bytes feed the header tests directly; the copy written to path feeds the decoder
        // tests, which read files.
        bytes = convertPicture(GetParam().arguments, QString::fromLatin1(GetParam().output));
        ASSERT_FALSE(bytes.isEmpty());
        path = dir.filePath(QString::fromLatin1(GetParam().output));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
    QByteArray bytes;
    QString path;
};

TEST_P(Pictures, HeaderGivesTheSizeAndCutHeadersAreRefused)
{
    // The format is told from the content bytes, not from the file extension.
    EXPECT_EQ(platform::pictureFormatOf(bytes), GetParam().format);
    const platform::Result<QSize> size = platform::readPictureSize(bytes);
    ASSERT_TRUE(size.ok()) << size.error().toStdString();
    EXPECT_EQ(*size, QSize(16, 8));
    // Cut inside the header: no size, never a made-up one.
    for (qsizetype cut : { 4, 9 })
        EXPECT_FALSE(platform::readPictureSize(bytes.left(cut)).ok()) << cut;
}

TEST_P(Pictures, DecodeToTheirPixelsOnlyWithAllFormats)
{
    platform::PictureDecoder decoder;
    QImage picture;
    // A new decoder has all formats off, so every format here is refused until
    // setAllFormats(true).
    EXPECT_FALSE(decoder.decodeFile(path, picture).ok()) << "read without the switch";
    decoder.setAllFormats(true);
    const platform::Status decoded = decoder.decodeFile(path, picture);
    ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
    EXPECT_EQ(picture.size(), QSize(16, 8));
    // Decoding always yields RGB32, so any alpha has been flattened by this point.
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    const QRgb centre = picture.pixel(8, 4);
    // Lossy JPEG and lossy WebP may shift the colour a little, so eight levels are allowed; the
    // lossless formats must match exactly.
    const int tolerance
        = GetParam().format == platform::PictureFormat::Jpeg || QByteArray(GetParam().name) == "webp_vp8" ? 8 : 0;
    EXPECT_NEAR(qRed(centre), 200, tolerance);
    EXPECT_NEAR(qGreen(centre), 40, tolerance);
    EXPECT_NEAR(qBlue(centre), 60, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Pictures, ::testing::ValuesIn(fixtures()), [](const auto& info) { return std::string(info.param.name); });

// Builds the PNG signature and IHDR chunk header, writes width and height big-endian at offsets 16
// and 20, then appends five zero bytes for the rest of IHDR: 29 bytes and no CRC. The explicit
// length 16 keeps the embedded zero bytes.
QByteArray pngWithSize(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    png.append(QByteArray(8, '\0'));
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    return png + QByteArray(5, '\0');
}

TEST(PictureHeaders, LyingHeadersAreRefused)
{
    EXPECT_TRUE(platform::readPictureSize(pngWithSize(640, 480)).ok());
    // A zero width is refused even though the header is otherwise well formed.
    EXPECT_FALSE(platform::readPictureSize(pngWithSize(0, 480)).ok());
    // 0x80000000 does not fit the int that QSize holds, so the reader must refuse it rather than
    // wrap it.
    EXPECT_FALSE(platform::readPictureSize(pngWithSize(640, 0x80000000u)).ok());
    // A JPEG segment whose length runs past the file.
    EXPECT_FALSE(platform::readPictureSize(QByteArray("\xFF\xD8\xFF\xE0\xFF\xF0JFIF", 10)).ok());
    // A TIFF whose first IFD lies beyond its end.
    EXPECT_FALSE(platform::readPictureSize(QByteArray("II*\0\xFF\xFF\0\0", 8)).ok());
    // A bitmap is not read here; the bitmap rule reads it.
    EXPECT_FALSE(platform::readPictureSize(QByteArray("BM", 2)).ok());
}

// Every test here decodes with all formats enabled.
class PictureDecoding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!testsupport::haveConvert())
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        decoder.setAllFormats(true);
    }
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value; on failure the path is still returned and the decode then fails.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    platform::PictureDecoder decoder;
    QImage picture;
};

TEST_F(PictureDecoding, ExifOrientationTurnsTheJpegAndItsSize)
{
    // Stored 8 x 16, red on the left; orientation 6 turns it a quarter
    // clockwise for showing: 16 x 8, red on top.
    const QByteArray stored = convertPicture({ u"-size"_qs, u"16x4"_qs, u"xc:red"_qs, u"-size"_qs, u"16x4"_qs,
                                                 u"xc:blue"_qs, u"-append"_qs, u"-rotate"_qs, u"-90"_qs },
        u"a.jpg"_qs);
    ASSERT_FALSE(stored.isEmpty());
    // Without an orientation tag the header gives the stored size, 8 by 16.
    ASSERT_EQ(*platform::readPictureSize(stored), QSize(8, 16));
    const QByteArray turned = testsupport::withExifOrientation(stored, 6);
    // With orientation 6 the reported size swaps to match the turned picture.
    EXPECT_EQ(*platform::readPictureSize(turned), QSize(16, 8));
    ASSERT_TRUE(decoder.decodeFile(write(u"turned.jpg"_qs, turned), picture).ok());
    ASSERT_EQ(picture.size(), QSize(16, 8));
    // Rows 1 and 6 of 8 fall in the top and bottom halves, so red must end up on top and blue
    // below.
    EXPECT_GT(qRed(picture.pixel(8, 1)), 200);
    EXPECT_GT(qBlue(picture.pixel(8, 6)), 200);
}

TEST_F(PictureDecoding, TransparencyShowsTheBackground)
{
    // The PNG32: prefix makes convert write RGBA, so the half alpha survives into the file.
    const QString path = write(
        u"half.png"_qs, convertPicture({ u"-size"_qs, u"4x4"_qs, u"xc:rgba(255,0,0,0.5)"_qs }, u"PNG32:a.png"_qs));
    // Half-transparent red over a blue background mixes to about 128 red and 127 blue, with green
    // staying at 0.
    decoder.setBackground(qRgb(0, 0, 255));
    ASSERT_TRUE(decoder.decodeFile(path, picture).ok());
    const QRgb mixed = picture.pixel(1, 1);
    EXPECT_NEAR(qRed(mixed), 128, 2);
    EXPECT_EQ(qGreen(mixed), 0);
    EXPECT_NEAR(qBlue(mixed), 127, 2);
}

TEST_F(PictureDecoding, AnAnimationShowsItsFirstFrame)
{
    const QString path = write(u"two.gif"_qs,
        convertPicture({ u"-delay"_qs, u"50"_qs, u"-size"_qs, u"6x6"_qs, u"xc:red"_qs, u"xc:blue"_qs }, u"a.gif"_qs));
    ASSERT_TRUE(decoder.decodeFile(path, picture).ok());
    // The first frame is red; the blue second frame must not show through.
    EXPECT_EQ(picture.pixel(3, 3), qRgb(255, 0, 0));
}

TEST_F(PictureDecoding, DamagedAndUnknownPicturesAreErrors)
{
    QByteArray jpeg = convertPicture(kSolid, u"a.jpg"_qs);
    ASSERT_GT(jpeg.size(), 200);
    // The frame header and tables overwritten.
    for (qsizetype i = 20; i < jpeg.size() - 2; ++i)
        jpeg[i] = char(0x5A);
    EXPECT_FALSE(decoder.decodeFile(write(u"bad.jpg"_qs, jpeg), picture).ok());
    // A PNG cut to 40 bytes ends before its pixel data is complete.
    EXPECT_FALSE(decoder.decodeFile(write(u"cut.png"_qs, convertPicture(kSolid, u"a.png"_qs).left(40)), picture).ok());
    // SVG is refused even with all formats on, matching isPictureName.
    EXPECT_FALSE(decoder.decodeFile(write(u"a.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg'/>"), picture).ok());
    // A missing file is an error, not an empty picture.
    EXPECT_FALSE(decoder.decodeFile(dir.filePath(u"missing.png"_qs), picture).ok());
}

TEST_F(PictureDecoding, BigPicturesDecodeOnlyWhatTheDesktopShows)
{
    const QStringList big = { u"-size"_qs, u"400x300"_qs, u"gradient:red-blue"_qs };
    const QString jpeg = write(u"big.jpg"_qs, convertPicture(big, u"a.jpg"_qs));
    const QString png = write(u"big.png"_qs, convertPicture(big, u"a.png"_qs));
    // Stretched: a JPEG comes at the target's size straight away.
    ASSERT_TRUE(decoder.decodeFileStretched(jpeg, QSize(100, 75), picture).ok());
    EXPECT_EQ(picture.size(), QSize(100, 75));
    ASSERT_TRUE(decoder.decodeFileStretched(png, QSize(100, 75), picture).ok());
    EXPECT_EQ(picture.size(), QSize(400, 300));
    // Centred: the middle, as the desktop shows it.
    QImage whole;
    ASSERT_TRUE(decoder.decodeFile(png, whole).ok());
    for (const QString& path : { jpeg, png }) {
        // For a 100 by 500 target the width is cut to its middle 100 of 400 columns, starting at
        // 150, and all 300 rows are kept because the target is taller; picture x 50 therefore
        // matches whole x 200.
        ASSERT_TRUE(decoder.decodeFileCentred(path, QSize(100, 500), picture).ok());
        ASSERT_EQ(picture.size(), QSize(100, 300));
        // Compared against a full PNG decode, with 8 levels of slack for the JPEG's loss.
        EXPECT_NEAR(qBlue(picture.pixel(50, 150)), qBlue(whole.pixel(200, 150)), 8);
        EXPECT_NEAR(qRed(picture.pixel(50, 10)), qRed(whole.pixel(200, 10)), 8);
    }
}

} // namespace
