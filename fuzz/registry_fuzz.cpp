// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the user.reg parser: what it writes must read
// back whole (no damaged line) and write the same bytes again, and a value
// set in it must read back as it was set.
#include "platform/regfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray written = platform::RegDocument::parse(input).serialize();
    platform::RegDocument reread = platform::RegDocument::parse(written);
    if (reread.damaged() || reread.serialize() != written)
        std::abort();

    // A name and a text taken from the input, as RegSetValueExA takes them:
    // cut at a zero, no line breaks.
    QString text = QString::fromUtf8(input.right(40));
    text.truncate(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    text.remove(u'\r');
    text.remove(u'\n');
    const QString name = text.left(8);
    const QStringList path = { QStringLiteral("Software"), QStringLiteral("Fuzz") };
    reread.setText(path, name, text);
    const platform::RegDocument changed = platform::RegDocument::parse(reread.serialize());
    const std::optional<platform::RegDocument::Value> value = changed.value(path, name);
    if (changed.damaged() || !value || value->type != 1 || value->text != text)
        std::abort();
    return 0;
}
