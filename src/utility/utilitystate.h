// SPDX-License-Identifier: MIT
#pragma once

#include "platform/sharedkeys.h"

#include <QString>
#include <array>

namespace utility
{

using platform::kOff;
using platform::kOn;
inline const QString kMinutes = QStringLiteral("Min");
inline const QString kSeconds = QStringLiteral("Sec");

// The longest interval in each unit; the shortest is always 1.
inline constexpr int kMinutesMax = 1439;
inline constexpr int kSecondsMax = 32760;

// Where the main window is in its life: which of the three phase-dependent
// behaviours apply (no start of the main program while Starting, no range
// message unless Running, no save confirmation while QuietSave).
enum class Phase { Starting, QuietSave, None, Running };

// The companion's settings and run state, one record for the whole run.
// Two-state fields hold "ON" and "OFF", exactly as the settings file does.
struct UtilityState {
    int TimeGap = 1;
    QString TgapMod = kMinutes;
    int IntervalMax = kMinutesMax;
    QString StartCH = kOff;
    QString CountOn = kOff;
    QString Max_Chg = kOff;
    QString Icon_ST = kOff;
    QString HideIco = kOff;
    QString IcoTime = kOff;
    QString MainWin = kOn;
    QString FontName = QStringLiteral("ＭＳ ゴシック");
    int FontSize = 9;
    // Stop-window entries 1 to 5 at indexes 0 to 4.
    std::array<QString, 5> StopEntries;
    double MiniTop = 0;
    double MiniLeft = 0;
    QString OwnDir;
    QString MainDir;
    QString OsKind = QStringLiteral("95");
    QString SettingsChanged = kOff;
    QString CountdownHold = kOff;
    int StartTime = 0;
    int Remaining = 0;
    QString Paused = kOff;
    int PauseStart = 0;
    Phase LoadPhase = Phase::Starting;
    QString SavedTile;
    QString SavedWallpaper;
    int DesignHeight = 0;
    int DesignWidth = 0;
};

} // namespace utility
