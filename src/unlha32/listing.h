// SPDX-License-Identifier: MIT
#pragma once

#include "lzharchive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace unlha32
{

// The text of the "v" command, in the ANSI code page, lines ended by CR LF:
//
//   Listing of archive : C:\PICS\WALL.LZH
//     Name        Original   Packed  Ratio   Date    Time Method  CRC
//   -------------- -------- -------- ------ -------- ----- ----- ----
//   sea.bmp
//      12345     6789  55.0% 98-01-02 12:34 -lh5- 1A2B
//   ...
//   -------------- 12345     6789  55.0%  1 files
//
// Each member takes two lines: its name alone, then a compact line of
// sizes, ratio, date and time (local), method and CRC that never begins
// like a line the programs skip. Only members (isMember) are added. The
// totals line always closes the listing and counts every member, so a
// caller learns the count from the listing itself: members are kept only
// while they leave room for it in a buffer of `limit` bytes (the rest would
// be cut there), which also keeps memory bounded.
class ListingWriter
{
public:
    ListingWriter(const QString& archive, size_t limit);
    void add(const LzhEntry& member);
    QByteArray finish();

    // Room kept for the totals line: its longest form, two 20-digit sizes,
    // the widest ratio and a 19-digit count.
    static constexpr size_t kTotalsRoom = 128;

private:
    QByteArray m_text;
    size_t m_limit;
    bool m_full = false;
    uint64_t m_totalLength = 0;
    uint64_t m_totalPacked = 0;
    long long m_count = 0;
};

// Copies text into a caller's buffer of `size` bytes with a closing zero;
// text that does not fit is cut after its last whole line. Nothing is
// written when the buffer is null or empty.
void copyToBuffer(const QByteArray& text, char* buffer, uint32_t size);

} // namespace unlha32
