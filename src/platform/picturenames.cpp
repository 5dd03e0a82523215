// SPDX-License-Identifier: MIT
#include "picturenames.h"

#include <array>

namespace platform
{

namespace
{
constexpr std::array<QStringView, 9> kOtherExtensions
    = { u"jpg", u"jpeg", u"jpe", u"jfif", u"png", u"gif", u"webp", u"tif", u"tiff" };
} // namespace

bool isPictureName(const QString& name, bool allFormats)
{
    const QString trimmed = name.trimmed();
    // The bitmap test looks only at the last three characters, with no dot needed, so "PIC.BMP"
    // and "PICBMP" both pass; it runs before the switch is read, so bitmaps count in both modes.
    const QString tail = trimmed.right(3).toLower();
    if (tail == u"bmp" || tail == u"rle")
        return true;
    if (!allFormats)
        return false;
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = QStringView(trimmed).mid(dot + 1);
    // A DOS path's last component is the name: "C:\PICS.JPG\SEA" is no picture.
    if (extension.contains(u'\\') || extension.contains(u'/'))
        return false;
    // The extension is everything after the last dot: "SEA.Jpeg" gives "Jpeg", which matches
    // "jpeg" since case is ignored.
    for (QStringView known : kOtherExtensions) {
        if (extension.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString picturePattern(bool allFormats)
{
    QString pattern = QStringLiteral("*.BMP;*.RLE");
    if (allFormats) {
        for (QStringView known : kOtherExtensions)
            pattern += QStringLiteral(";*.") + known.toString().toUpper();
    }
    return pattern;
}

} // namespace platform
