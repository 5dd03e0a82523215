// SPDX-License-Identifier: MIT
#include "bitmapsize.h"

#include "platform/dosfiles.h"
#include "platform/pictureheader.h"

#include <QtEndian>

namespace mainwindow
{

namespace
{

// These are the offsets of width and height within the file: a 14-byte file header, then the
// information header's size field, then width at 18 and height at 22. Reading 26 bytes covers
// both.
constexpr qint64 kWidthOffset = 18;
constexpr qint64 kHeightOffset = 22;
constexpr qint64 kHeadBytes = kHeightOffset + 4;

} // namespace

int ReadBitmapSize(const platform::DosFiles& files, const QString& path, int& width, int& height, bool allFormats)
{
    const platform::Result<QByteArray> head = files.readHead(path, kHeadBytes);
    if (!head)
        return -1;
    if (allFormats) {
        // A file of unknown format falls through to the bitmap read, so any file of 26 bytes or
        // more yields the numbers at those offsets.
        const platform::PictureFormat format = platform::pictureFormatOf(*head);
        if (format != platform::PictureFormat::Bitmap && format != platform::PictureFormat::Unknown) {
            const platform::Result<QSize> size = files.pictureSize(path);
            if (!size)
                return -1;
            width = size->width();
            height = size->height();
            return 0;
        }
    }
    // A file shorter than 26 bytes returns -1 and leaves width and height untouched.
    if (head->size() < kHeadBytes)
        return -1;
    // The values are read signed, so a negative height passes through unchanged.
    width = qFromLittleEndian<qint32>(head->constData() + kWidthOffset);
    height = qFromLittleEndian<qint32>(head->constData() + kHeightOffset);
    return 0;
}

QString TileBySize(int width, int height, int minWidth, int minHeight, const QString& tileRule)
{
    const bool narrow = width < minWidth;
    const bool low = height < minHeight;
    // With a minimum of 800 by 600, a 640 by 480 picture tiles under either rule. A 900 by 480
    // picture gives "0" under "AND" and "1" under any other rule.
    const bool tile = tileRule == QStringLiteral("AND") ? narrow && low : narrow || low;
    return tile ? QStringLiteral("1") : QStringLiteral("0");
}

namespace
{
// The classic number-to-text conversion: a blank stands where a minus sign
// would.
QString numberText(int n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }
} // namespace

QString sizePeekText(int width, int height)
{
    // A negative number gets no blank: a height of -480 shows as "高さ-480".
    return QStringLiteral("幅") + numberText(width) + QStringLiteral(" × ") + QStringLiteral("高さ")
        + numberText(height);
}

} // namespace mainwindow
