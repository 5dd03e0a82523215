// SPDX-License-Identifier: MIT
#include "membername.h"

#include "platform/textcodec.h"

namespace unlha32
{

namespace
{

bool isCp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool isSeparator(unsigned char b) { return b == '\\' || b == '/' || b == 0xFF; }

// Whether the code page 932 lead byte at i takes the next byte with it. It
// does when the two make a character (表 is 0x95 0x5C). A byte that cannot
// follow a lead byte stands on its own, and so does a "\" that makes no
// character with the byte before it (0x85 0x5C): a stray lead byte never
// hides a separator, so the name is split before it is decoded.
bool takesNext(const QByteArray& stored, qsizetype i)
{
    if (i + 1 >= stored.size())
        return false;
    const auto trail = static_cast<unsigned char>(stored[i + 1]);
    if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)))
        return false;
    return trail != '\\' || !platform::decodeCp932(stored.mid(i, 2)).contains(QChar(0xFFFD));
}

// The bytes after the last folder separator.
QByteArray lastComponent(const QByteArray& stored, bool utf8)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const auto b = static_cast<unsigned char>(stored[i]);
        if (!utf8 && isCp932Lead(b) && takesNext(stored, i)) {
            ++i;
            continue;
        }
        if (isSeparator(b))
            start = i + 1;
    }
    return stored.mid(start);
}

} // namespace

QString memberFileName(const QByteArray& stored)
{
    const bool utf8 = platform::isValidUtf8(stored);
    const QByteArray last = lastComponent(stored, utf8);
    QString name = utf8 ? QString::fromUtf8(last) : platform::decodeCp932(last);
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u':' || u == u'*' || u == u'?' || u == u'"' || u == u'<' || u == u'>'
            || u == u'|')
            c = u'_';
    }
    while (name.endsWith(u' '))
        name.chop(1);
    return isListableName(name) ? name : QString();
}

bool isListableName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.startsWith(u"Listing", Qt::CaseInsensitive) || name.startsWith(u"  Name", Qt::CaseInsensitive)
        || name.startsWith(u"--------------"))
        return false;
    return true;
}

} // namespace unlha32
