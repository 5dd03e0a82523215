// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace utility
{

// The companion's icon, drawn rather than shipped: a small landscape with a
// clock face, at the sizes desktops ask for.
QIcon utilityIcon();

} // namespace utility
