// SPDX-License-Identifier: MIT
#pragma once

#include "wallpaperentry.h"

#include <QList>

namespace settings
{

// The wallpaper list: the entries at positions 1 to count() (at most 99), in
// list order. count() is the program's WallpaperCount.
class WallpaperList
{
public:
    static constexpr int kMaxEntries = 99;

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // Position 1 to count().
    const WallpaperEntry& at(int position) const { return m_entries.at(position - 1); }
    void set(int position, WallpaperEntry entry) { m_entries[position - 1] = std::move(entry); }

    // Grows or shrinks to n entries (0 to 99); new positions get an empty,
    // tiled entry "[PAPERnn]=+".
    void resize(int n);
    // Adds an entry at the end (false when the list is full).
    bool append(WallpaperEntry entry);
    // Removes the entry at a position; the entries after it move up one.
    void removeAt(int position);
    // Sets each entry's number to its position ("[PAPERnn]=" rewritten),
    // keeping flag and path.
    void renumber();
    void clear() { m_entries.clear(); }

    const QList<WallpaperEntry>& entries() const { return m_entries; }
    bool operator==(const WallpaperList& other) const = default;

private:
    QList<WallpaperEntry> m_entries;
};

} // namespace settings
