// SPDX-License-Identifier: MIT
#include "textlines.h"

#include "textcodec.h"

#include <QStringDecoder>

namespace platform
{

namespace
{

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// True for the UTF-8 mark and for either UTF-16 mark, the prefixes that textBody strips or decodes
// when the file is read back.
bool startsWithMark(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Mark) || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

TextBody textBody(const QByteArray& file)
{
    // A UTF-16 body is decoded whole and re-encoded as UTF-8, so its flag is always true.
    if (file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(file.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return { QString(decoder.decode(QByteArrayView(file).sliced(2))).toUtf8(), true };
    }
    TextBody body { file.startsWith(kUtf8Mark) ? file.mid(3) : file, true };
    // One check over the whole body; when it passes, decodeLine trusts every line without testing
    // it again.
    body.utf8 = isValidUtf8(body.bytes);
    return body;
}

QString decodeLine(QByteArrayView raw, bool bodyIsUtf8)
{
    if (bodyIsUtf8)
        return QString::fromUtf8(raw);
    // A body that failed the check has each line tested on its own, so only a bad line falls back
    // to code page 932.
    return decodeAnsi(raw.toByteArray());
}

QList<TextLine> splitTextLines(const QByteArray& bytes)
{
    const TextBody body = textBody(bytes);
    QList<TextLine> out;
    forEachLine(body.bytes, [&](qsizetype begin, qsizetype end) {
        const QByteArray raw = body.bytes.mid(begin, end - begin);
        out.append({ raw, decodeLine(raw, body.utf8) });
    });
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

QByteArray keepLeadingMark(QByteArray file)
{
    // A file that already starts with a UTF-8 mark also gets one more; reading strips only the
    // first and keeps the original bytes.
    if (startsWithMark(file))
        file.prepend(kUtf8Mark);
    return file;
}

} // namespace platform
