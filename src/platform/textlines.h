// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace platform
{

// The lines of the shared text files (profile files, user.reg, settings
// files). Thread-safe, no state.
//
// A UTF-8 byte-order mark is dropped; what follows it is read by the rule
// below whatever it starts with. A UTF-16 file (with its byte-order mark)
// is decoded whole and its lines are UTF-8. When the whole file is valid
// UTF-8 every line is UTF-8; otherwise each line is decoded on its own
// (UTF-8 when valid, else code page 932), so one damaged or foreign line
// never garbles the others. Lines end at CR LF, LF or CR; a final line end
// makes no extra empty line.

// One line: the bytes as they were in the file and the text they decode to.
struct TextLine {
    QByteArray raw; // without the line end
    QString text;
};

QList<TextLine> splitTextLines(const QByteArray& bytes);

// The same, a line at a time, for files too large to hold every line as an
// object: the body is the file without its mark (UTF-16 turned into UTF-8),
// each line a span of it.
struct TextBody {
    QByteArray bytes;
    bool utf8 = true; // the whole body is valid UTF-8
};
TextBody textBody(const QByteArray& file);
QString decodeLine(QByteArrayView raw, bool bodyIsUtf8);

// Calls visit(begin, end) for each line of text: [begin, end) without its
// line end.
template <class Visit> void forEachLine(QByteArrayView text, Visit visit)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        visit(start, i);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        visit(start, n);
}

// Lines joined, each ended by CR LF.
QByteArray joinCrLf(const QList<QByteArray>& lines);

// A file about to be written whose first bytes would be taken for a
// byte-order mark when it is read again (it begins with the bytes of one)
// gets a UTF-8 mark in front, so that it reads back as the lines it holds
// instead of as UTF-16 or with its first character lost.
QByteArray keepLeadingMark(QByteArray file);

} // namespace platform
