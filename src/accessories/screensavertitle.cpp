// SPDX-License-Identifier: MIT
#include "screensavertitle.h"

#include "platform/dosfiles.h"
#include "platform/textcodec.h"

namespace accessories
{

namespace
{

// The offsets below count bytes from the start of the file's first bytes: the MZ header's
// new-header offset, its stub-length field, the least stub length that admits a new header, and
// the name-table field inside the new header.
constexpr qsizetype kNewHeaderOffset = 60;
constexpr qsizetype kStubLengthField = 24;
constexpr int kShortestNewHeaderStub = 64;
constexpr qsizetype kNameTableField = 44;

// Read as unsigned so that a byte above 127 does not spread sign bits into the assembled offset.
int byteAt(const QByteArray& bytes, qsizetype at) { return static_cast<unsigned char>(bytes.at(at)); }

// Both offsets are 32-bit fields: cutting them to 16 bits would read a
// header or table that is not the file's own.
qint64 dwordAt(const QByteArray& bytes, qsizetype at)
{
    // Little-endian: bytes 0x80 0x01 0x00 0x00 give 0x0180, that is 384.
    return qint64(byteAt(bytes, at)) | (qint64(byteAt(bytes, at + 1)) << 8) | (qint64(byteAt(bytes, at + 2)) << 16)
        | (qint64(byteAt(bytes, at + 3)) << 24);
}

} // namespace

QByteArray newExecutableDescription(const QByteArray& head)
{
    // The offset at 60 is trusted only when all four of its bytes are present and the stub-length
    // byte is at least 64.
    if (head.size() < kNewHeaderOffset + 4 || head.at(0) != 'M' || head.at(1) != 'Z'
        || byteAt(head, kStubLengthField) < kShortestNewHeaderStub)
        return {};
    const qint64 header = dwordAt(head, kNewHeaderOffset);
    // The table's offset field must also lie whole within the bytes read, behind an "NE"
    // signature.
    if (header + kNameTableField + 4 > head.size() || head.at(header) != 'N' || head.at(header + 1) != 'E')
        return {};
    const qint64 table = dwordAt(head, header + kNameTableField);
    if (table >= head.size())
        return {};
    // The table's first byte is the length of its first entry, which follows it directly.
    const qsizetype length = byteAt(head, table);
    if (table + 1 + length > head.size())
        return {};
    return head.mid(table + 1, length);
}

QString ReadScreenSaverTitle(const platform::DosFiles& files, const QString& dosPath)
{
    if (!files.exists(dosPath))
        return {};
    // At most kDescriptionReach bytes are read, so a table past that point gives an empty title.
    const platform::Result<QByteArray> head = files.readHead(dosPath, kDescriptionReach);
    if (!head)
        return {};
    QByteArray description = newExecutableDescription(head.value());
    if (const qsizetype zero = description.indexOf('\0'); zero >= 0)
        description.truncate(zero);
    return platform::decodeAnsi(description);
}

} // namespace accessories
