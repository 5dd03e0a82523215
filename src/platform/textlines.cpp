// SPDX-License-Identifier: MIT
#include "textlines.h"

#include "textcodec.h"

#include <QStringDecoder>

namespace platform
{

namespace
{

QList<QByteArray> splitBytes(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

} // namespace

QList<TextLine> splitTextLines(const QByteArray& bytes)
{
    QList<TextLine> out;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decoder.decode(bytes.mid(2));
        const QList<QByteArray> lines = splitBytes(text.toUtf8());
        for (const QByteArray& raw : lines)
            out.append({ raw, QString::fromUtf8(raw) });
        return out;
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const bool utf8 = isValidUtf8(body);
    const QList<QByteArray> lines = splitBytes(body);
    out.reserve(lines.size());
    for (const QByteArray& raw : lines)
        out.append({ raw, utf8 ? QString::fromUtf8(raw) : decodeAnsi(raw) });
    return out;
}

QByteArray joinCrLf(const QList<QByteArray>& lines)
{
    qsizetype total = 0;
    for (const QByteArray& l : lines)
        total += l.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (const QByteArray& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

} // namespace platform
