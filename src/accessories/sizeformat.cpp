// SPDX-License-Identifier: MIT
#include "sizeformat.h"

namespace accessories
{

QString formatSize(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral(" ");
    QString digits = QString::number(bytes);
    // Commas go in from the right: for "1234567" the inserts at 4 then 1 give "1,234,567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return u' ' + digits;
}

} // namespace accessories
