// SPDX-License-Identifier: MIT
#include "bitmapdecoder.h"

#include "atomicfile.h"
#include "imagememory.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstring>

namespace platform
{

namespace
{

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

constexpr QRgb kBlack = 0xff000000u;

// Files larger than this are not bitmaps anyone means to put on a desktop.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

std::uint16_t u16(const uchar* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32(const uchar* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

struct Layout {
    BitmapDecoder::Header header;
    bool core = false;
    std::uint32_t masks[3] = {};
    qsizetype paletteOffset = 0;
    int paletteEntries = 0;
    int entrySize = 4;
    qsizetype pixelOffset = 0;
};

Result<Layout> parse(QByteArrayView data)
{
    const auto* d = reinterpret_cast<const uchar*>(data.data());
    const qsizetype size = data.size();
    if (size < 18 || d[0] != 'B' || d[1] != 'M')
        return fail(QStringLiteral("not a Windows bitmap"));
    const std::uint32_t offBits = u32(d + 10);
    const std::uint32_t infoSize = u32(d + 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return fail(QStringLiteral("unsupported bitmap header (%1 bytes)").arg(infoSize));
    if (size < 14 + qsizetype(infoSize))
        return fail(QStringLiteral("the bitmap is truncated in its header"));

    Layout l;
    BitmapDecoder::Header& h = l.header;
    qint64 width = 0;
    qint64 height = 0;
    std::uint32_t colorsUsed = 0;
    if (infoSize == 12) {
        l.core = true;
        l.entrySize = 3;
        width = u16(d + 18);
        height = u16(d + 20);
        h.bitCount = u16(d + 24);
        h.compression = kBiRgb;
    } else {
        width = std::int32_t(u32(d + 18));
        height = std::int32_t(u32(d + 22));
        h.bitCount = u16(d + 28);
        h.compression = u32(d + 30);
        colorsUsed = u32(d + 46);
    }
    if (height < 0) {
        h.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0)
        return fail(QStringLiteral("the bitmap has no pixels (%1 x %2)").arg(width).arg(height));
    if (width > BitmapDecoder::kMaxSide || height > BitmapDecoder::kMaxSide
        || width * height > BitmapDecoder::kMaxPixels)
        return fail(QStringLiteral("the bitmap is too large (%1 x %2)").arg(width).arg(height));
    h.width = int(width);
    h.height = int(height);

    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(QStringLiteral("unsupported bit depth %1").arg(bpp));
    const bool ok = h.compression == kBiRgb || (h.compression == kBiRle8 && bpp == 8)
        || (h.compression == kBiRle4 && bpp == 4) || (h.compression == kBiBitfields && (bpp == 16 || bpp == 32));
    if (!ok)
        return fail(QStringLiteral("unsupported compression %1 at %2 bits").arg(h.compression).arg(bpp));

    l.paletteOffset = 14 + qsizetype(infoSize);
    if (h.compression == kBiBitfields) {
        const uchar* m = d + 54;
        if (infoSize == 40) {
            if (size < 66)
                return fail(QStringLiteral("the bitmap is truncated in its colour masks"));
            l.paletteOffset = 66;
        }
        for (int i = 0; i < 3; ++i)
            l.masks[i] = u32(m + 4 * i);
    } else if (bpp == 16) {
        l.masks[0] = 0x7c00;
        l.masks[1] = 0x03e0;
        l.masks[2] = 0x001f;
    } else if (bpp == 32) {
        l.masks[0] = 0xff0000;
        l.masks[1] = 0x00ff00;
        l.masks[2] = 0x0000ff;
    }

    qint64 entries = 0;
    if (bpp <= 8) {
        entries = 1 << bpp;
        if (!l.core && colorsUsed != 0 && colorsUsed < std::uint32_t(entries))
            entries = colorsUsed;
    }
    if (offBits != 0) {
        if (qsizetype(offBits) < l.paletteOffset)
            return fail(QStringLiteral("the bitmap's pixel data overlaps its header"));
        l.pixelOffset = offBits;
        // Pixels that start early leave a short palette.
        entries = std::min<qint64>(entries, (l.pixelOffset - l.paletteOffset) / l.entrySize);
    } else {
        l.pixelOffset = l.paletteOffset + entries * l.entrySize;
    }
    if (l.pixelOffset > size)
        return fail(QStringLiteral("the bitmap is truncated before its pixel data"));
    l.paletteEntries = int(entries);

    if (h.compression == kBiRgb || h.compression == kBiBitfields) {
        const qint64 stride = ((width * bpp + 31) / 32) * 4;
        if (stride * height > size - l.pixelOffset)
            return fail(QStringLiteral("the bitmap is truncated: %1 bytes of pixel data, %2 needed")
                            .arg(size - l.pixelOffset)
                            .arg(stride * height));
    }
    return l;
}

// Maps a masked channel to eight bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::array<uchar, 256> scale {};

    explicit Channel(std::uint32_t m)
        : mask(m)
    {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        bits = 32 - std::countl_zero(m) - shift;
        if (bits <= 8) {
            const std::uint32_t max = (1u << bits) - 1;
            for (std::uint32_t v = 0; v <= max; ++v)
                scale[v] = uchar((v * 255 + max / 2) / max);
        }
    }
    uchar operator()(std::uint32_t p) const
    {
        if (bits == 0)
            return 0;
        const std::uint32_t v = (p & mask) >> shift;
        return bits <= 8 ? scale[v] : uchar(v >> (bits - 8));
    }
};

} // namespace

Result<BitmapDecoder::Header> BitmapDecoder::readHeader(QByteArrayView data)
{
    Result<Layout> l = parse(data);
    if (!l)
        return fail(l.error());
    return l->header;
}

Result<QImage> BitmapDecoder::decode(QByteArrayView data)
{
    QImage image;
    Status s = decode(data, image);
    if (!s)
        return fail(s.error());
    return image;
}

Status BitmapDecoder::decode(QByteArrayView data, QImage& into)
{
    Result<Layout> parsed = parse(data);
    if (!parsed)
        return fail(parsed.error());
    const Layout& l = *parsed;
    const Header& h = l.header;
    const auto* d = reinterpret_cast<const uchar*>(data.data());
    const qsizetype size = data.size();

    m_palette.fill(kBlack);
    for (int i = 0; i < l.paletteEntries; ++i) {
        const uchar* e = d + l.paletteOffset + qsizetype(i) * l.entrySize;
        m_palette[i] = qRgb(e[2], e[1], e[0]);
    }

    if (into.width() != h.width || into.height() != h.height || into.format() != QImage::Format_RGB32) {
        into = allocateImage(QSize(h.width, h.height), QImage::Format_RGB32);
        if (into.isNull())
            return fail(QStringLiteral("not enough memory for a %1 x %2 bitmap").arg(h.width).arg(h.height));
    }
    const qsizetype bpl = into.bytesPerLine();
    uchar* bits = into.bits();
    auto line = [&](int fileRow) {
        const int y = h.topDown ? fileRow : h.height - 1 - fileRow;
        return reinterpret_cast<QRgb*>(bits + y * bpl);
    };
    const int w = h.width;

    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        const QRgb background = m_palette[0];
        for (int y = 0; y < h.height; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * bpl), w, background);
        const bool four = h.compression == kBiRle4;
        qsizetype p = l.pixelOffset;
        qint64 x = 0;
        qint64 y = 0;
        for (;;) {
            if (y >= h.height)
                break; // everything after the last line is ignored
            if (size - p < 2)
                return fail(QStringLiteral("the bitmap's compressed data ends early"));
            const int count = d[p];
            const int value = d[p + 1];
            p += 2;
            if (count > 0) {
                QRgb* out = line(int(y));
                const qint64 stop = std::min<qint64>(x + count, w);
                if (four) {
                    const QRgb c[2] = { m_palette[value >> 4], m_palette[value & 15] };
                    for (qint64 i = x; i < stop; ++i)
                        out[i] = c[(i - x) & 1];
                } else {
                    std::fill(out + std::min<qint64>(x, w), out + stop, m_palette[value]);
                }
                x += count;
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (size - p < 2)
                    return fail(QStringLiteral("the bitmap's compressed data ends early"));
                x += d[p];
                y += d[p + 1];
                p += 2;
            } else {
                const int n = value;
                const qsizetype bytes = four ? (n + 1) / 2 : n;
                if (size - p < bytes)
                    return fail(QStringLiteral("the bitmap's compressed data ends early"));
                QRgb* out = line(int(y));
                for (int i = 0; i < n && x + i < w; ++i) {
                    const int index = four ? ((i & 1) ? d[p + i / 2] & 15 : d[p + i / 2] >> 4) : d[p + i];
                    out[x + i] = m_palette[index];
                }
                x += n;
                p += std::min<qsizetype>((bytes + 1) & ~qsizetype(1), size - p);
            }
        }
        return {};
    }

