// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

class DosFiles;
class Profile;

// The emergency wallpaper both programs put up: [VELLUMAX] Wall_Emg as it
// is; without it vmx_emg.bmp in the program directory, or no wallpaper when
// that file is missing. Emg_Tile "0" centres it, anything else tiles it.
struct EmergencyWallpaper {
    QString path;
    QString tile;
};
EmergencyWallpaper emergencyWallpaper(const Profile& profile, const DosFiles& files, const QString& programDirectory);

} // namespace platform
