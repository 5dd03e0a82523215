// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

// Which file names count as pictures, with the all-formats switch off or on.
//
// Off: Windows bitmaps only, by the last three characters of the trimmed
// name ("bmp" or "rle", in any case), as the program has always told them.
// On: those, and JPEG (.jpg .jpeg .jpe .jfif), PNG, GIF, WebP and TIFF
// (.tif .tiff) by the extension after the last dot, in any case.
bool isPictureName(const QString& name, bool allFormats);

// The file pattern of a picture listing: "*.BMP;*.RLE", or with the switch
// on the same followed by the other formats' extensions.
QString picturePattern(bool allFormats);

} // namespace platform
