// SPDX-License-Identifier: MIT
#pragma once

#include "bitmapdecoder.h"
#include "pictureheader.h"
#include "result.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

namespace platform
{

// Reads the pictures a wallpaper may be into a finished QImage.
//
// Contract:
// - With all formats off (the default), exactly BitmapDecoder: Windows
//   bitmaps only, whatever else the file may be.
// - With all formats on, the format is told by the file's first bytes, not
//   its name. Windows bitmaps still go to BitmapDecoder; JPEG, PNG, GIF, WebP
//   and TIFF to Qt's image readers (WebP and TIFF need Qt's image-format
//   plugins; without them such files are errors). Other formats are errors.
// - For those readers the same limits as for bitmaps hold: files of at most
//   BitmapDecoder::kMaxFileBytes, read into memory (never mapped), pictures
//   of at most kMaxPixels and kMaxSide checked from the header before any
//   pixel is decoded, and Qt's allocation limit set to the same memory. An
//   EXIF orientation is applied (JPEG and TIFF), an animated GIF or WebP gives
//   its first frame, and transparent pixels are composed over background().
// - The result is QImage::Format_RGB32. Errors name the host file and the
//   reason; nothing is printed or shown. Not thread-safe.
class PictureDecoder
{
public:
    PictureDecoder();

    void setAllFormats(bool on) { m_allFormats = on; }
    bool allFormats() const { return m_allFormats; }
    // What shows through transparent pixels; white unless set.
    void setBackground(QRgb colour) { m_background = colour; }
    QRgb background() const { return m_background; }

    Status decodeFile(const QString& hostPath, QImage& into);
    // What shows of the picture centred on a screen of that size (see
    // BitmapDecoder::decodeFileCentred); of the other formats only that part
    // is decoded where the reader allows it.
    Status decodeFileCentred(const QString& hostPath, QSize screen, QImage& into);
    // The picture for stretching onto `target`: a JPEG larger than it is
    // decoded scaled down to exactly that size (the reader decodes at a
    // fraction of the size and scales the rest), without holding the whole
    // picture in memory; every other picture comes whole.
    Status decodeFileStretched(const QString& hostPath, QSize target, QImage& into);

private:
    enum class Fit { Whole, Centred, Stretched };
    Status decode(const QString& hostPath, Fit fit, QSize target, QImage& into);
    Status decodeOther(const QString& hostPath, PictureFormat format, Fit fit, QSize target, QImage& into);

    BitmapDecoder m_bitmaps;
    bool m_allFormats = false;
    QRgb m_background = qRgb(255, 255, 255);
};

} // namespace platform
