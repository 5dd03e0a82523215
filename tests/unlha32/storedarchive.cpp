// SPDX-License-Identifier: MIT
#include "storedarchive.h"

#include "support/lzhbuilder.h"
#include "unlha32/crc16.h"

namespace unlha32test
{

QByteArray storedArchive(const QList<std::pair<QByteArray, QByteArray>>& members)
{
    QByteArray out;
    for (const auto& [name, data] : members) {
        // A stored member keeps its bytes as they are, so the CRC of the data is also the CRC of
        // the extracted file.
        const uint16_t crc = unlha32::crc16(0, data.constData(), size_t(data.size()));
        out += testsupport::lzhLevel0Member("-lh0-", name, quint32(data.size()), crc, data);
    }
    out += '\0';
    return out;
}

} // namespace unlha32test
