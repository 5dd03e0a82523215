// SPDX-License-Identifier: MIT
#pragma once

#include "platform/profile.h"
#include "platform/profilestrings.h"
#include "platform/result.h"
#include "platform/sharedkeys.h"

#include <QString>

namespace settings
{

using platform::ReadProfileString;
using platform::ReadProfileStringCut;

// The program's own WIN.INI section and its keys.
using platform::kAllFormats;
using platform::kArcOption;
using platform::kArcWindow;
using platform::kEmgTile;
using platform::kIcoLft;
using platform::kIcoTop;
using platform::kLastLzhWall;
using platform::kStartErr;
using platform::kTitleDisp;
using platform::kVellumaxSection;
using platform::kWallEmg;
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
