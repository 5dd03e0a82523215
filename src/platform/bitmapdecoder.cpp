// SPDX-License-Identifier: MIT
#include "bitmapdecoder.h"

#include "atomicfile.h"
#include "imagememory.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The compression codes of the info header; parse accepts only these four.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// Opaque black, for palette slots the file does not fill.
constexpr QRgb kBlack = 0xff000000u;

// Enough of a file's start for every header with its colour masks and
// the largest palette.
constexpr qint64 kHeadBytes = 14 + 124 + 12 + 256 * 4;

// Little-endian reads with no bounds check; callers make sure the bytes are there.
std::uint16_t u16(const uchar* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32(const uchar* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Where a parsed bitmap keeps its palette and pixels; core marks the 12-byte header, whose palette
// entries take 3 bytes instead of 4.
struct Layout {
    BitmapDecoder::Header header;
    bool core = false;
    std::uint32_t masks[3] = {};
    qsizetype paletteOffset = 0;
    int paletteEntries = 0;
    int entrySize = 4;
    qsizetype pixelOffset = 0;
};

// `fileSize` is the size of the whole file when `data` holds only its start
// (the headers and the palette); -1 when data is the whole file.
Result<Layout> parse(QByteArrayView data, qint64 fileSize = -1)
{
    const auto* d = reinterpret_cast<const uchar*>(data.data());
    const qint64 size = fileSize >= 0 ? fileSize : data.size();
    // The buffer must hold the first 150 bytes, or the whole file when it is shorter: file header,
    // the largest info header and the masks that may follow a 40-byte one.
    if (data.size() < std::min<qint64>(size, 14 + 124 + 12))
        return fail(QStringLiteral("the bitmap's header was not read whole"));
    // 18 bytes are the least that still hold the info header's size at offset 14.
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
    // The 12-byte header has 16-bit unsigned sides and no compression field, so it is always
    // treated as uncompressed.
    if (infoSize == 12) {
        l.core = true;
        l.entrySize = 3;
        width = u16(d + 18);
        height = u16(d + 20);
        h.bitCount = u16(d + 24);
        h.compression = kBiRgb;
    } else {
        // Signed sides: a negative height marks rows stored top down.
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
    // Sides come from 32-bit fields, so their product fits in qint64 before the pixel limit is
    // checked.
    if (width > BitmapDecoder::kMaxSide || height > BitmapDecoder::kMaxSide
        || width * height > BitmapDecoder::kMaxPixels)
        return fail(QStringLiteral("the bitmap is too large (%1 x %2)").arg(width).arg(height));
    h.width = int(width);
    h.height = int(height);

    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(QStringLiteral("unsupported bit depth %1").arg(bpp));
    // RLE8 needs 8 bits, RLE4 needs 4, and bitfields only 16 or 32.
    const bool ok = h.compression == kBiRgb || (h.compression == kBiRle8 && bpp == 8)
        || (h.compression == kBiRle4 && bpp == 4) || (h.compression == kBiBitfields && (bpp == 16 || bpp == 32));
    if (!ok)
        return fail(QStringLiteral("unsupported compression %1 at %2 bits").arg(h.compression).arg(bpp));

    l.paletteOffset = 14 + qsizetype(infoSize);
    // The masks start at 54, right after a 40-byte header, pushing the palette to 66; in larger
    // headers they lie inside the header itself.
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
        // Without bitfields, 16 bits mean 5-5-5 and 32 bits mean 8-8-8.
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
        // 2^bpp entries, e.g. 256 at 8 bits, cut to the header's used-colour count when that is
        // smaller and not zero.
        entries = 1 << bpp;
        if (!l.core && colorsUsed != 0 && colorsUsed < std::uint32_t(entries))
            entries = colorsUsed;
    }
    // A given pixel offset bounds the palette: with the palette at 54 and pixels at 118, 8 bits
    // get only (118 - 54) / 4 = 16 entries.
    if (offBits != 0) {
        if (qsizetype(offBits) < l.paletteOffset)
            return fail(QStringLiteral("the bitmap's pixel data overlaps its header"));
        l.pixelOffset = offBits;
        // Pixels that start early leave a short palette.
        entries = std::min<qint64>(entries, (l.pixelOffset - l.paletteOffset) / l.entrySize);
    } else {
        // An offset of zero puts the pixels right after the palette.
        l.pixelOffset = l.paletteOffset + entries * l.entrySize;
    }
    if (l.pixelOffset > size)
        return fail(QStringLiteral("the bitmap is truncated before its pixel data"));
    l.paletteEntries = int(entries);

    if (h.compression == kBiRgb || h.compression == kBiBitfields) {
        // Rows pad to 4 bytes: 3 pixels at 24 bits take (72 + 31) / 32 * 4 = 12 bytes; compressed
        // data is bounds-checked while decoding instead.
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
    // A mask cut to its set span and scaled to eight bits.
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::array<uchar, 256> scale {};

    explicit Channel(std::uint32_t m)
        : mask(m)
    {
        // A zero mask leaves bits at 0, so that channel always reads 0.
        if (m == 0)
            return;
        // For 0x7c00: 10 trailing zeros and 17 leading ones give shift 10, bits 5.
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
        // Channels wider than 8 bits keep their top eight.
        return bits <= 8 ? scale[v] : uchar(v >> (bits - 8));
    }
};

// Entries are stored blue, green, red; slots past paletteEntries stay black, so any out-of-range
// index reads black.
void readPalette(const Layout& l, const uchar* d, std::array<QRgb, 256>& palette)
{
    palette.fill(kBlack);
    for (int i = 0; i < l.paletteEntries; ++i) {
        const uchar* e = d + l.paletteOffset + qsizetype(i) * l.entrySize;
        palette[i] = qRgb(e[2], e[1], e[0]);
    }
}

// Closes the descriptor when it goes out of scope, on every return path.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads exactly n bytes at offset; false when the file ends first or fails.
bool readAt(int fd, uchar* into, qsizetype n, qint64 offset)
{
    qsizetype got = 0;
    while (got < n) {
        // pread reads at the given offset without moving the file position; an interrupted call is
        // retried and an end of file fails.
        const ssize_t r = ::pread(fd, into + got, size_t(n - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

// Equal device, inode, size, modification and change times count as the same unchanged file.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Turns the pixels of one row of an uncompressed bitmap into RGB32: `count`
// pixels from column `fromX`; `row` points at the row's first byte.
class RowConverter
{
public:
    RowConverter(const Layout& l, const std::array<QRgb, 256>& palette)
        : m_bpp(l.header.bitCount)
        , m_palette(palette)
        , m_plain32(l.header.bitCount == 32 && l.masks[0] == 0xff0000 && l.masks[1] == 0xff00 && l.masks[2] == 0xff)
        , m_red(l.masks[0])
        , m_green(l.masks[1])
        , m_blue(l.masks[2])
    {
    }
    // Converts count pixels starting at column fromX of row and writes them to out.
    void operator()(const uchar* row, int fromX, int count, QRgb* out) const
    {
        switch (m_bpp) {
        case 8:
            for (int x = 0; x < count; ++x)
                out[x] = m_palette[row[fromX + x]];
            break;
        case 1:
        case 4: {
            // Packed pixels start at the high bits: at 4 bits, x = 3 reads byte 1 with shift 8 - 4
            // * 2 = 0, its low nibble.
            const int perByte = 8 / m_bpp;
            const int mask = (1 << m_bpp) - 1;
            for (int i = 0; i < count; ++i) {
                const int x = fromX + i;
                const int shift = 8 - m_bpp * (x % perByte + 1);
                out[i] = m_palette[(row[x / perByte] >> shift) & mask];
            }
            break;
        }
        case 24: {
            const uchar* s = row + qsizetype(fromX) * 3;
            for (int x = 0; x < count; ++x, s += 3)
                out[x] = 0xff000000u | (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
            break;
        }
        case 32:
            for (int x = 0; x < count; ++x) {
                const std::uint32_t p = u32(row + 4 * qsizetype(fromX + x));
                // The plain 8-8-8 layout skips the channel tables; the top byte is dropped and
                // alpha set opaque.
                out[x] = m_plain32 ? 0xff000000u | (p & 0xffffffu) : qRgb(m_red(p), m_green(p), m_blue(p));
            }
            break;
        case 16:
            for (int x = 0; x < count; ++x) {
                const std::uint32_t p = u16(row + 2 * qsizetype(fromX + x));
                out[x] = qRgb(m_red(p), m_green(p), m_blue(p));
            }
            break;
        }
    }

private:
    int m_bpp;
    const std::array<QRgb, 256>& m_palette;
    bool m_plain32;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
};
} // namespace

// Parses the whole data as a file and keeps only its header.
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

    readPalette(l, d, m_palette);

    // An image of the same size and format is reused; otherwise a new one is allocated.
    if (into.width() != h.width || into.height() != h.height || into.format() != QImage::Format_RGB32) {
        into = allocateImage(QSize(h.width, h.height), QImage::Format_RGB32);
        if (into.isNull())
            return fail(QStringLiteral("not enough memory for a %1 x %2 bitmap").arg(h.width).arg(h.height));
    }
    const qsizetype bpl = into.bytesPerLine();
    uchar* bits = into.bits();
    auto line = [&](int fileRow) {
        // Bottom-up files store the picture's last row first, so file row 0 lands on image row
        // height - 1.
        const int y = h.topDown ? fileRow : h.height - 1 - fileRow;
        return reinterpret_cast<QRgb*>(bits + y * bpl);
    };
    const int w = h.width;

    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        // Pixels that deltas skip or runs never reach keep palette entry 0.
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
            // Pairs: a count above 0 repeats value; a 0 count with value 0 ends a line, 1 ends the
            // bitmap, 2 is a delta, 3 or more is an absolute run of that many pixels.
            const int count = d[p];
            const int value = d[p + 1];
            p += 2;
            if (count > 0) {
                QRgb* out = line(int(y));
                // Runs are clipped at the width while x still advances, so a long run cannot write
                // past its row.
                const qint64 stop = std::min<qint64>(x + count, w);
                if (four) {
                    // RLE4 runs alternate high and low nibble: count 5, value 0x12 gives indices
                    // 1, 2, 1, 2, 1.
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
                // A delta moves right and down; moving past the last row ends the loop at its top.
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
                // Absolute runs pad to an even byte count: 3 pixels at 8 bits skip 4 bytes, 5 at 4
                // bits use 3 and skip 4.
                p += std::min<qsizetype>((bytes + 1) & ~qsizetype(1), size - p);
            }
        }
        return {};
    }

    // Uncompressed rows need no checks here: parse already made sure every row fits in the data.
    const qsizetype stride = ((qsizetype(w) * h.bitCount + 31) / 32) * 4;
    const RowConverter convert(l, m_palette);
    const uchar* src = d + l.pixelOffset;
    for (int r = 0; r < h.height; ++r, src += stride)
        convert(src, 0, w, line(r));
    return {};
}

// Where a picture centred on a screen starts showing, on one axis: the
// composer puts it at (screen - picture) / 2, rounded towards zero.
int firstShown(int picture, int screen) { return picture > screen ? -((screen - picture) / 2) : 0; }

// Decodes only the part of the picture a centred screen shows, reading just the rows and columns
// that land on it.
Status BitmapDecoder::decodeFileCentred(const QString& hostPath, QSize screen, QImage& into)
{
    const auto failed = [&](const QString& reason) { return fail(QStringLiteral("%1: %2").arg(hostPath, reason)); };
    // Not blocking, and looked at before reading: a pipe or device is refused.
    const FdCloser file { ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    if (file.fd < 0)
        return failed(systemError(errno));
    // Up to three tries: a short read or a file changed between the two fstat calls starts over.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat before {
        };
        if (::fstat(file.fd, &before) != 0)
            return failed(systemError(errno));
        if (!S_ISREG(before.st_mode))
            return failed(S_ISDIR(before.st_mode) ? systemError(EISDIR) : QStringLiteral("not a regular file"));
        const qint64 fileSize = before.st_size;
        // Files past the limit are refused with EFBIG before anything is read.
        if (fileSize > BitmapDecoder::kMaxFileBytes)
            return failed(systemError(EFBIG));
        // Only the headers and palette are read first, at most kHeadBytes = 1174; m_file is reused
        // across calls.
        m_file.resize(qsizetype(std::min<qint64>(fileSize, kHeadBytes)));
        if (!readAt(file.fd, reinterpret_cast<uchar*>(m_file.data()), m_file.size(), 0))
            continue; // cut short meanwhile
        Result<Layout> parsed = parse(m_file, fileSize);
        if (!parsed)
            return failed(parsed.error());
        const Layout& l = *parsed;
        const Header& h = l.header;
        const bool compressed = h.compression == kBiRle8 || h.compression == kBiRle4;
        const qint64 paletteEnd = l.paletteOffset + qint64(l.paletteEntries) * l.entrySize;
        // Each side shown is the smaller of picture and screen.
        const QSize shown(std::min(h.width, screen.width()), std::min(h.height, screen.height()));
        // RLE, a palette reaching past the bytes read, or an empty screen: the whole file is
        // decoded and then cropped.
        if (compressed || paletteEnd > m_file.size() || screen.isEmpty()) {
            // Run-length data must be decoded from its start.
            if (Status whole = decodeFile(hostPath, into); !whole)
                return whole;
            // Crops the centre: a 3000-wide picture on 1920 starts at -((1920 - 3000) / 2) = 540.
            if (into.size() != shown)
                into = into.copy(firstShown(into.width(), screen.width()), firstShown(into.height(), screen.height()),
                    shown.width(), shown.height());
            return {};
        }
        readPalette(l, reinterpret_cast<const uchar*>(m_file.constData()), m_palette);
        // A new image unless size, format match and the buffer is not shared, so writing rows
        // never touches another image's pixels.
        if (into.size() != shown || into.format() != QImage::Format_RGB32 || !into.isDetached()) {
            into = allocateImage(shown, QImage::Format_RGB32);
            if (into.isNull())
                return failed(
                    QStringLiteral("not enough memory for a %1 x %2 picture").arg(shown.width()).arg(shown.height()));
        }
        const int left = firstShown(h.width, screen.width());
        const int top = firstShown(h.height, screen.height());
        const qint64 stride = ((qint64(h.width) * h.bitCount + 31) / 32) * 4;
        // Only the bytes of the columns that show are read.
        const qint64 firstByte = qint64(left) * h.bitCount / 8;
        const qint64 endByte = (qint64(left + shown.width()) * h.bitCount + 7) / 8;
        QByteArray row(qsizetype(endByte - firstByte), Qt::Uninitialized);
        const RowConverter convert(l, m_palette);
        const int skipBits = int(qint64(left) * h.bitCount % 8);
        bool whole = true;
        // A short read stops the loop and leaves whole false, which sends the loop round to try
        // again.
        for (int y = 0; y < shown.height() && whole; ++y) {
            const int pictureRow = top + y;
            // Rows are mapped here as decode maps them, so a bottom-up file reads rows from its
            // end.
            const int fileRow = h.topDown ? pictureRow : h.height - 1 - pictureRow;
            whole = readAt(file.fd, reinterpret_cast<uchar*>(row.data()), row.size(),
                l.pixelOffset + qint64(fileRow) * stride + firstByte);
            // For 1 and 4 bits a pixel, the first column may start inside a byte.
            if (whole)
                convert(reinterpret_cast<const uchar*>(row.constData()), skipBits / std::max(h.bitCount, 1),
                    shown.width(), reinterpret_cast<QRgb*>(into.scanLine(y)));
        }
        struct stat after {
        };
        if (::fstat(file.fd, &after) != 0)
            return failed(systemError(errno));
        // Success needs every row read and the file unchanged since the first fstat.
        if (whole && sameFile(before, after))
            return {};
    }
    return failed(QStringLiteral("the file was changed while it was read"));
}

// Reads the whole file up to kMaxFileBytes, then decodes it; readHostFile's errors are returned as
// they are, decode errors get the path in front.
Status BitmapDecoder::decodeFile(const QString& hostPath, QImage& into)
{
    if (Status read = readHostFile(hostPath, m_file, kMaxFileBytes); !read)
        return read;
    if (Status s = decode(m_file, into); !s)
        return fail(QStringLiteral("%1: %2").arg(hostPath, s.error()));
    return {};
}

} // namespace platform
