// SPDX-License-Identifier: MIT
#include "bmpbuilder.h"
#include "platform/bitmapdecoder.h"
#include "support/limitedchild.h"
#include "support/qtgtest.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace
{

using testsupport::BmpBuilder;
using Rows = std::vector<std::vector<std::uint32_t>>;

// Opaque colours in QRgb form. The decoder yields Format_RGB32, whose pixel() reports alpha 0xff,
// so expected values carry that byte.
constexpr QRgb K = 0xff000000, W = 0xffffffff, R = 0xffff0000, G = 0xff00ff00, B = 0xff0000ff, Y = 0xffffff00;
// Default palette: index 0 black, 1 red, 2 green, 3 blue.
const std::vector<QRgb> kPalette4 = { K, R, G, B };

struct DecodeCase {
    const char* name;
    std::function<QByteArray()> file;
    // Width in pixels; the height is derived as expected.size() / width, so 18 values at width 9
    // mean two rows.
    int width;
    std::vector<QRgb> expected; // top row first
};
VMX_PRINTS_AS_NAME(DecodeCase)

BmpBuilder paletted(int bpp, int width, int height, const Rows& rows, std::vector<QRgb> palette = kPalette4)
{
    // Rows are given in file order. With a positive height the last row given is the top of the
    // picture; with a negative height the first row given is.
    BmpBuilder b;
    b.bitCount = bpp;
    b.width = width;
    b.height = height;
    b.palette = std::move(palette);
    b.pixels = BmpBuilder::rows(bpp, rows);
    return b;
}

QByteArray rle(std::initializer_list<int> bytes)
{
    // Each value is cast to char, so a value above 127 still yields its low byte.
    QByteArray out;
    for (int v : bytes)
        out.append(char(v));
    return out;
}

BmpBuilder rleFile(int bpp, int width, int height, QByteArray data)
{
    BmpBuilder b;
    b.bitCount = bpp;
    // Compression 1 is RLE8 and 2 is RLE4, chosen by depth.
    b.compression = bpp == 8 ? 1 : 2;
    b.width = width;
    b.height = height;
    // Yellow at index 0 sets pixels that no command writes, which come out as entry 0, apart from
    // the black given to indices outside the palette.
    b.palette = { Y, R, G, B };
    // Declares four colours, so the palette is read as exactly four entries.
    b.colorsUsed = 4;
    b.pixels = std::move(data);
    return b;
}

class Decode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Decode, Pixels)
{
    const DecodeCase& c = GetParam();
    platform::BitmapDecoder decoder;
    platform::Result<QImage> r = decoder.decode(c.file());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const QImage& image = *r;
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), int(c.expected.size()) / c.width);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixel(x, y), c.expected[y * c.width + x]) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, Decode,
    ::testing::Values(
        // Nine pixels make the row cross a byte and need padding.
        DecodeCase { "OneBit",
            [] {
                // The first row given is the bottom, so the expected top row is the second row
                // given. The ninth pixel of each row falls into a second byte.
                return paletted(1, 9, 2, { { 1, 0, 0, 0, 0, 0, 0, 1, 1 }, { 0, 1, 0, 1, 0, 1, 0, 1, 0 } }, { K, W })
                    .bytes();
            },
            9, { K, W, K, W, K, W, K, W, K, W, K, K, K, K, K, K, W, W } },
        DecodeCase { "FourBit",
            [] {
                return paletted(4, 3, 1, { { 3, 2, 1 } }).bytes();
            },
            3, { B, G, R } },
        DecodeCase { "EightBitBottomUp",
            [] {
                // File rows {1,2} then {3,0} with a positive height, so the image's top row is
                // 3,0: blue, black.
                return paletted(8, 2, 2, { { 1, 2 }, { 3, 0 } }).bytes();
            },
            2, { B, K, R, G } },
        DecodeCase { "EightBitTopDown",
            [] {
                // The same rows with a negative height come out in file order.
                return paletted(8, 2, -2, { { 1, 2 }, { 3, 0 } }).bytes();
            },
            2, { R, G, B, K } },
        DecodeCase { "TwentyFourBitPadded",
            [] {
                BmpBuilder b;
                b.width = 3;
                b.height = 2;
                // A 24-bit row of 3 pixels is 9 bytes, padded to 12. The second row given,
                // 0x123456, 0, 0xffffff, is the top.
                b.pixels = BmpBuilder::rows(24, { { 0xff0000, 0x00ff00, 0x0000ff }, { 0x123456, 0, 0xffffff } });
                return b.bytes();
            },
            3, { 0xff123456, K, W, R, G, B } },
        DecodeCase { "SixteenBit555",
            [] {
                BmpBuilder b;
                b.bitCount = 16;
                b.width = 3;
                // 5-5-5 with no masks: 0x4210 holds 16 in each channel, and 0xff848484 matches (16
                // << 3) | (16 >> 2) = 132 = 0x84; a full 31 gives 255.
                b.pixels = BmpBuilder::rows(16, { { 0x7c00, 0x03e0, 0x4210 } });
                return b.bytes();
            },
            3, { R, G, 0xff848484 } },
        DecodeCase { "SixteenBitFields565",
            [] {
                BmpBuilder b;
                b.bitCount = 16;
                // Compression 3 reads the three masks after the header. 0x07e0 is full green, and
                // 0xffff is full in all three channels.
                b.compression = 3;
                b.masks = { 0xf800, 0x07e0, 0x001f };
                b.width = 2;
                b.pixels = BmpBuilder::rows(16, { { 0x07e0, 0xffff } });
                return b.bytes();
            },
            2, { G, W } },
        DecodeCase { "ThirtyTwoBitIgnoresAlpha",
            [] {
                BmpBuilder b;
                b.bitCount = 32;
                b.width = 2;
                // The second pixel's top byte 0x80 would be alpha, yet the result must still be
                // opaque blue.
                b.pixels = BmpBuilder::rows(32, { { 0x00ff0000, 0x800000ff } });
                return b.bytes();
            },
            2, { R, B } },
        DecodeCase { "ThirtyTwoBitFieldsInV5Header",
            [] {
                BmpBuilder b;
                b.infoSize = 124;
                b.bitCount = 32;
                b.compression = 3;
                // These masks put red in the low byte and blue in the third byte, the reverse of
                // the default, so 0xff decodes as red and 0xff0000 as blue.
                b.masks = { 0x000000ff, 0x0000ff00, 0x00ff0000 };
                b.width = 2;
                b.pixels = BmpBuilder::rows(32, { { 0x000000ff, 0x00ff0000 } });
                return b.bytes();
            },
            2, { R, B } },
        DecodeCase { "TenBitFields",
            [] {
                BmpBuilder b;
                b.infoSize = 56;
                b.bitCount = 32;
                b.compression = 3;
                // Ten-bit channels: red is full and green is 0x200 of 0x3ff. 0x200 scaled to eight
                // bits is 0x80, giving 0xffff8000.
                b.masks = { 0x3ff00000, 0x000ffc00, 0x000003ff };
                b.width = 1;
                b.pixels = BmpBuilder::rows(32, { { 0x3ff00000 | (0x200 << 10) } });
                return b.bytes();
            },
            1, { 0xffff8000 } },
        DecodeCase { "V4Header24Bit",
            [] {
                BmpBuilder b;
                // A 108-byte header with a negative height, so rows are read top first.
                b.infoSize = 108;
                b.width = 1;
                b.height = -2;
                b.pixels = BmpBuilder::rows(24, { { 0x00ff00 }, { 0xffff00 } });
                return b.bytes();
            },
            1, { G, Y } },
        DecodeCase { "Os2CoreTriplePalette",
            [] {
                BmpBuilder b = paletted(8, 3, 1, { { 2, 1, 0 } });
                // The 12-byte core header stores palette entries as three-byte triples, and at 8
                // bits it implies 256 of them, so the palette is padded to 256.
                b.infoSize = 12;
                b.palette.resize(256, W);
                return b.bytes();
            },
            3, { G, R, K } },
        DecodeCase { "ShortPaletteByColoursUsed",
            [] {
                BmpBuilder b = paletted(8, 3, 1, { { 1, 2, 200 } }, { R, G });
                // colorsUsed 2 limits the palette to red and green. Indices 2 and 200 lie outside
                // it and decode as black.
                b.colorsUsed = 2;
                return b.bytes();
            },
            3, { G, K, K } },
        DecodeCase { "ShortPaletteByPixelOffset",
            [] {
                // Four entries promised, the pixels start after two.
                BmpBuilder b = paletted(8, 3, 1, { { 0, 1, 3 } }, { R, G });
                // Index 3 falls among the two entries that were promised but never written, so it
                // comes out black rather than taking a colour from the pixel bytes.
                b.colorsUsed = 4;
                return b.bytes();
            },
            3, { R, G, K } },
        DecodeCase { "PixelsAfterAGap",
            [] {
                BmpBuilder b = paletted(8, 1, 1, { { 1 } });
                // After the 14-byte file header, the 40-byte info header and 16 bytes of palette
                // come 8 gap bytes of index 3. Reading pixels right after the palette would give
                // blue, not the red at offBits.
                b.offBits = 14 + 40 + 16 + 8;
                b.pixels.prepend(QByteArray(8, '\x03'));
                return b.bytes();
            },
            1, { R } },
        // Run, absolute run with padding, end of line, delta, early end of bitmap.
        DecodeCase { "Rle8",
            [] {
                // Pixels that no command reaches keep index 0's yellow. The fifth pixel of the
                // absolute run lies past the four-pixel row and is dropped, so the bottom row
                // reads R R G B.
                return rleFile(8, 4, 4,
                    rle({ 2, 1, 0, 3, 2, 3, 2, 0, /* row 0: R R G B G */ 0, 0, /* row 1 empty */ 0, 2, 1, 1,
                        /* to (1,2) */ 1, 3, 0, 1 }))
                    .bytes();
            },
            4, { Y, Y, Y, Y, Y, B, Y, Y, Y, Y, Y, Y, R, R, G, B } },
        DecodeCase { "Rle8TopDownRunPastTheEdge",
            [] {
                // At width 3 the run of five greens fills the top row and no more. End of line
                // then moves to the second row, where one blue is written.
                BmpBuilder b = rleFile(8, 3, -2, rle({ 5, 2, 0, 0, 1, 3, 0, 1 }));
                return b.bytes();
            },
            3, { G, G, G, B, Y, Y } },
        DecodeCase { "Rle4",
            [] {
                // Run of 3 alternating (1,2), absolute 3 pixels (3,1,2), end of line, delta right, run.
                return rleFile(4, 6, 2, rle({ 3, 0x12, 0, 3, 0x31, 0x20, 0, 0, 0, 2, 2, 0, 2, 0x33, 0, 1 })).bytes();
            },
            6, { Y, Y, B, B, Y, Y, R, G, R, B, R, G } },
        DecodeCase { "RleWithoutEndAfterLastLine",
            [] {
                // One red, end of line, one green, end of line, with no end-of-bitmap marker: a
                // stream that runs out right after the last line is accepted.
                return rleFile(8, 1, 2, rle({ 1, 1, 0, 0, 1, 2, 0, 0 })).bytes();
            },
            1, { G, R } }),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::function<QByteArray()> file;
};
VMX_PRINTS_AS_NAME(ErrorCase)

