// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{
class DosFiles;
}

namespace mainwindow
{

// The width and height a Windows bitmap's information header gives (the
// little-endian signed 32-bit numbers at byte offsets 18 and 22; run-length
// encoded bitmaps share the layout). Reads the file's first 26 bytes only.
// Returns 0 and sets both, or -1 when the file cannot be read that far,
// leaving both as they were. With all formats, a JPEG, PNG, GIF, WebP or TIFF
// file (told by its first bytes) gives the size its own header states
// instead, read without decoding; a header that cannot be read gives -1.
int ReadBitmapSize(
    const platform::DosFiles& files, const QString& path, int& width, int& height, bool allFormats = false);

// A picture's size as the peeks show it: "幅 640 × 高さ 480" (each number with
// the blank the number-to-text conversion puts before a positive number).
QString sizePeekText(int width, int height);

// The size rule: "1" (tile) when the picture is smaller than the minimum,
// in both directions under the rule "AND", in either under any other rule;
// "0" (centre) otherwise. Strict comparisons on the signed values.
QString TileBySize(int width, int height, int minWidth, int minHeight, const QString& tileRule);

} // namespace mainwindow
