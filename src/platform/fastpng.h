// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QImage>

class QIODevice;

namespace platform
{

// Writes an opaque picture as a PNG file (8-bit RGB) quickly: each row
// filtered by its left neighbour and deflated at zlib's fastest level, with
// its run-length strategy for pictures (fastest on photographs) or its
// normal strategy for `repeating` content such as a tiled desktop, where it
// finds the repeats and is faster still. Meant for the desktop picture,
// which is rewritten at every change; any PNG reader opens it.
//
// Contract: `image` is Format_RGB32 (other formats are converted first);
// the output goes to `device` in pieces, no copy of the whole file is held.
// Errors name the reason; `device` may then hold part of a file. Not
// thread-safe per device; the function itself keeps no state.
Status writeFastPng(const QImage& image, QIODevice& device, bool repeating = false);

} // namespace platform
