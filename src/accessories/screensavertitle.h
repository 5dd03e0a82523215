// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace platform
{
class DosFiles;
}

namespace accessories
{

// How far into a file its description is looked for. The header and name
// table offsets are 32-bit, so a table may lie anywhere in a file; screen
// savers are far smaller than this, and a description beyond it is not read.
inline constexpr qint64 kDescriptionReach = qint64(16) * 1024 * 1024;

// The module description of a 16-bit executable from the first bytes of its
// file: the first entry of the non-resident name table, as stored. Empty
// for anything else (no "MZ", a header other than "NE", a 32-bit one) and
// whenever a field lies beyond the bytes given. The new header's offset (at
// 60) and the table's offset (at 44 in that header) are read whole, as the
// 32-bit fields they are.
QByteArray newExecutableDescription(const QByteArray& head);

// The description of the screen saver file at a DOS path, cut at its first
// zero byte and decoded from the ANSI code page; empty when the file is
// missing, cannot be read (a FIFO or device is never opened) or is no 16-bit
// executable.
QString ReadScreenSaverTitle(const platform::DosFiles& files, const QString& dosPath);

} // namespace accessories
