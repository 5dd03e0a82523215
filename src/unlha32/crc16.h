// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace unlha32
{

// The CRC-16 that LZH headers store for a member's data (polynomial 0xA001,
// reflected, starting from 0). Feed the data in pieces: crc = crc16(crc, ...).
uint16_t crc16(uint16_t crc, const void* data, size_t length);

} // namespace unlha32
