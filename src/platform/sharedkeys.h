// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform
{

// The names by which vellumax and vmx_uty meet: the main program's own
// WIN.INI section and the keys both read or write, the emergency wallpaper
// shipped beside the programs, the desktop's word for no wallpaper, and the
// switch that starts a change-once run.
inline const QString kVellumaxSection = QStringLiteral("VELLUMAX");
inline const QString kTitleDisp = QStringLiteral("TitleDisp");
inline const QString kStartErr = QStringLiteral("Start_Err");
inline const QString kArcWindow = QStringLiteral("ArcWindow");
inline const QString kArcOption = QStringLiteral("ArcOption");
inline const QString kLastLzhWall = QStringLiteral("LastLzhWall");
inline const QString kIcoTop = QStringLiteral("Ico_top");
inline const QString kIcoLft = QStringLiteral("Ico_lft");
inline const QString kEmgTile = QStringLiteral("Emg_Tile");
inline const QString kWallEmg = QStringLiteral("Wall_Emg");
// Pictures of every common format beside Windows bitmaps: "OFF" takes
// bitmaps only; anything else, a missing key included, takes them all.
inline const QString kAllFormats = QStringLiteral("AllFormats");

inline const QString kEmergencyFile = QStringLiteral("vmx_emg.bmp");
inline const QString kNoWallpaper = QStringLiteral("(なし)");
inline const QString kChangeOnceSwitch = QStringLiteral("/C");

// The two values of every ON/OFF switch the programs keep.
inline const QString kOn = QStringLiteral("ON");
inline const QString kOff = QStringLiteral("OFF");

} // namespace platform
