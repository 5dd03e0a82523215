// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the profile parser as a file: what it writes must
// read back as the same document, and a value written into it must read
// back as a reader of "key=value" gets it.
#include "platform/inifile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace
{

// What a reader gets for "key=value": blanks trimmed, one pair of double
// quotes stripped.
QString asRead(QString value)
{
    while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
        value.remove(0, 1);
    while (!value.isEmpty() && (value.back() == u' ' || value.back() == u'\t'))
        value.chop(1);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return value.mid(1, value.size() - 2);
    return value;
}

void sameDocument(const platform::IniDocument& a, const platform::IniDocument& b)
{
    const QStringList sections = a.sectionNames();
    if (b.sectionNames() != sections)
        std::abort();
    for (const QString& section : sections) {
        const QStringList keys = a.keyNames(section);
        if (b.keyNames(section) != keys)
            std::abort();
        for (const QString& key : keys) {
            if (a.value(section, key) != b.value(section, key))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::IniDocument document = platform::IniDocument::parse(input);
    const QByteArray written = document.serialize();
    const platform::IniDocument reread = platform::IniDocument::parse(written);
    if (reread.serialize() != written)
        std::abort();
    sameDocument(document, reread);

    // A value taken from the input, without line breaks (the profile calls
    // refuse those).
    QString value = QString::fromUtf8(input.right(40));
    value.remove(u'\r');
    value.remove(u'\n');
    const QString section = QStringLiteral("Fuzz");
    document.setValue(section, QStringLiteral("Key"), value);
    const platform::IniDocument changed = platform::IniDocument::parse(document.serialize());
    if (changed.value(section, QStringLiteral("Key")) != asRead(value))
        std::abort();
    return 0;
}
