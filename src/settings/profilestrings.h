// SPDX-License-Identifier: MIT
#pragma once

#include "platform/profile.h"
#include "platform/result.h"

#include <QString>

namespace settings
{

// Profile reads as the main program makes them: a buffer of 255 blanks,
// keeping as many characters as the call reports; a missing key gives the
// default.
QString ReadProfileString(
    const platform::Profile& profile, const QString& section, const QString& key, const QString& fallback = QString());
// The same, the buffer cut at its first zero character instead (the reads
// of Wallpaper, IconTitleFaceName and LastLzhWall).
QString ReadProfileStringCut(
    const platform::Profile& profile, const QString& section, const QString& key, const QString& fallback = QString());

// The program's own WIN.INI section and its keys.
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
// Where an automatic change failed, and what the desktop showed then: a run
// that starts from the same desktop walks on past that place.
inline const QString kWalkPast = QStringLiteral("WalkPast");
inline const QString kWalkFrom = QStringLiteral("WalkFrom");

// WIN.INI [VELLUMAX] key; "" when missing.
QString ReadVellumaxKey(const platform::Profile& profile, const QString& key);
// LastLzhWall is read cut at the first zero character.
QString ReadLastLzhWall(const platform::Profile& profile);
platform::Status WriteVellumaxKey(const platform::Profile& profile, const QString& key, const QString& value);

} // namespace settings
