// SPDX-License-Identifier: MIT
#include "crc16.h"

#include <array>

namespace unlha32
{

namespace
{

// Eight tables: the data is taken eight bytes at a step (slicing by 8),
// which keeps the check well below the cost of decoding.
using Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables t {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
        t[0][i] = static_cast<uint16_t>(value);
    }
    for (unsigned k = 1; k < 8; ++k) {
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu]);
    }
    return t;
}

constexpr Tables kTables = makeTables();

} // namespace

uint16_t crc16(uint16_t crc, const void* data, size_t length)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (length >= 8) {
        const unsigned x = crc ^ (p[0] | (unsigned(p[1]) << 8));
        crc = static_cast<uint16_t>(kTables[7][x & 0xFFu] ^ kTables[6][x >> 8] ^ kTables[5][p[2]] ^ kTables[4][p[3]]
            ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
        p += 8;
        length -= 8;
    }
    while (length-- > 0)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *p++) & 0xFFu]);
    return crc;
}

} // namespace unlha32
