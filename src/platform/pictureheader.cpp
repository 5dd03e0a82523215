// SPDX-License-Identifier: MIT
#include "pictureheader.h"

#include <cstdint>

namespace platform
{

namespace
{

// 65535 is the most that a 16-bit header field can hold. PNG and TIFF store 32-bit sizes, so
// sized() rejects anything larger.
constexpr int kMaxSide = 65535;
// Limits on what a header may make us walk.
constexpr int kMaxJpegSegments = 4096;
// Bounds the entries read from one IFD to 4096 * 12 bytes.
constexpr int kMaxTiffEntries = 4096;
// Bounds how many WebP chunks are stepped over while looking for a frame chunk.
constexpr int kMaxWebpChunks = 64;

// These helpers assemble unsigned values of 16, 24 or 32 bits from bytes in the named byte order.
// le24 is used only for the WebP canvas size.
std::uint32_t be16(const uchar* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t be32(const uchar* p) { return be16(p) << 16 | be16(p + 2); }
std::uint32_t le16(const uchar* p) { return std::uint32_t(p[1]) << 8 | p[0]; }
std::uint32_t le24(const uchar* p) { return std::uint32_t(p[2]) << 16 | le16(p); }
std::uint32_t le32(const uchar* p) { return le24(p) | std::uint32_t(p[3]) << 24; }

const uchar* bytes(const QByteArray& data) { return reinterpret_cast<const uchar*>(data.constData()); }

// A zero side, or one above kMaxSide, fails, and the error message carries both numbers.
Result<QSize> sized(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return fail(QStringLiteral("the header gives an impossible size (%1 x %2)").arg(width).arg(height));
    return QSize(int(width), int(height));
}

Error cutShort() { return fail(QStringLiteral("the header is cut short")); }

// Exactly `size` bytes at `offset`, or nothing.
std::optional<QByteArray> readExactly(const ReadAt& readAt, qint64 offset, qint64 size)
{
    // A short read counts as failure too, so callers can index every byte they asked for without
    // further checks.
    if (offset < 0)
        return std::nullopt;
    std::optional<QByteArray> got = readAt(offset, size);
    if (!got || got->size() != size)
        return std::nullopt;
    return got;
}

// A TIFF structure (a file, or the block inside a JPEG's EXIF segment) read
// through `readAt` from `base` on.
class TiffReader
{
public:
    TiffReader(const ReadAt& readAt, qint64 base)
        : m_readAt(readAt)
        , m_base(base)
    {
    }

    // The first IFD's entries for `tags`, as numbers; false when the
    // structure is cut short or inconsistent.
    bool readFirstIfd(std::initializer_list<std::uint32_t> tags, std::uint32_t* values, bool* found)
    {
        // The first 8 bytes hold the byte order mark, the number 42 and the offset of the first
        // IFD.
        const std::optional<QByteArray> head = readExactly(m_readAt, m_base, 8);
        if (!head)
            return false;
        const uchar* h = bytes(*head);
        if (h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0)
            m_little = true;
        else if (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 42)
            m_little = false;
        else
            return false;
        // The IFD offset is counted from m_base. Inside EXIF, that is the TIFF header within the
        // segment, not the start of the file.
        const qint64 ifd = m_base + u32(h + 4);
        const std::optional<QByteArray> countBytes = readExactly(m_readAt, ifd, 2);
        if (!countBytes)
            return false;
        // A count of zero, or one above kMaxTiffEntries, is treated as an inconsistent structure.
        const std::uint32_t count = u16(bytes(*countBytes));
        if (count == 0 || count > kMaxTiffEntries)
            return false;
        const std::optional<QByteArray> entries = readExactly(m_readAt, ifd + 2, qint64(count) * 12);
        if (!entries)
            return false;
        // Each 12-byte entry holds a tag, a type, a value count and a value. If the same tag
        // appears twice, the later entry overwrites the earlier one.
        for (std::uint32_t i = 0; i < count; ++i) {
            const uchar* e = bytes(*entries) + i * 12;
            const std::uint32_t tag = u16(e);
            const std::uint32_t type = u16(e + 2);
            const std::uint32_t n = u32(e + 4);
            int k = 0;
            for (std::uint32_t wanted : tags) {
                if (tag == wanted && n >= 1 && (type == 3 || type == 4)) {
                    // Type 3 (SHORT) and type 4 (LONG) keep a single value inline at byte 8 of the
                    // entry. Other types are ignored.
                    values[k] = type == 3 ? u16(e + 8) : u32(e + 8);
                    found[k] = true;
                }
                ++k;
            }
        }
        return true;
    }

private:
    // m_little is set by readFirstIfd from the header before any of these helpers is used.
    std::uint32_t u16(const uchar* p) const { return m_little ? le16(p) : be16(p); }
    std::uint32_t u32(const uchar* p) const { return m_little ? le32(p) : be32(p); }

    // Only a reference is held, so the ReadAt must outlive the reader. Both callers build the
    // reader within the statement that uses it.
    const ReadAt& m_readAt;
    qint64 m_base;
    bool m_little = true;
};

Result<QSize> tiffSize(const ReadAt& readAt)
{
    std::uint32_t values[2] = { 0, 0 };
    bool found[2] = { false, false };
    // Tags 256 and 257 are the TIFF ImageWidth and ImageLength.
    if (!TiffReader(readAt, 0).readFirstIfd({ 256, 257 }, values, found))
        return cutShort();
    if (!found[0] || !found[1])
        return fail(QStringLiteral("the first IFD gives no width and height"));
    return sized(values[0], values[1]);
}

// EXIF orientation 5 to 8 turn the picture by a quarter.
bool exifTurnsQuarter(const ReadAt& readAt, qint64 segment, std::uint32_t length)
{
    // The length counts its own 2 bytes, and there must also be room for the 6-byte "Exif"
    // identifier and an 8-byte TIFF header.
    if (length < 2 + 6 + 8)
        return false;
    // `segment` is where the marker starts. The marker and the length take 4 bytes, so the
    // identifier starts at segment + 4 and the TIFF header at segment + 10.
    const std::optional<QByteArray> id = readExactly(readAt, segment + 4, 6);
    if (!id || *id != QByteArray("Exif\0\0", 6))
        return false;
    // `inside` cuts every read at the end of the segment, so a bad IFD offset shows up as a short
    // read instead of reading the picture data beyond.
    const qint64 end = segment + 2 + length;
    const ReadAt inside = [&](qint64 offset, qint64 size) -> std::optional<QByteArray> {
        if (offset >= end)
            return QByteArray();
        return readAt(offset, std::min(size, end - offset));
    };
    std::uint32_t orientation = 1;
    bool found = false;
    // 0x112 is the Orientation tag. A missing tag or a broken structure counts as no turn.
    if (!TiffReader(inside, segment + 10).readFirstIfd({ 0x112 }, &orientation, &found) || !found)
        return false;
    return orientation >= 5 && orientation <= 8;
}

Result<QSize> jpegSize(const ReadAt& readAt)
{
    // Reading starts after the 2-byte start-of-image marker.
    qint64 at = 2;
    bool quarterTurn = false;
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        // Four bytes are read even for markers that have no length, so a file that ends right
        // after such a marker counts as cut short.
        std::optional<QByteArray> marker = readExactly(readAt, at, 4);
        if (!marker)
            return cutShort();
        const uchar* m = bytes(*marker);
        if (m[0] != 0xFF)
            return fail(QStringLiteral("a JPEG segment does not start with a marker"));
        // The second byte is 0xFF, so the first one was fill. Stepping one byte makes the next
        // 0xFF the start of the marker.
        if (m[1] == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const std::uint32_t code = m[1];
        // Markers without a length.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2;
            continue;
        }
        // End of image or start of scan before any frame header means there is no size to read.
        if (code == 0xD9 || code == 0xDA)
            return fail(QStringLiteral("the JPEG has no frame header before its data"));
        // The length counts itself but not the 2 marker bytes, which is why the position advances
        // by 2 + length.
        const std::uint32_t length = be16(m + 2);
        if (length < 2)
            return fail(QStringLiteral("a JPEG segment has an impossible length"));
        // Once an APP1 segment says the picture is turned, later APP1 segments are not looked at.
        if (code == 0xE1 && !quarterTurn)
            quarterTurn = exifTurnsQuarter(readAt, at, length);
        // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            if (length < 8)
                return fail(QStringLiteral("the JPEG frame header is too short"));
            // The frame header holds a precision byte followed by height and width, each 16-bit
            // big-endian. When the picture is turned the two are swapped, so the size matches the
            // picture as it is shown.
            const std::optional<QByteArray> frame = readExactly(readAt, at + 4, 5);
            if (!frame)
                return cutShort();
            const std::uint32_t height = be16(bytes(*frame) + 1);
            const std::uint32_t width = be16(bytes(*frame) + 3);
            return quarterTurn ? sized(height, width) : sized(width, height);
        }
        at += 2 + length;
    }
    return fail(QStringLiteral("the JPEG has too many segments before its frame header"));
}

Result<QSize> pngSize(const ReadAt& readAt)
{
    // Skips the 8-byte signature, then expects IHDR with data length 13, followed by the width and
    // height as 32-bit big-endian values.
    const std::optional<QByteArray> ihdr = readExactly(readAt, 8, 16);
    if (!ihdr)
        return cutShort();
    const uchar* p = bytes(*ihdr);
    if (be32(p) != 13 || QByteArrayView(ihdr->constData() + 4, 4) != "IHDR")
        return fail(QStringLiteral("the PNG does not start with its IHDR chunk"));
    return sized(be32(p + 8), be32(p + 12));
}

Result<QSize> gifSize(const ReadAt& readAt)
{
    // After the 6-byte signature come the logical screen width and height, each 16 bits
    // little-endian.
    const std::optional<QByteArray> screen = readExactly(readAt, 6, 4);
    if (!screen)
        return cutShort();
    return sized(le16(bytes(*screen)), le16(bytes(*screen) + 2));
}

Result<QSize> webpSize(const ReadAt& readAt)
{
    // Chunks start after the 12-byte RIFF header, which holds "RIFF", the size and "WEBP".
    qint64 at = 12;
    for (int chunk = 0; chunk < kMaxWebpChunks; ++chunk) {
        const std::optional<QByteArray> head = readExactly(readAt, at, 8);
        if (!head)
            return cutShort();
        const QByteArrayView fourcc(head->constData(), 4);
        const std::uint32_t length = le32(bytes(*head) + 4);
        if (fourcc == "VP8 ") {
            const std::optional<QByteArray> frame = readExactly(readAt, at + 8, 10);
            if (!frame)
                return cutShort();
            const uchar* f = bytes(*frame);
            // A lossy frame has a 3-byte frame tag, then the start code, then width and height.
            // The top 2 bits of each hold a scale and are masked off.
            if (f[3] != 0x9D || f[4] != 0x01 || f[5] != 0x2A)
                return fail(QStringLiteral("the VP8 frame has no start code"));
            return sized(le16(f + 6) & 0x3FFF, le16(f + 8) & 0x3FFF);
        }
        if (fourcc == "VP8L") {
            const std::optional<QByteArray> frame = readExactly(readAt, at + 8, 5);
            if (!frame)
                return cutShort();
            const uchar* f = bytes(*frame);
            if (f[0] != 0x2F)
                return fail(QStringLiteral("the VP8L frame has no signature"));
            const std::uint32_t bits = le32(f + 1);
            // Width minus one and height minus one are packed as two 14-bit fields. For example,
            // bits 0x0003C0FF give a width of 256 and a height of 16.
            return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
        }
        if (fourcc == "VP8X") {
            const std::optional<QByteArray> canvas = readExactly(readAt, at + 8, 10);
            if (!canvas)
                return cutShort();
            // After 4 bytes of flags come the canvas width minus one and height minus one, each in
            // 24 bits. sized() rejects any side above 65535.
            return sized(le24(bytes(*canvas) + 4) + 1, le24(bytes(*canvas) + 7) + 1);
        }
        // Chunks are padded to an even length.
        at += 8 + qint64(length) + (length & 1);
    }
    return fail(QStringLiteral("the WebP has no frame chunk"));
}

} // namespace

