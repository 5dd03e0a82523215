// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace accessories
{

// A byte count as the size line shows it, the pattern " ####,###": a blank,
// then the digits with a comma every three (" 1,234,567"); 0 gives the blank
// alone.
QString formatSize(qint64 bytes);

} // namespace accessories
