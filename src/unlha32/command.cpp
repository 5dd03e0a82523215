// SPDX-License-Identifier: MIT
#include "command.h"

namespace unlha32
{

using platform::fail;
using platform::Result;

namespace
{

// Matched after the leading "-" or "/" and without case, so "/MAXSIZE=4096" counts as well.
const QString kMaxSizeSwitch = QStringLiteral("maxsize=");

// Only these four characters separate tokens; any other space character is part of a token.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

Result<Command> parseCommand(const QString& line)
{
    Command cmd;
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(line[i]))
            ++i;
    };
    // Takes the run of non-blanks starting at i and leaves i on the blank, or at the end, that
    // follows it.
    auto token = [&] {
        const qsizetype start = i;
        while (i < n && !isBlank(line[i]))
            ++i;
        return line.mid(start, i - start);
    };

    skipBlanks();
    const QString verb = token();
    // The verb must be exactly one letter, so "ve" fails. An empty line yields an empty verb and
    // the "Unknown command" error.
    if (verb.compare(u"v", Qt::CaseInsensitive) == 0)
        cmd.kind = Command::Kind::List;
    else if (verb.compare(u"e", Qt::CaseInsensitive) == 0)
        cmd.kind = Command::Kind::Extract;
    else
        return fail(QStringLiteral("Unknown command \"%1\"").arg(verb));

    for (;;) {
        skipBlanks();
        if (i >= n)
            return fail(QStringLiteral("No archive named"));
        // A quoted name runs to the next quote with no escapes, so "a b.lzh" in quotes gives a
        // b.lzh, and i continues after the closing quote.
        if (line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0)
                return fail(QStringLiteral("The archive name has no closing quote"));
            cmd.archive = line.mid(i + 1, close - i - 1);
            i = close + 1;
            break;
        }
        const QString word = token();
        if (word.startsWith(u'-') || word.startsWith(u'/')) {
            cmd.switches << word;
            if (word.compare(u"-n", Qt::CaseInsensitive) == 0)
                cmd.noProgressWindow = true;
            // The switch letter is dropped first, so "-maxsize=1024" leaves "1024". A sign is
            // refused before conversion. A later -maxsize overwrites an earlier one, and 0 is
            // stored as 0.
            if (word.mid(1).startsWith(kMaxSizeSwitch, Qt::CaseInsensitive)) {
                const QString number = word.mid(1 + kMaxSizeSwitch.size());
                bool ok = !number.isEmpty() && !number.startsWith(u'+') && !number.startsWith(u'-');
                const quint64 bytes = ok ? number.toULongLong(&ok) : 0;
                if (!ok)
                    return fail(QStringLiteral("\"%1\" does not give a number of bytes").arg(word));
                cmd.maxMemberSize = bytes;
            }
            continue;
        }
        // An unquoted archive ends at its first blank.
        cmd.archive = word;
        break;
    }
    // This catches a quoted name that is empty or all blanks.
    if (cmd.archive.trimmed().isEmpty())
        return fail(QStringLiteral("No archive named"));

    if (cmd.kind == Command::Kind::Extract) {
        // This rejects text glued to a closing quote, as in "a.lzh"x. An unquoted name always
        // stops at a blank or at the end.
        if (i < n && !isBlank(line[i]))
            return fail(QStringLiteral("No blank after the archive name"));
        skipBlanks();
        QString rest = line.mid(i);
        // Trailing blanks are cut, while inner blanks are kept, since the directory and the member
        // may hold them.
        while (!rest.isEmpty() && isBlank(rest.back()))
            rest.chop(1);
        if (rest.isEmpty())
            return fail(QStringLiteral("No target directory and member named"));
        cmd.target = rest;
    }
    return cmd;
}

std::optional<TargetSplit> splitTarget(const QString& target)
{
    const qsizetype at = target.lastIndexOf(u"\\ ");
    if (at < 0 || at + 2 >= target.size())
        return std::nullopt;
    return TargetSplit { target.left(at + 1), target.mid(at + 2) };
}

} // namespace unlha32
