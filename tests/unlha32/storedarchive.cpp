// SPDX-License-Identifier: MIT
#include "storedarchive.h"

#include "unlha32/crc16.h"

namespace unlha32test
{

namespace
{

void append32(QByteArray& out, quint32 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += char((v >> shift) & 0xFF);
}

} // namespace

QByteArray storedArchive(const QList<std::pair<QByteArray, QByteArray>>& members)
{
    constexpr quint32 kDosStamp = (18u << 25) | (1u << 21) | (2u << 16) | (12u << 11) | (34u << 5) | 28u;
    QByteArray out;
    for (const auto& [name, data] : members) {
        QByteArray body = "-lh0-";
        append32(body, quint32(data.size()));
        append32(body, quint32(data.size()));
        append32(body, kDosStamp);
        body += char(0x20); // archive attribute
        body += char(0); // header level
        body += char(name.size());
        body += name;
        const uint16_t crc = unlha32::crc16(0, data.constData(), size_t(data.size()));
        body += char(crc & 0xFF);
        body += char(crc >> 8);
        unsigned sum = 0;
        for (char c : body)
            sum += static_cast<unsigned char>(c);
        out += char(body.size());
        out += char(sum & 0xFF);
        out += body;
        out += data;
    }
    out += '\0';
    return out;
}

} // namespace unlha32test
