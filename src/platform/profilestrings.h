// SPDX-License-Identifier: MIT
#pragma once

#include "profile.h"

#include <QString>

namespace platform
{

// WIN.INI reads as both programs make them: a buffer of 255 blanks, keeping
// as many characters as the call reports; a missing key gives the default.
QString ReadProfileString(
    const Profile& profile, const QString& section, const QString& key, const QString& fallback = QString());
// The same, the buffer cut at its first zero character instead (the reads
// of Wallpaper, IconTitleFaceName and LastLzhWall).
QString ReadProfileStringCut(
    const Profile& profile, const QString& section, const QString& key, const QString& fallback = QString());

} // namespace platform
