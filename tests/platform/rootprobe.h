// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace testsupport
{

// Reads what the X root window shows, and the X server's pixmap memory, for
// the desktop tests.
//
// rootImage(): the root window's pixels (XGetImage) as Format_RGB32, null
// when the display cannot be opened. pixmapBytes(): the bytes of pixmaps
// held by all clients together (X-Resource extension), -1 when unavailable.
// rootPixmapAtoms(): the pixmaps _XROOTPMAP_ID and ESETROOT_PMAP_ID name.
QImage rootImage(const QString& display);
long long pixmapBytes(const QString& display);
std::pair<unsigned long, unsigned long> rootPixmapAtoms(const QString& display);

} // namespace testsupport
