// SPDX-License-Identifier: MIT
#pragma once

#include "registry.h"

#include <QString>

namespace platform
{

// The key of the desktop values (Wallpaper, TileWallPaper, WallpaperStyle).
inline const QString kDesktopKey = QStringLiteral("Control Panel\\desktop");

// The routines every registry access of the programs and the desktop
// service goes through, always under HKEY_CURRENT_USER; each closes the
// handles it opens.

// True when the key can be opened.
bool RegKeyExists(Registry& registry, const QString& keyPath);

// The value's text; "" when the key cannot be opened, the value is missing,
// it is not REG_SZ (a number reads as ""), or the read fails.
QString RegReadString(Registry& registry, const QString& keyPath, const QString& valueName);

// The value as the desktop reads it: REG_SZ text up to its first zero
// character, REG_DWORD as a decimal number; "" otherwise.
QString RegReadText(Registry& registry, const QString& keyPath, const QString& valueName);

// Creates the key when missing and sets the value as REG_SZ; true on success.
bool RegWriteString(Registry& registry, const QString& keyPath, const QString& valueName, const QString& text);

} // namespace platform