    const qsizetype stride = ((qsizetype(w) * h.bitCount + 31) / 32) * 4;
    const uchar* src = d + l.pixelOffset;
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8: {
        const int bpp = h.bitCount;
        const int perByte = 8 / bpp;
        const int mask = (1 << bpp) - 1;
        for (int r = 0; r < h.height; ++r, src += stride) {
            QRgb* out = line(r);
            if (bpp == 8) {
                for (int x = 0; x < w; ++x)
                    out[x] = m_palette[src[x]];
            } else {
                for (int x = 0; x < w; ++x) {
                    const int shift = 8 - bpp * (x % perByte + 1);
                    out[x] = m_palette[(src[x / perByte] >> shift) & mask];
                }
            }
        }
        break;
    }
    case 24:
        for (int r = 0; r < h.height; ++r, src += stride) {
            QRgb* out = line(r);
            const uchar* s = src;
            for (int x = 0; x < w; ++x, s += 3)
                out[x] = 0xff000000u | (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
        }
        break;
    case 16:
    case 32: {
        const bool plain32 = h.bitCount == 32 && l.masks[0] == 0xff0000 && l.masks[1] == 0xff00 && l.masks[2] == 0xff;
        const Channel red(l.masks[0]);
        const Channel green(l.masks[1]);
        const Channel blue(l.masks[2]);
        for (int r = 0; r < h.height; ++r, src += stride) {
            QRgb* out = line(r);
            if (plain32) {
                for (int x = 0; x < w; ++x)
                    out[x] = 0xff000000u | (u32(src + 4 * x) & 0xffffffu);
            } else if (h.bitCount == 32) {
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = u32(src + 4 * x);
                    out[x] = qRgb(red(p), green(p), blue(p));
                }
            } else {
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = u16(src + 2 * x);
                    out[x] = qRgb(red(p), green(p), blue(p));
                }
            }
        }
        break;
    }
    default:
        return fail(QStringLiteral("unsupported bit depth %1").arg(h.bitCount));
    }
    return {};
}

Status BitmapDecoder::decodeFile(const QString& hostPath, QImage& into)
{
    if (Status read = readHostFile(hostPath, m_file, kMaxFileBytes); !read)
        return read;
    if (Status s = decode(m_file, into); !s)
        return fail(QStringLiteral("%1: %2").arg(hostPath, s.error()));
    return {};
}

} // namespace platform
