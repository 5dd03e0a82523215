// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>

namespace utility
{

// The companion's icon, drawn rather than shipped: a small landscape with a
// clock face, at the sizes desktops ask for.
QIcon utilityIcon();
// The icon drawn at one size, for the desktop's icon theme.
QImage utilityIconImage(int size);

} // namespace utility
