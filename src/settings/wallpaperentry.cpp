// SPDX-License-Identifier: MIT
#include "wallpaperentry.h"

namespace settings
{

QString WallpaperEntry::prefix(int position)
{
    return QStringLiteral("[PAPER%1]=").arg(position, 2, 10, QLatin1Char('0'));
}

WallpaperEntry WallpaperEntry::make(int position, bool tiled, const QString& path)
{
    return WallpaperEntry(prefix(position) + (tiled ? u'+' : u'-') + path);
}

} // namespace settings
