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

// As far into a file as a 16-bit executable's description can lie: the
// name table's 16-bit offset, its length byte and 255 bytes of text.
inline constexpr qint64 kDescriptionReach = 65535 + 1 + 255;

// The module description of a 16-bit executable from the first bytes of its
// file: the first entry of the non-resident name table, as stored. Empty
// for anything else (no "MZ", a header other than "NE", a 32-bit one) and
// whenever a field lies beyond the bytes given.
QByteArray newExecutableDescription(const QByteArray& head);

// The description of the screen saver file at a DOS path, cut at its first
// zero byte and decoded from the ANSI code page; empty when the file is
// missing, cannot be read (a FIFO or device is never opened) or is no 16-bit
// executable.
QString ReadScreenSaverTitle(const platform::DosFiles& files, const QString& dosPath);

} // namespace accessories
