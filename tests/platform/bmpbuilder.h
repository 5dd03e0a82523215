// SPDX-License-Identifier: MIT
#pragma once

// Writes Windows bitmap files byte by byte, so tests control every field,
// including the wrong ones.
#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport
{

// Every field is written as given, with no checks, so a test can build a file that is valid or
// deliberately malformed; bytes() lays out the 14-byte file header, the info header, then masks
// and palette, then the pixels.
struct BmpBuilder {
    // A size of 12 writes the short header with 16-bit width and height and no compression fields;
    // any other size writes the 40-byte fields, then zero-fills up to infoSize.
    int infoSize = 40; // 12, 40, 52, 56, 108, 124
    int width = 1;
    int height = 1; // negative: top-down
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // Headers larger than 40 bytes take the first three masks, zero-filled when fewer are given;
    // the masks follow the header only when it is 40 bytes and compression is 3.
    std::vector<std::uint32_t> masks; // BI_BITFIELDS: after a 40-byte header, inside larger ones
    std::vector<QRgb> palette;
    QByteArray pixels; // exactly as stored in the file
    std::optional<std::uint32_t> offBits; // default: right after the palette

    // Only the low 16 bits are kept, in little-endian order, so a height of -1 becomes ff ff in
    // the 12-byte header.
    static void put16(QByteArray& b, int v)
    {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    }
    static void put32(QByteArray& b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    }

    QByteArray bytes() const
    {
        QByteArray info;
        put32(info, std::uint32_t(infoSize));
        if (infoSize == 12) {
            put16(info, width);
            put16(info, height);
            put16(info, 1);
            put16(info, bitCount);
        } else {
            put32(info, std::uint32_t(width));
            put32(info, std::uint32_t(height));
            put16(info, 1);
            put16(info, bitCount);
            put32(info, compression);
            // The image-size field always equals the stored pixel bytes, even when a test makes
            // them wrong for the dimensions.
            put32(info, std::uint32_t(pixels.size()));
            put32(info, 2835);
            put32(info, 2835);
            put32(info, colorsUsed);
            put32(info, 0);
            if (infoSize > 40)
                for (std::size_t i = 0; i < 3; ++i)
                    put32(info, i < masks.size() ? masks[i] : 0);
            // For 56 this appends 4 zero bytes after the 52 written; for 108 and 124 it covers the
            // remaining fields.
            info.append(QByteArray(infoSize - info.size(), '\0'));
        }
        QByteArray tail;
        if (infoSize == 40 && compression == 3)
            for (std::uint32_t m : masks)
                put32(tail, m);
        // Palette entries are stored blue, green, red; every header except the 12-byte one adds a
        // fourth zero byte.
        for (QRgb c : palette) {
            tail.append(char(qBlue(c)));
            tail.append(char(qGreen(c)));
            tail.append(char(qRed(c)));
            if (infoSize != 12)
                tail.append('\0');
        }
        // With a 40-byte header and two palette entries, the pixels start at 14 + 40 + 8 = 62.
        const std::uint32_t off = offBits.value_or(std::uint32_t(14 + info.size() + tail.size()));
        QByteArray out = "BM";
        put32(out, std::uint32_t(14 + info.size() + tail.size() + pixels.size()));
        put32(out, 0);
        put32(out, off);
        out += info;
        out += tail;
        out += pixels;
        return out;
    }

    // Packs rows of values (palette indices for 1/4/8 bits, raw values for 16
    // and 32 bits, 0xRRGGBB for 24) in file order with padding to four bytes.
    static QByteArray rows(int bitCount, const std::vector<std::vector<std::uint32_t>>& values)
    {
        QByteArray out;
        for (const auto& row : values) {
            QByteArray r;
            if (bitCount < 8) {
                // The first value of a byte goes into its highest bits: in 1-bit rows, {1, 0, 1}
                // packs to 0xA0, and the row is padded to 4 bytes.
                const int perByte = 8 / bitCount;
                for (std::size_t x = 0; x < row.size(); x += perByte) {
                    int byte = 0;
                    for (int i = 0; i < perByte; ++i) {
                        const std::uint32_t v = x + i < row.size() ? row[x + i] : 0;
                        byte |= int(v) << (8 - bitCount * (i + 1));
                    }
                    r.append(char(byte));
                }
            } else {
                // Values are written low byte first, so 0xRRGGBB comes out as blue, green, red.
                for (std::uint32_t v : row)
                    for (int i = 0; i < bitCount / 8; ++i)
                        r.append(char((v >> (8 * i)) & 0xff));
            }
            while (r.size() % 4)
                r.append('\0');
            out += r;
        }
        return out;
    }

    // A 24-bit BI_RGB file of an image (bottom-up).
    static QByteArray fromImage(const QImage& image)
    {
        BmpBuilder b;
        b.width = image.width();
        b.height = image.height();
        std::vector<std::vector<std::uint32_t>> v;
        // The last image row goes first, matching the positive height that gives a bottom-up file.
        for (int y = image.height() - 1; y >= 0; --y) {
            std::vector<std::uint32_t> row;
            for (int x = 0; x < image.width(); ++x)
                row.push_back(image.pixel(x, y) & 0xffffff);
            v.push_back(row);
        }
        b.pixels = rows(24, v);
        return b.bytes();
    }
};

} // namespace testsupport