// Heads shorter than a signature simply fail that signature's test, so a short or empty head gives
// Unknown.
PictureFormat pictureFormatOf(QByteArrayView head)
{
    if (head.startsWith("BM"))
        return PictureFormat::Bitmap;
    if (head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF)
        return PictureFormat::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureFormat::Png;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return PictureFormat::Gif;
    // The size is checked first because sliced(8, 4) needs at least 12 bytes.
    if (head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "WEBP")
        return PictureFormat::Webp;
    if (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4)))
        return PictureFormat::Tiff;
    return PictureFormat::Unknown;
}

Result<QSize> readPictureSize(const ReadAt& readAt)
{
    // Fewer than 12 bytes is not an error here; only a failed read is.
    const std::optional<QByteArray> head = readAt(0, 12);
    if (!head)
        return fail(QStringLiteral("the picture cannot be read"));
    switch (pictureFormatOf(*head)) {
    case PictureFormat::Jpeg:
        return jpegSize(readAt);
    case PictureFormat::Png:
        return pngSize(readAt);
    case PictureFormat::Gif:
        return gifSize(readAt);
    case PictureFormat::Webp:
        return webpSize(readAt);
    case PictureFormat::Tiff:
        return tiffSize(readAt);
    case PictureFormat::Bitmap:
    case PictureFormat::Unknown:
        break;
    }
    return fail(QStringLiteral("not a JPEG, PNG, GIF, WebP or TIFF picture"));
}

Result<QSize> readPictureSize(QByteArrayView data)
{
    // The lambda holds a view, so `data` must stay valid during the call. An offset past the end
    // gives an empty array, which readExactly treats as cut short.
    return readPictureSize([data](qint64 offset, qint64 size) -> std::optional<QByteArray> {
        if (offset < 0)
            return std::nullopt;
        if (offset >= data.size())
            return QByteArray();
        return data.sliced(offset, std::min<qint64>(size, data.size() - offset)).toByteArray();
    });
}

} // namespace platform
