// SPDX-License-Identifier: MIT
#include "lzhbuilder.h"

#include <vector>

namespace testsupport
{

namespace
{

constexpr char kFill = 'B';
constexpr int kLongestMatch = 256;
// The code of a match of length n is n + 253; the shortest match is 3.
constexpr int kMatchCodeBase = 253;
constexpr int kShortestMatch = 3;
constexpr quint32 kCodesPerBlock = 65535;

class BitWriter
{
public:
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = static_cast<unsigned char>((m_byte << 1) | ((value >> i) & 1));
            if (++m_filled == 8) {
                m_out += char(m_byte);
                m_byte = 0;
                m_filled = 0;
            }
        }
    }
    // Flushed, with zero bytes after it for a decoder that reads ahead.
    QByteArray finish()
    {
        if (m_filled > 0)
            put(0, 8 - m_filled);
        return m_out + QByteArray(4, '\0');
    }

private:
    QByteArray m_out;
    unsigned char m_byte = 0;
    int m_filled = 0;
};

// A block of `count` codes that are all `code`: each tree holds one code,
// whose length is zero bits.
void singleCodeBlock(BitWriter& bits, quint32 count, int code)
{
    bits.put(count, 16);
    bits.put(0, 5); // the code-length tree: one code,
    bits.put(0, 5); // unused
    bits.put(0, 9); // the literal and length tree: one code,
    bits.put(quint32(code), 9);
    bits.put(0, 4); // the distance tree: one code,
    bits.put(0, 4); // distance 1
}

quint16 crcStep(quint16 crc, unsigned char byte)
{
    crc ^= byte;
    for (int i = 0; i < 8; ++i)
        crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    return crc;
}

// The CRC-16 after `count` more copies of one byte: the 65536 states
// repeat, so it takes at most that many steps however large the count.
quint16 crcOfRepeated(quint16 crc, unsigned char byte, quint32 count)
{
    std::vector<qint64> seenAt(65536, -1);
    std::vector<quint16> after; // the state after each count of bytes
    for (quint32 n = 0; n < count; ++n) {
        if (seenAt[crc] >= 0) {
            const qint64 start = seenAt[crc];
            const qint64 period = qint64(n) - start;
            return after[std::size_t(start + (qint64(count) - start) % period)];
        }
        seenAt[crc] = n;
        after.push_back(crc);
        crc = crcStep(crc, byte);
    }
    return crc;
}

void put32(QByteArray& out, quint32 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += char((v >> shift) & 0xFF);
}

} // namespace

QByteArray lzhBomb(const QByteArray& name, quint32 size, const QByteArray& head)
{
    const QByteArray literals = size == 0 ? QByteArray() : head.isEmpty() ? QByteArray(1, kFill) : head.left(size);
    const auto fill = literals.isEmpty() ? kFill : literals.back();
    BitWriter bits;
    quint16 crc = 0;
    for (const char c : literals) {
        singleCodeBlock(bits, 1, static_cast<unsigned char>(c));
        crc = crcStep(crc, static_cast<unsigned char>(c));
    }
    // The rest copies the byte before it, again and again.
    const quint32 left = size - quint32(literals.size());
    for (quint32 full = left / kLongestMatch; full > 0;) {
        const quint32 count = std::min(full, kCodesPerBlock);
        singleCodeBlock(bits, count, kMatchCodeBase + kLongestMatch);
        full -= count;
    }
    const int rest = int(left % kLongestMatch);
    if (rest >= kShortestMatch)
        singleCodeBlock(bits, 1, kMatchCodeBase + rest);
    else if (rest > 0)
        singleCodeBlock(bits, quint32(rest), static_cast<unsigned char>(fill));
    crc = crcOfRepeated(crc, static_cast<unsigned char>(fill), left);
    return lzhLevel0Member("-lh5-", name, size, crc, bits.finish()) + '\0';
}

QByteArray lzhLevel0Member(
    const QByteArray& method, const QByteArray& name, quint32 size, quint16 crc, const QByteArray& data)
{
    constexpr quint32 kDosStamp = (18u << 25) | (1u << 21) | (2u << 16) | (12u << 11) | (34u << 5) | 28u;
    QByteArray body = method;
    put32(body, quint32(data.size()));
    put32(body, size);
    put32(body, kDosStamp);
    body += char(0x20); // archive attribute
    body += char(0); // header level
    body += char(name.size());
    body += name;
    body += char(crc & 0xFF);
    body += char(crc >> 8);
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    QByteArray out;
    out += char(body.size());
    out += char(sum & 0xFF);
    out += body;
    out += data;
    return out;
}

} // namespace testsupport
