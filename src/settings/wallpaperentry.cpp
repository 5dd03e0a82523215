// SPDX-License-Identifier: MIT
#include "wallpaperentry.h"

namespace settings
{

// Position 7 gives "[PAPER07]="; the number is padded with zeros to at least two digits.
QString WallpaperEntry::prefix(int position)
{
    return QStringLiteral("[PAPER%1]=").arg(position, 2, 10, QLatin1Char('0'));
}

WallpaperEntry WallpaperEntry::make(int position, bool tiled, const QString& path)
{
    return WallpaperEntry(prefix(position) + (tiled ? u'+' : u'-') + path);
}

bool WallpaperEntry::keyIntact() const
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // The size test comes first so that characters 6, 7 and 9 exist before they are read; "[PAPER"
    // and "]" are not checked, so a line keyed "[PAPXR07)=" still counts as intact.
    return m_text.size() >= kFlagAt && m_text[9] == u'=' && digit(m_text[6]) && digit(m_text[7]);
}

WallpaperEntry WallpaperEntry::withNumber(int position) const
{
    // Characters 0 to 5 and from 8 on are kept: "[PAPER03]=+a.bmp" with position 12 becomes
    // "[PAPER12]=+a.bmp".
    return WallpaperEntry(m_text.left(6) + QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0')) + m_text.mid(8));
}

} // namespace settings
