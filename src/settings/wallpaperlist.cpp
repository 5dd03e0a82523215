// SPDX-License-Identifier: MIT
#include "wallpaperlist.h"

#include <algorithm>

namespace settings
{

void WallpaperList::resize(int n)
{
    // Out-of-range counts are clamped, so resize(-3) empties the list and resize(150) stops at 99
    // entries.
    n = std::clamp(n, 0, kMaxEntries);
    while (count() > n)
        m_entries.removeLast();
    while (count() < n)
        m_entries.append(WallpaperEntry(WallpaperEntry::prefix(count() + 1) + u'+'));
}

bool WallpaperList::append(WallpaperEntry entry)
{
    if (count() >= kMaxEntries)
        return false;
    m_entries.append(std::move(entry));
    return true;
}

void WallpaperList::removeAt(int position)
{
    // Positions outside 1 to count() are ignored.
    if (position >= 1 && position <= count())
        m_entries.removeAt(position - 1);
}

void WallpaperList::renumber()
{
    for (int i = 0; i < count(); ++i) {
        const QString& text = m_entries[i].text();
        // text.mid(10) keeps the flag and path; whatever stood in the first ten characters is
        // replaced by the new key.
        m_entries[i] = WallpaperEntry(WallpaperEntry::prefix(i + 1) + text.mid(10));
    }
}

} // namespace settings
