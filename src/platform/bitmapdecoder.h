// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace platform
{

// Reads Windows bitmaps (.BMP, .RLE) into a finished QImage.
//
// Contract:
// - Accepts the "BM" file header followed by an OS/2 core header (12 bytes),
//   BITMAPINFOHEADER (40), its 52- and 56-byte extensions, V4 (108) or V5
//   (124); 1, 4, 8, 16, 24 and 32 bits per pixel; BI_RGB, BI_BITFIELDS (16
//   and 32 bits), BI_RLE8 (8 bits) and BI_RLE4 (4 bits); rows bottom-up
//   (positive height) or top-down (negative height).
// - The result is QImage::Format_RGB32; alpha in the file is ignored, as the
//   desktop ignores it. A palette shorter than the bit depth allows (fewer
//   colours used, or the pixel data starting early) leaves the missing
//   entries black. Pixels an RLE stream skips (deltas, early line and bitmap
//   ends) are drawn in palette colour 0.
// - Truncated data, inconsistent headers and pictures larger than
//   kMaxPixels are errors; nothing is read past the end of the input and
//   nothing is allocated before the header has been checked against it.
// - decode() reuses `into` when it already has the right size and format
//   and is not shared, so a long-running caller pays for fresh memory once.
//   On error `into` is left in an unspecified but valid state.
// - The object keeps no state between calls besides scratch memory; it is
//   not thread-safe. Errors say what is wrong, without a file name (the
//   caller knows it).
class BitmapDecoder
{
public:
    static constexpr qint64 kMaxPixels = qint64(1) << 26; // 64 Mpixel: 256 MiB decoded
    static constexpr int kMaxSide = 32767;
    // Files larger than this are not bitmaps anyone means to put on a desktop.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

    struct Header {
        int width = 0;
        int height = 0; // always positive
        bool topDown = false;
        int bitCount = 0;
        std::uint32_t compression = 0;
    };

    Status decode(QByteArrayView data, QImage& into);
    Result<QImage> decode(QByteArrayView data);
    // Reads a host file into memory (in a buffer kept for the next call) and
    // decodes it. The file is read, not mapped: another program may cut it
    // short meanwhile. The picture is the whole old file or the whole new
    // one when it is written over during the read, or an error (see
    // readHostFile).
    Status decodeFile(const QString& hostPath, QImage& into);
    // What shows of the picture centred on a screen of that size: the
    // picture cut to the screen's width and height around its middle,
    // exactly the part the desktop composer would put on the screen. Of an
    // uncompressed bitmap only those rows, and in them those columns, are
    // read and decoded, straight into the picture without holding the file
    // in memory; a run-length one is decoded whole and cut. The same
    // rules for files changing meanwhile as decodeFile().
    Status decodeFileCentred(const QString& hostPath, QSize screen, QImage& into);

    // Only the header, checked as decode() checks it.
    static Result<Header> readHeader(QByteArrayView data);

private:
    std::array<QRgb, 256> m_palette {};
    QByteArray m_file;
};

} // namespace platform
