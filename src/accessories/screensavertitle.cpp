// SPDX-License-Identifier: MIT
#include "screensavertitle.h"

#include "platform/dosfiles.h"
#include "platform/textcodec.h"

namespace accessories
{

namespace
{

constexpr qsizetype kNewHeaderOffset = 60;
constexpr qsizetype kStubLengthField = 24;
constexpr int kShortestNewHeaderStub = 64;
constexpr qsizetype kNameTableField = 44;

int byteAt(const QByteArray& bytes, qsizetype at) { return static_cast<unsigned char>(bytes.at(at)); }

int wordAt(const QByteArray& bytes, qsizetype at) { return byteAt(bytes, at) | (byteAt(bytes, at + 1) << 8); }

} // namespace

QByteArray newExecutableDescription(const QByteArray& head)
{
    if (head.size() < kNewHeaderOffset + 2 || head.at(0) != 'M' || head.at(1) != 'Z'
        || byteAt(head, kStubLengthField) < kShortestNewHeaderStub)
        return {};
    const qsizetype header = wordAt(head, kNewHeaderOffset);
    if (header + kNameTableField + 2 > head.size() || head.at(header) != 'N' || head.at(header + 1) != 'E')
        return {};
    const qsizetype table = wordAt(head, header + kNameTableField);
    if (table >= head.size())
        return {};
    const qsizetype length = byteAt(head, table);
    if (table + 1 + length > head.size())
        return {};
    return head.mid(table + 1, length);
}

QString ReadScreenSaverTitle(const platform::DosFiles& files, const QString& dosPath)
{
    if (!files.exists(dosPath))
        return {};
    const platform::Result<QByteArray> head = files.readHead(dosPath, kDescriptionReach);
    if (!head)
        return {};
    QByteArray description = newExecutableDescription(head.value());
    if (const qsizetype zero = description.indexOf('\0'); zero >= 0)
        description.truncate(zero);
    return platform::decodeAnsi(description);
}

} // namespace accessories
