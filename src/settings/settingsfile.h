// SPDX-License-Identifier: MIT
#pragma once

#include "appstate.h"
#include "platform/dosfiles.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace settings
{

// What the main window shows of the loaded flags: the check marks of the
// state menu, and whether the [MAINWIN] line asks it to apply TrayIcon at
// once (add the notification icon for "ON" outside a change-once run, hide
// the taskbar entry for "OFF"). Loading never touches a widget.
struct SettingsMarks {
    bool ICONST = false;
    bool DROPOK = false;
    bool WINCHG = false;
    bool HIDEICON = false;
    bool SIZECHECK = false;
    bool MAXCHG = false;
    bool JIKAN = false;
    bool STCHANGE = false;
    bool wintask = false;
    bool applyTrayIcon = false;
};

// Reads the settings file (VELLUMAX.INI: every line a ten-character key
// prefix and a value) into state by its reading rules; fields whose line is
// missing keep the value they have in state, the wallpaper list is built
// from the file alone. After the last line the list and the defaults are
// completed, and the start-up rules that belong to the loaded values are
// applied: RandomMode other than "ON" becomes "OFF", an interval of -1
// becomes 0 with StartupChange "ON", an empty LzhMode becomes "OFF".
// Damaged lines, binary garbage, any line end, a byte-order mark, code page
// 932 text: the lines that match are used, the rest ignored one by one.
// Fails only when the file cannot be read (the error names it and why).
platform::Result<SettingsMarks> LoadSettings(
    const platform::DosFiles& files, const QString& settingsPath, AppState& state);

// The 37 lines of the persisted fields followed by the wallpaper entries,
// in the file's order (empty option captions are refilled in state first).
QStringList SettingsLines(AppState& state);

// Writes the settings file whole: to a temporary file renamed over the old
// one, lines in UTF-8 ended by CR LF. On success SettingsChanged becomes
// "OFF"; on failure the old file is untouched, SettingsChanged keeps its
// value and the error names the file and the reason.
platform::Status SaveSettings(const platform::DosFiles& files, const QString& settingsPath, AppState& state);

} // namespace settings
