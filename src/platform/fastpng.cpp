// SPDX-License-Identifier: MIT
#include "fastpng.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace platform
{

namespace
{

// Writes PNG chunks: a 4-byte big-endian length, the 4-byte type, the data, then a CRC-32 over
// type and data.
class ChunkWriter
{
public:
    explicit ChunkWriter(QIODevice& device)
        : m_device(device)
    {
    }
    // A short write counts as a failure, like an error.
    bool raw(const void* data, qint64 size) { return m_device.write(static_cast<const char*>(data), size) == size; }
    bool chunk(const char type[4], const unsigned char* data, std::uint32_t size)
    {
        unsigned char head[8];
        qToBigEndian(size, head);
        std::memcpy(head + 4, type, 4);
        // The length is left out of the CRC; only type and data are covered.
        uLong crc = crc32(0, head + 4, 4);
        if (size > 0)
            crc = crc32(crc, data, size);
        unsigned char tail[4];
        qToBigEndian(std::uint32_t(crc), tail);
        // Stops at the first failed write; a zero-length chunk such as IEND writes no data part.
        return raw(head, 8) && (size == 0 || raw(data, size)) && raw(tail, 4);
    }

private:
    QIODevice& m_device;
};

// Releases zlib's state on every return once deflateInit2 has succeeded.
struct DeflateEnd {
    z_stream* s;
    ~DeflateEnd() { deflateEnd(s); }
};

} // namespace

Status writeFastPng(const QImage& source, QIODevice& device)
{
    // A null source converts to a null image, which the next check turns into an error.
    const QImage image
        = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return fail(QStringLiteral("no picture to write"));
    const int w = image.width();
    const int h = image.height();
    ChunkWriter out(device);
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    unsigned char ihdr[13];
    qToBigEndian(std::uint32_t(w), ihdr);
    qToBigEndian(std::uint32_t(h), ihdr + 4);
    ihdr[8] = 8; // bits per channel
    ihdr[9] = 2; // RGB
    // Compression method 0, filter method 0 and no interlacing, the only combination rows written
    // as below can use.
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    if (!out.raw(signature, 8) || !out.chunk("IHDR", ihdr, 13))
        return fail(QStringLiteral("cannot write: %1").arg(device.errorString()));

    z_stream z {};
    // Level 0 makes deflate emit stored blocks; window 15 and memory level 8 are zlib's usual
    // values.
    if (deflateInit2(&z, Z_NO_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return fail(QStringLiteral("cannot start compressing"));
    DeflateEnd end { &z };
    // One filter byte plus three bytes per pixel: width 1920 gives 5761 bytes.
    std::vector<unsigned char> row(size_t(w) * 3 + 1);
    std::vector<unsigned char> buffer(256 * 1024);
    // Each filled piece of the 256 KiB buffer becomes one IDAT chunk. PNG allows the zlib stream
    // to be split over any number of IDATs, so the count does not matter.
    auto drain = [&](int flush) -> bool {
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            const int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR)
                return false;
            const auto produced = std::uint32_t(buffer.size() - z.avail_out);
            if (produced > 0 && !out.chunk("IDAT", buffer.data(), produced))
                return false;
        } while (z.avail_out == 0);
        return true;
    };
    for (int y = 0; y < h; ++y) {
        // RGB32 pixels are 0xffRRGGBB words, so qRed and the others pick the channels directly;
        // the constant alpha is dropped.
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* d = row.data();
        *d++ = 0; // filter: none, as nothing is compressed
        for (int x = 0; x < w; ++x) {
            *d++ = static_cast<unsigned char>(qRed(src[x]));
            *d++ = static_cast<unsigned char>(qGreen(src[x]));
            *d++ = static_cast<unsigned char>(qBlue(src[x]));
        }
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        if (!drain(Z_NO_FLUSH))
            return fail(QStringLiteral("cannot write: %1").arg(device.errorString()));
    }
    // Z_FINISH flushes the remaining blocks and the zlib checksum; IEND, which carries no data,
    // closes the file.
    if (!drain(Z_FINISH) || !out.chunk("IEND", nullptr, 0))
        return fail(QStringLiteral("cannot write: %1").arg(device.errorString()));
    return {};
}

} // namespace platform
