// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

namespace platform
{

// A new image for large pictures, in memory the kernel may back with huge
// pages: on these machines the first touch of each fresh 4 KiB page costs
// about 10 µs, which otherwise dominates decoding and composing a
// screen-sized picture. Small images are ordinary QImages.
//
// Contract: returns a null image when the memory cannot be had. The pixels
// are uninitialised. The image frees its memory when its last copy goes;
// it may be shared and detached like any QImage. Thread-safe.
QImage allocateImage(QSize size, QImage::Format format);

} // namespace platform
