// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

// The text without the blanks at either end; only blanks count (tabs and
// other white space stay), as the programs' trim takes them.
inline QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace platform
