// SPDX-License-Identifier: MIT
#pragma once

#include "platform/sharedkeys.h"
#include "wallpaperlist.h"

#include <QString>
#include <array>
#include <string_view>

namespace settings
{

// The display font of a first start when WIN.INI names none, and the font a
// settings file without a font line gets.
inline const QString kDefaultFontName = QStringLiteral("ＭＳ ゴシック");

// The captions of the five option items before the user names them.
inline constexpr std::array<std::string_view, 5> kDefaultOptionCaptions
    = { "ｵﾌﾟｼｮﾝ1", "ｵﾌﾟｼｮﾝ2", "ｵﾌﾟｼｮﾝ3", "ｵﾌﾟｼｮﾝ4", "ｵﾌﾟｼｮﾝ5" };
// The default caption of option item `index` (0 to 4).
inline QString defaultOptionName(int index)
{
    const std::string_view caption = kDefaultOptionCaptions.at(static_cast<size_t>(index));
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

// What VELLUMAX.INI holds, each field initialised to its first-start value
// (FontName and ReadDir are completed at a first start from WIN.INI and
// WINDIR). A first start resets exactly these.
struct PersistedSettings {
    QString FontName = kDefaultFontName;
    int FontSize = 9; // points, 8 to 12
    int ChangeInterval = 0; // minutes, 0 to 1439; 0: no automatic change
    QString FileMode = platform::kOn; // pictures from a directory
    QString LzhMode = platform::kOff; // ... from its LZH archives
    QString RandomMode = platform::kOff;
    QString StartupChange = platform::kOff;
    QString StartIconized = platform::kOff;
    QString HideIcon = platform::kOff;
    QString WinIniOnArchive = platform::kOff;
    QString SizeCheck = platform::kOff;
    QString ChangeWhenMaximized = platform::kOff;
    QString CountdownOnIcon = platform::kOff;
    QString TrayIcon = platform::kOff;
    QString DropEnabled = platform::kOff; // read, never written
    double MiniTop = 0; // twips; written, not read back
    double MiniLeft = 0;
    QString TileRule = QStringLiteral("OR"); // "AND" or "OR"
    int CaptureDelay = 1; // seconds
    int MinWidth = 0; // pixels
    int MinHeight = 0;
    QString ReadDir;
    // Options 1 to 5 at indexes 0 to 4 (as the menu items OPTMENU(0..4)).
    std::array<QString, 5> OptionNames = { defaultOptionName(0), defaultOptionName(1), defaultOptionName(2),
        defaultOptionName(3), defaultOptionName(4) };
    std::array<QString, 5> OptionFiles;
    QString BitmapEditor = QStringLiteral("PBRUSH.EXE");
    QString WaveEditor = QStringLiteral("SNDREC32.EXE");
    // Stop-window entries at their positions 1 to 5; position 0 can be
    // loaded and used in this run but is never written.
    std::array<QString, 6> StopWindows;
    WallpaperList Wallpapers; // Wallpapers.count() is WallpaperCount
};

// The main program's one application-wide record: the persisted settings,
// then the run fields, each named as the part of the program that sets it
// names it. Two-state fields hold the texts "ON" and "OFF" and are compared
// exactly.
struct AppState : PersistedSettings {
    QString SettingsChanged = platform::kOff; // unsaved settings exist
    int StartTime = 0; // second of the day at which the countdown began

    // Start-up: the run mode ("C", "S", else the upper-cased command line),
    // the system kind, the start-up state ("OFF", "WAIT", "OK"), paths.
    QString CommandMode;
    QString OsKind;
    QString StartupState = platform::kOff;
    QString TempDir; // ends in a backslash
    QString ProgramDir; // ends in a backslash
    QString SettingsPath;
    QString LastAppliedPath; // the desktop's current wallpaper
    QString ArchiveTempPath; // the extracted archive picture now on the desktop
    QString PersistedTile; // the desktop's tile value as read ("1", "0" or "")
    int AppliedTileValue = 0; // the tile box at the last application
    QString TileChecked = platform::kOff; // the tile box, "ON"/"OFF"
    QString CurrentTile = QStringLiteral("0"); // the tile box as a flag, "1"/"0"
    QString PendingTile; // "1"/"0" chosen for the next application, "" for none
    QString SizeCheckRunning = platform::kOff; // the size rule is setting the tile box
    QString FromArchive = platform::kOff; // the selected list entry names an archive
    int BitmapWidth = 0; // the last size read from a bitmap's header
    int BitmapHeight = 0;
    QString ArchiveDialog = platform::kOn;
    // Pictures of every format the program reads, or Windows bitmaps only
    // ("OFF"); start-up sets it from WIN.INI, where no key means "ON".
    QString AllFormats = platform::kOff;
    QString ArchiveOptions;
    double NormalWidth = 7485; // twips
    double NormalHeight = 0;
    int LastListClick = -1;
    int MemberPosition = -1;
    // The row, file or member from which the next automatic change goes on.
    int ListPosition = -1;
    // "ON" while ChangeWallpaper runs: selections it makes search nothing.
    QString ChangeInProgress = platform::kOff;
    QString CountdownHold = platform::kOff;
    // A pause condition holds, and the second of the day it began.
    QString Paused = platform::kOff;
    int PauseStart = 0;

    // Main window: the unsaved-changes flag carried across a minimised stretch.
    bool MinimizeSaved = false;
    QString ChangedBeforeMinimize = platform::kOff;

    // Preview: the picture last shown in the preview pane ("" when none or
    // cleared; an extracted member keeps its name after it is deleted), and
    // whether the pane shows a screen capture.
    QString PreviewPath;
    QString PreviewIsCapture = platform::kOff;
    // File chooser: its last directory in this run, and the path it returned
    // ("" for none).
    QString ChooserDir;
    QString ChooserResult;

    // Document viewer: the file the plain viewer shows (set by its caller),
    // and the row the document search goes on from, kept for the whole run.
    QString ViewerFile;
    int SearchPosition = 0;
};

} // namespace settings
