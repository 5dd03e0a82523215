// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QImage>

class QIODevice;

namespace platform
{

// Writes an opaque picture as a PNG file (8-bit RGB) as fast as a valid PNG
// can be written: rows unfiltered, in stored deflate blocks (zlib's level 0),
// so the cost is copying and checksumming, two to three times less than
// zlib's fastest compression; the file is as large as the pixels (6 MB at
// 1920 x 1080). Meant for the desktop picture, which is rewritten at every
// change and read back at once; any PNG reader opens it.
//
// Contract: `image` is Format_RGB32 (other formats are converted first);
// the output goes to `device` in pieces, no copy of the whole file is held.
// Errors name the reason; `device` may then hold part of a file. Not
// thread-safe per device; the function itself keeps no state.
Status writeFastPng(const QImage& image, QIODevice& device);

} // namespace platform
