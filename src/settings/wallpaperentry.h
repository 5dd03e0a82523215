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
    QChar flag() const { return m_text.size() > 10 ? m_text[10] : QChar(); }
    bool tiled() const { return flag() == u'+'; }
    QString path() const { return m_text.mid(11); }
    // An archive when the path ends in "lzh" in any case.
    bool isArchive() const { return path().endsWith(QLatin1String("lzh"), Qt::CaseInsensitive); }

    bool operator==(const WallpaperEntry& other) const = default;

private:
    QString m_text;
};

} // namespace settings
