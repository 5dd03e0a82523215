// SPDX-License-Identifier: MIT
#include "membername.h"

#include "platform/textcodec.h"

namespace unlha32
{

namespace
{

bool isCp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool isSeparator(unsigned char b) { return b == '\\' || b == '/' || b == 0xFF; }

// The bytes after the last folder separator. In code page 932 a lead
// byte takes the next byte with it, whatever that is.
QByteArray lastComponent(const QByteArray& stored, bool utf8)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const auto b = static_cast<unsigned char>(stored[i]);
        if (!utf8 && isCp932Lead(b)) {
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