class Reject : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(Reject, WithAMessage)
{
    platform::BitmapDecoder decoder;
    const QByteArray bytes = GetParam().file();
    // Decode a copy that ends exactly where the file ends, so a read past
    // the end shows under the sanitizers.
    auto* copy = new char[bytes.size()];
    std::memcpy(copy, bytes.constData(), bytes.size());
    platform::Result<QImage> r = decoder.decode(QByteArrayView(copy, bytes.size()));
    delete[] copy;
    EXPECT_FALSE(r.ok());
    // Every rejection must come with a non-empty message.
    EXPECT_FALSE(r.error().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, Reject,
    ::testing::Values(ErrorCase { "Empty", [] { return QByteArray(); } },
        ErrorCase { "NotABitmap", [] { return QByteArray("GIF89a0123456789012345678901234567890"); } },
        ErrorCase { "HeaderCut",
            [] {
                // Keeps the 14-byte file header and only 26 of the 40 info-header bytes.
                return paletted(8, 2, 2, { { 1, 2 }, { 3, 0 } }).bytes().left(40);
            } },
        ErrorCase { "PixelsCut",
            [] {
                // Drops the last pixel byte, one short of what width, height and depth require.
                return paletted(8, 2, 2, { { 1, 2 }, { 3, 0 } }).bytes().chopped(1);
            } },
        ErrorCase { "MasksCut",
            [] {
                BmpBuilder b;
                b.bitCount = 16;
                b.compression = 3;
                // 14 + 40 = 54 bytes of headers are followed by 12 bytes of masks, so cutting at
                // 60 leaves half of the masks.
                return b.bytes().left(60);
            } },
        ErrorCase { "AbsurdlyLarge",
            [] {
                // Declares 30000 × 30000 but supplies a two-byte stream that ends at once; it must
                // be rejected although the stream itself is well formed.
                BmpBuilder b = rleFile(8, 30000, 30000, rle({ 0, 1 }));
                return b.bytes();
            } },
        ErrorCase { "HugeUncompressedFromTinyFile",
            [] {
                // 8000 × 8000 at the default depth with no pixels supplied, so the declared data
                // far exceeds the file.
                BmpBuilder b;
                b.width = 8000;
                b.height = 8000;
                return b.bytes();
            } },
        ErrorCase { "ZeroWidth",
            [] {
                BmpBuilder b;
                b.width = 0;
                return b.bytes();
            } },
        ErrorCase { "UnknownHeaderSize",
            [] {
                QByteArray b = paletted(8, 1, 1, { { 1 } }).bytes();
                // Offset 14 is the low byte of the info-header size field, and 41 matches none of
                // the sizes 12, 40, 56, 108 and 124 used above.
                b[14] = 41;
                return b;
            } },
        ErrorCase { "Rle8AtFourBits",
            [] {
                BmpBuilder b = rleFile(4, 2, 2, rle({ 0, 1 }));
                // RLE8 compression paired with 4 bits per pixel.
                b.compression = 1;
                return b.bytes();
            } },
        ErrorCase { "UnsupportedDepth",
            [] {
                BmpBuilder b;
                b.bitCount = 2;
                return b.bytes();
            } },
        ErrorCase { "PixelOffsetPastTheEnd",
            [] {
                BmpBuilder b = paletted(8, 1, 1, { { 1 } });
                // Offset 5000 lies past the end of this small file.
                b.offBits = 5000;
                return b.bytes();
            } },
        ErrorCase { "PixelOffsetInsideTheHeader",
            [] {
                BmpBuilder b = paletted(8, 1, 1, { { 1 } });
                // Offset 20 points inside the 54 bytes of headers.
                b.offBits = 20;
                return b.bytes();
            } },
        ErrorCase { "RleStreamEndsEarly",
            [] {
                // A run, an end of line, then a run count with no value byte after it.
                return rleFile(8, 4, 4, rle({ 2, 1, 0, 0, 2 })).bytes();
            } },
        ErrorCase { "RleAbsoluteRunCut",
            [] {
                // Absolute mode announces 6 pixels, but only 3 follow.
                return rleFile(8, 8, 1, rle({ 0, 6, 1, 2, 3 })).bytes();
            } },
        ErrorCase { "RleDeltaCut",
            [] {
                // A delta code with its x offset but no y offset.
                return rleFile(4, 8, 2, rle({ 0, 2, 1 })).bytes();
            } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapDecoder, ReusesTheImageAndReadsFiles)
{
    platform::BitmapDecoder decoder;
    QImage image(2, 2, QImage::Format_RGB32);
    const uchar* before = image.constBits();
    // Decoding into an image already of the right size and format must reuse its buffer, as the
    // unchanged constBits shows. The top left is blue because the second row given is the top.
    ASSERT_TRUE(decoder.decode(paletted(8, 2, 2, { { 1, 2 }, { 3, 0 } }).bytes(), image).ok());
    EXPECT_EQ(image.constBits(), before);
    EXPECT_EQ(image.pixel(0, 0), B);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(paletted(8, 1, 1, { { 2 } }).bytes());
    f.close();
    // The same image is then resized to the file's 1 × 1.
    ASSERT_TRUE(decoder.decodeFile(path, image).ok());
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixel(0, 0), G);

    platform::Status missing = decoder.decodeFile(dir.filePath(QStringLiteral("missing.bmp")), image);
    EXPECT_FALSE(missing.ok());
    // The error for a missing file must name the file.
    EXPECT_TRUE(missing.error().contains(QStringLiteral("missing.bmp")));
}

TEST(BitmapDecoder, APictureWrittenOverWhileItIsReadIsOldNewOrAnError)
{
    // Two pictures of different sizes, written over each other in place the
    // way cp does it: cut to nothing, then written piece by piece.
    auto picture = [](int w, int h, int seed) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb((x + seed) & 0xff, (y * seed) & 0xff, (x ^ y) & 0xff));
        return image;
    };
    // The two pictures differ in size and content, so a read that mixes their headers and pixels
    // cannot equal either one.
    const QImage pictures[] = { picture(1200, 900, 3), picture(1100, 800, 7) };
    const QByteArray files[] = { BmpBuilder::fromImage(pictures[0]), BmpBuilder::fromImage(pictures[1]) };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wall.bmp"));
    const QByteArray hostPath = QFile::encodeName(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(files[0]);
    }
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        // Alternates the two files, truncating and then writing 64 KiB at a time, pausing 0, 5, 10
        // or 15 ms between rewrites.
        for (int n = 1; !stop; ++n) {
            const QByteArray& bytes = files[n % 2];
            const int fd = ::open(hostPath.constData(), O_WRONLY | O_TRUNC);
            for (qsizetype at = 0; fd >= 0 && at < bytes.size(); at += 64 * 1024)
                (void)!::write(fd, bytes.constData() + at, size_t(std::min<qsizetype>(64 * 1024, bytes.size() - at)));
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (n % 4)));
        }
    });
    // Reading in a child: a reader that dies of the file being cut short
    // fails the test instead of ending it. Exit codes: 0 every read was old,
    // new or an error; 1 a read was a mixture.
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] {
            platform::BitmapDecoder decoder;
            QImage image;
            for (int i = 0; i < 150; ++i) {
                const platform::Status s = decoder.decodeFile(path, image);
                // A read counts as a failure if it succeeded with an image equal to neither
                // picture, or failed with an empty message.
                if (s.ok() ? image != pictures[0] && image != pictures[1] : s.error().isEmpty())
                    return 1;
            }
            return 0;
        },
        { .wallSeconds = 120 });
    // The writer is stopped only after runInChild has returned.
    stop = true;
    writer.join();
    EXPECT_TRUE(outcome.ok()) << "the reader " << outcome.describe().toStdString();
}

