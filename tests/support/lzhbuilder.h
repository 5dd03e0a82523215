// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace testsupport
{

// An LZH archive of one -lh5- member of `size` bytes from a few hundred:
// `head` (a picture's header, say; "B" when empty), then its last byte
// again and again. Each block holds one code only, which then costs no bits
// at all, so 65535 matches of 256 bytes fill 16 MiB for the price of a
// block header. Level-0 header, correct length and CRC-16: an archiver that
// extracts it honestly writes all `size` bytes.
QByteArray lzhBomb(const QByteArray& name, quint32 size, const QByteArray& head = {});

// One member as an archive holds it: a level-0 header (the name's bytes as
// given, dated 1998-01-02 12:34:56) for `data` packed by `method` ("-lh0-",
// "-lh5-") from `size` bytes whose CRC-16 is `crc`, then the data. An
// archive is its members followed by a zero byte.
QByteArray lzhLevel0Member(
    const QByteArray& method, const QByteArray& name, quint32 size, quint16 crc, const QByteArray& data);

} // namespace testsupport
