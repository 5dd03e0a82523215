// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace unlha32
{

// The name a member is listed and extracted under, from the name bytes its
// header stores (path and all, as written by the archiving tool).
//
// - Text: UTF-8 when the bytes are valid UTF-8 (plain ASCII included), code
//   page 932 otherwise, as Japanese tools write. A 0x5C byte that is the
//   second byte of a double-byte character (表, ソ) is part of the name; a
//   lead byte that makes no character with the separator after it stands
//   alone (as U+FFFD), and the separator separates.
// - Only the last path component is kept: "\", "/" and 0xFF separate
//   folders, so "..\..\x", "/etc/x" and "C:\x" all become "x".
// - Characters a DOS file name cannot hold (control characters and
//   : * ? " < > |) become "_", and trailing blanks are dropped, so that the
//   listing line and the extracted file carry the same name.
// Returns "" when nothing usable is left (see isListableName).
QString memberFileName(const QByteArray& stored);

// True when the program's listing parser keeps a line holding this name:
// not empty, not "." or "..", and not beginning with "Listing", with two
// blanks and "Name" or with fourteen hyphens (compared ignoring case, so a
// name is left out rather than shifting the program's reading).
bool isListableName(const QString& name);

} // namespace unlha32
