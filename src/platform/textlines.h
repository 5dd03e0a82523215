// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform
{

// One line of a shared text file (profile files, user.reg): the bytes as
// they were in the file and the text they decode to.
struct TextLine {
    QByteArray raw; // without the line end
    QString text;
};

// Splits a file into lines at CR LF, LF or CR; a final line end makes no
// extra empty line. A UTF-8 byte-order mark is dropped. A UTF-16 file (with
// its byte-order mark) is decoded whole and its raw lines are UTF-8. When the
// whole file is valid UTF-8 every line is UTF-8; otherwise each line is
// decoded on its own (UTF-8 when valid, else code page 932), so one damaged
// or foreign line never garbles the others. Thread-safe, no state.
QList<TextLine> splitTextLines(const QByteArray& bytes);

// Lines joined, each ended by CR LF.
QByteArray joinCrLf(const QList<QByteArray>& lines);

} // namespace platform
