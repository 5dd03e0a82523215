// SPDX-License-Identifier: MIT
#include "emergencywallpaper.h"

#include "dosfiles.h"
#include "dospath.h"
#include "profilestrings.h"
#include "sharedkeys.h"

namespace platform
{

// Tile is "0" only when the profile value is exactly the single character '0'; an empty, "1", "00"
// or any other value gives "1".
EmergencyWallpaper emergencyWallpaper(const Profile& profile, const DosFiles& files, const QString& programDirectory)
{
    EmergencyWallpaper chosen;
    chosen.tile
        = ReadProfileString(profile, kVellumaxSection, kEmgTile) == u'0' ? QStringLiteral("0") : QStringLiteral("1");
    chosen.path = ReadProfileString(profile, kVellumaxSection, kWallEmg);
    if (chosen.path.isEmpty()) {
        chosen.path = withBackslash(programDirectory) + kEmergencyFile;
        // A directory of that name counts as missing. A Wall_Emg set in the profile is taken
        // without this check, even when nothing stands there.
        if (!files.exists(chosen.path) || files.isDirectory(chosen.path))
            chosen.path = kNoWallpaper;
    }
    return chosen;
}

} // namespace platform
