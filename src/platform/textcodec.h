// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace platform
{

// The ANSI code page of the programs' text files.
//
// Contract: text is written as UTF-8. Reading accepts UTF-8 (a leading
// byte-order mark is dropped); bytes that are not valid UTF-8 are taken as
// code page 932 (Shift_JIS with the vendor extensions), so files brought from
// a Japanese Windows system load. Bytes that are valid in neither decode to
// U+FFFD; nothing fails. Thread-safe, no state.
QString decodeAnsi(const QByteArray& bytes);
QByteArray encodeAnsi(const QString& text);

bool isValidUtf8(const QByteArray& bytes);

// Code page 932 alone, for names taken from raw archive headers.
QString decodeCp932(const QByteArray& bytes);
QByteArray encodeCp932(const QString& text);

} // namespace platform
