// SPDX-License-Identifier: MIT
#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace unlha32
{

// A command line as the programs pass it to Unlha:
//   v <switches> "<archive>"
//   e <switches> "<archive>" <target directory ending in \> <member name>
// Switches begin with "-" or "/" and stand before the archive; "-n" (no
// progress window) and "-maxsize=BYTES" (the largest member "e" extracts;
// 0 for no limit; the last one counts) are recognised, every other switch
// is accepted and ignored. A "-maxsize=" without a decimal number of bytes
// is an error. The archive is in double quotes (an unquoted archive without
// blanks is accepted too). The command letter is read without case.
struct Command {
    enum class Kind { List, Extract };
    Kind kind = Kind::List;
    bool noProgressWindow = false;
    std::optional<quint64> maxMemberSize; // from "-maxsize="; 0: no limit
    QStringList switches; // as written, "-n" included
    QString archive; // DOS path
    QString target; // "e": the unquoted rest, "<dir>\ <member>"
};

platform::Result<Command> parseCommand(const QString& line);

struct TargetSplit {
    QString directory; // ends in "\"
    QString member;
};

// Where "<dir>\ <member>" divides when both parts may hold blanks: at the
// last "\ " followed by a name, since member names hold no backslash (see
// memberFileName); nullopt when there is none. Linear in the length.
std::optional<TargetSplit> splitTarget(const QString& target);

} // namespace unlha32
