// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace settings
{

// One line of the wallpaper list, kept whole as the settings file holds it:
// "[PAPER" + two-digit position + "]=" + flag + path. Character 11 is the
// flag ("+" tiled, "-" centred), the path runs from character 12 on. A text
// shorter than 12 characters names no picture. The text is not checked: a
// hand-edited line that loaded is kept as it is.
class WallpaperEntry
{
public:
    WallpaperEntry() = default;
    explicit WallpaperEntry(QString text)
        : m_text(std::move(text))
    {
    }
    // "[PAPERnn]=" + ("+" or "-") + path.
    static WallpaperEntry make(int position, bool tiled, const QString& path);
    // "[PAPERnn]=" for a position 1 to 99.
    static QString prefix(int position);

    const QString& text() const { return m_text; }
    bool hasPicture() const { return m_text.size() >= 12; }
    // The flag character; null when the line is too short to have one.
    QChar flag() const { return m_text.size() > kFlagAt ? m_text[kFlagAt] : QChar(); }
    bool hasFlag() const { return !flag().isNull(); }
    bool tiled() const { return flag() == u'+'; }
    // "[PAPERnn]=", the part that stays with the line's place.
    QString key() const { return m_text.left(kFlagAt); }
    QString path() const { return m_text.mid(kFlagAt + 1); }
    // The archive the path names: the path with the blanks around it removed.
    QString archive() const { return path().trimmed(); }
    // An archive when the path, blanks around it removed, ends in "lzh" in
    // any case.
    bool isArchive() const { return archive().endsWith(QLatin1String("lzh"), Qt::CaseInsensitive); }

    // "[PAPERnn]=" and the flag: the part the list editor never lets go.
    QString keyAndFlag() const { return m_text.left(kFlagAt + 1); }
    // The key still files the line: the "=" that ends it and the two digits
    // of its number are in place.
    bool keyIntact() const;

    // The key of place `position` (1 to 99) instead, the rest kept.
    WallpaperEntry withKey(int position) const { return WallpaperEntry(prefix(position) + m_text.mid(kFlagAt)); }
    // Only the key's two digits changed to `position`; the rest of the line
    // stays as it stands, a hand-typed "]" included.
    WallpaperEntry withNumber(int position) const;
    // The same key with another flag, the path kept.
    WallpaperEntry withFlag(QChar newFlag) const { return WallpaperEntry(key() + newFlag + m_text.mid(kFlagAt + 1)); }
    // The same key and flag with another path.
    WallpaperEntry withPath(const QString& newPath) const { return WallpaperEntry(m_text.left(kFlagAt + 1) + newPath); }
    // This line's key with the flag and path of `other`: how two places
    // swap their pictures.
    WallpaperEntry withPictureOf(const WallpaperEntry& other) const
    {
        return WallpaperEntry(key() + other.m_text.mid(kFlagAt));
    }

    bool operator==(const WallpaperEntry& other) const = default;

private:
    static constexpr qsizetype kFlagAt = 10;
    QString m_text;
};

} // namespace settings