TEST(BitmapDecoder, AgreesWithQtOnAnOrdinaryPicture)
{
    // x * 7 reaches at most 252 and y * 11 at most 242, so every channel stays inside a byte while
    // varying from pixel to pixel.
    QImage source(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) & 0xff));
    platform::BitmapDecoder decoder;
    platform::Result<QImage> r = decoder.decode(BmpBuilder::fromImage(source));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(*r, source);
}

// ---- What shows of a centred picture ---------------------------------------

struct CentredCase {
    const char* name;
    int bitCount;
    bool topDown;
    bool runLength;
};
VMX_PRINTS_AS_NAME(CentredCase)

class CentredPart : public ::testing::TestWithParam<CentredCase>
{
};

// Reading only the rows and columns that show gives exactly the part of the
// whole picture the composer would put on the screen, for odd and even
// margins, pixels that start inside a byte, and screens larger on one axis.
TEST_P(CentredPart, IsTheMiddleOfTheWholePicture)
{
    const CentredCase& c = GetParam();
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    BmpBuilder b;
    b.bitCount = c.bitCount;
    b.width = kWidth;
    b.height = c.topDown ? -kHeight : kHeight;
    // Paletted depths get a full palette of 2^bitCount entries.
    if (c.bitCount <= 8)
        for (int i = 0; i < (1 << c.bitCount); ++i)
            b.palette.push_back(qRgb(i * 37 % 256, i * 91 % 256, i * 13 % 256));
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential generator makes the picture the same on every run.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    if (c.runLength) {
        b.compression = 1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                b.pixels += rle({ 1, int(next() >> 24) });
            b.pixels += rle({ 0, 0 });
        }
        b.pixels += rle({ 0, 1 });
    } else {
        Rows rows(kHeight);
        // 1u << 32 would be undefined, so 32 bits takes the full mask; 16 bits gives 0xffff.
        const std::uint32_t mask = c.bitCount == 32 ? 0xffffffffu : (1u << c.bitCount) - 1;
        for (auto& row : rows)
            for (int x = 0; x < kWidth; ++x)
                row.push_back((next() >> 3) & mask);
        b.pixels = BmpBuilder::rows(c.bitCount, rows);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(b.bytes()) > 0);
    f.close();

    platform::BitmapDecoder decoder;
    QImage whole;
    // The whole picture is decoded once and serves as the reference.
    ASSERT_TRUE(decoder.decodeFile(path, whole).ok());
    for (const QSize screen :
        { QSize(16, 9), QSize(15, 10), QSize(40, 8), QSize(7, 30), QSize(37, 23), QSize(50, 30) }) {
        QImage part;
        const platform::Status s = decoder.decodeFileCentred(path, screen, part);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        // The shown part is the picture clipped to the screen on each axis: a 40 × 8 screen shows
        // 37 × 8.
        const QSize shown(std::min(kWidth, screen.width()), std::min(kHeight, screen.height()));
        // Where the composer puts the whole picture: (screen - picture) / 2.
        const QPoint at((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 2);
        // At 16 × 9, at = (-21/2, -14/2) = (-10, -7) with truncation toward zero, so the part
        // starts at column 10, row 7. At 50 × 30, at is (6, 3) and the whole picture is expected.
        const QImage expected = whole.copy(std::max(0, -at.x()), std::max(0, -at.y()), shown.width(), shown.height());
        EXPECT_EQ(part, expected) << screen.width() << "x" << screen.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CentredPart,
    ::testing::Values(CentredCase { "OneBit", 1, false, false }, CentredCase { "FourBits", 4, false, false },
        CentredCase { "EightBits", 8, false, false }, CentredCase { "SixteenBits", 16, false, false },
        CentredCase { "TwentyFourBits", 24, false, false }, CentredCase { "TopDown", 24, true, false },
        CentredCase { "ThirtyTwoBits", 32, false, false }, CentredCase { "RunLength", 8, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
