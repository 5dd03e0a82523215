// SPDX-License-Identifier: MIT
#include "listing.h"

#include "platform/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace unlha32
{

namespace
{

// Packed size as a percentage of the original: packed 6789 of 12345 gives 54.99 and prints "
// 55.0%". An empty member has no ratio and gets six asterisks instead of a division by zero.
QByteArray ratio(uint64_t packed, uint64_t length)
{
    if (length == 0)
        return QByteArrayLiteral("******");
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f%%", static_cast<double>(packed) * 100.0 / static_cast<double>(length));
    return QByteArray(text);
}

// A stored time of 0 means none and prints as dashes. Years print as two digits: 1998 (tm_year 98)
// gives "98", 2005 (tm_year 105) gives "05".
QByteArray dateTime(int64_t timestamp)
{
    if (timestamp == 0)
        return QByteArrayLiteral("-------- --:--");
    const time_t t = static_cast<time_t>(timestamp);
    struct tm local {
    };
    // A time that localtime_r cannot convert also prints as the dashes.
    if (!localtime_r(&t, &local))
        return QByteArrayLiteral("-------- --:--");
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min);
    return QByteArray(text);
}

} // namespace

ListingWriter::ListingWriter(const QString& archive, size_t limit)
    : m_limit(limit)
{
    // Reserves at most 64 KiB plus room for the heading, so a large limit allocates nothing up
    // front.
    m_text.reserve(static_cast<qsizetype>(std::min<size_t>(limit, 64 * 1024)) + 256);
    m_text += "Listing of archive : " + platform::encodeAnsi(archive) + "\r\n";
    m_text += "  Name        Original   Packed  Ratio   Date    Time Method  CRC\r\n";
    m_text += "-------------- -------- -------- ------ -------- ----- ----- ----\r\n";
}

void ListingWriter::add(const LzhEntry& m)
{
    // Totals count each member, whether or not its lines are kept.
    ++m_count;
    m_totalLength += m.length;
    m_totalPacked += m.packed;
    // Once one member is dropped, every later one is too, so the kept lines are always a prefix in
    // archive order.
    if (m_full)
        return;
    char line[160];
    std::snprintf(line, sizeof line, "%8llu %8llu %s %s %-5.5s %04X\r\n", static_cast<unsigned long long>(m.length),
        static_cast<unsigned long long>(m.packed), ratio(m.packed, m.length).constData(),
        dateTime(m.timestamp).constData(), m.method.constData(), static_cast<unsigned>(m.crc));
    const QByteArray name = platform::encodeAnsi(m.name);
    const size_t entry = static_cast<size_t>(name.size()) + 2 + std::strlen(line);
    // The caller's buffer holds limit - 1 bytes and the zero; the totals
    // line must still fit after the last member kept.
    if (static_cast<size_t>(m_text.size()) + entry + kTotalsRoom >= m_limit) {
        m_full = true;
        return;
    }
    m_text += name + "\r\n";
    m_text += line;
}

QByteArray ListingWriter::finish()
{
    char line[160];
    std::snprintf(line, sizeof line, "-------------- %8llu %8llu %s %5lld files\r\n",
        static_cast<unsigned long long>(m_totalLength), static_cast<unsigned long long>(m_totalPacked),
        ratio(m_totalPacked, m_totalLength).constData(), m_count);
    m_text += line;
    // The text is moved out, so finish is meant for a single call.
    return std::move(m_text);
}

void copyToBuffer(const QByteArray& text, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return;
    size_t length = static_cast<size_t>(text.size());
    if (size == 1) {
        length = 0;
    } else if (length > size - 1) {
        // Cut after the last line feed that fits, never inside a line.
        const qsizetype lastFeed = text.lastIndexOf('\n', static_cast<qsizetype>(size) - 2);
        length = lastFeed < 0 ? 0 : static_cast<size_t>(lastFeed) + 1;
    }
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
}

} // namespace unlha32
