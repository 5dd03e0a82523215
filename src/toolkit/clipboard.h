// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace toolkit
{

// The MIME type a screen's palette travels under beside the picture: the
// bytes of a logical palette record (16-bit version 0x0300, 16-bit entry
// count n, little-endian, then n entries of red, green, blue, flags).
inline const QString kPaletteMimeType = QStringLiteral("application/x-vellumax-palette");

// The clipboard's picture formats. A picture goes on as one offer (a second
// offer would replace the first): the image as image/png and image/bmp,
// encoded only when a paste asks for them, and the palette when one is
// given. Returns whether this program owns the clipboard afterwards (with no
// clipboard, or another program taking it at once, it does not).
class Clipboard
{
public:
    static bool putPicture(const QImage& picture, const QByteArray& palette = QByteArray());
    // The palette alone, as a capture leaves it on the clipboard.
    static bool putPalette(const QByteArray& palette);
    static void clear();
    // The palette record of a logical palette with these colours.
    static QByteArray paletteRecord(const QList<QRgb>& colours);
};

} // namespace toolkit
