// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QImage>

class QIODevice;

namespace platform
{

// Writes an opaque picture as a PNG file (8-bit RGB) quickly: each row
// filtered by its left neighbour and deflated with zlib's run-length
// strategy at its fastest level. Meant for the desktop picture, which is
// rewritten at every change; any PNG reader opens it.
//
// Contract: `image` is Format_RGB32 (other formats are converted first);
// the output goes to `device` in pieces, no copy of the whole file is held.
// Errors name the reason; `device` may then hold part of a file. Not
// thread-safe per device; the function itself keeps no state.
Status writeFastPng(const QImage& image, QIODevice& device);

} // namespace platform
