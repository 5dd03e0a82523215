// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace platform
{

// The picture formats the programs read.
enum class PictureFormat { Unknown, Bitmap, Jpeg, Png, Gif, Webp, Tiff };

// A picture's format by its first bytes (at most 12 are looked at): "BM",
// the JPEG start of image, the PNG signature, "GIF87a"/"GIF89a", a RIFF
// "WEBP" file, a little- or big-endian TIFF header.
PictureFormat pictureFormatOf(QByteArrayView head);

// Reads up to `size` bytes at `offset` of one file; fewer at its end, none
// past it, nullopt when the file cannot be read.
using ReadAt = std::function<std::optional<QByteArray>(qint64 offset, qint64 size)>;

// The width and height a JPEG, PNG, GIF, WebP or TIFF file's own header
// gives, without decoding the picture: JPEG's start-of-frame segment (with
// an EXIF orientation that turns the picture by a quarter swapping the two),
// PNG's IHDR, GIF's logical screen descriptor, WebP's VP8, VP8L or VP8X
// chunk, TIFF's first IFD (ImageWidth, ImageLength). Only small reads at the
// places the headers name; a header that is cut short, inconsistent, or
// gives a side of 0 or above 65535 is an error. Windows bitmaps and unknown
// formats are errors here (their readers are elsewhere). Never throws.
Result<QSize> readPictureSize(const ReadAt& readAt);
// The same over bytes in memory.
Result<QSize> readPictureSize(QByteArrayView data);

} // namespace platform
