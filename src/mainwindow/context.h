// SPDX-License-Identifier: MIT
#pragma once

#include "archiveaccess.h"
#include "form1.h"
#include "platform/sharedkeys.h"
#include "services.h"
#include "settings/appstate.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace mainwindow
{

class Archiver;

// The class of every window of the main program, by which a second
// instance finds the first.
inline const QString kWindowClass = QStringLiteral("Vellumax");

// The two boxes a preview is fitted into: the main window's own (the
// largest size with the picture's proportions) and the file chooser's
// (always the full width for a landscape picture).
enum class PreviewBox { Pane, Chooser };

// Everything that puts a picture on the desktop names itself, because the
// callers differ in what they keep afterwards and in how they report a
// failure: the automatic change, the 壁紙変更 button, a dropped picture, the
// emergency wallpaper (and the way back from it), the erase button and the
// tile box's redraw.
enum class ApplyCaller { ChangeWallpaper, Command1, Drop, Emergency, Erase, Redraw };

// The title of every box about a dropped picture.
inline const QString kDropTitle = QStringLiteral("ドラッグ & ドロップ");

// Texts more than one window shows: the save command's caption, which titles
// its boxes, and the start of the box that reports a failed save; the title
// of the font boxes; the title of the boxes about the bitmap editor.
inline const QString kSaveTitle = QStringLiteral("設定保存");
inline const QString kSaveFailed = QStringLiteral("設定を保存できませんでした。\r\n");
inline const QString kFontTitle = QStringLiteral("フォント設定");
inline const QString kBitmapEditorTitle = QStringLiteral("画像エディタ");

// A picture to put up. `member` is the bare member name when the caller has
// just extracted the picture from an archive into TempDir for this (the file
// is deleted afterwards), "" for a picture file of the user's. `tile` is the
// TileWallPaper flag to store first ("1" or "0"), "" to leave it as it is.
struct Picture {
    QString path;
    QString member;
    QString tile;
};

// What the current source has selected for the 壁紙変更 button and the
// preview: a picture file, or a member still to be extracted from an
// archive. `ready` is false when nothing is selected that could be shown.
struct SelectedPicture {
    bool ready = false;
    // List mode: the selected entry (empty when none is selected).
    settings::WallpaperEntry entry;
    QString path;
    QString archive;
    QString member;
};

// The members of the archive listed last, shared by the pane that shows
// them (List2) and the automatic change that walks them: the archive's DOS
// path, its members (lower case), whether the listing succeeded (its box
// was shown when not) and whether the automatic change running now made it.
struct MemberListing {
    QString archive;
    QStringList members;
    bool listed = false;
    bool byThisChange = false;
};

// Whose archive is listed: a list entry's is looked for first and named in a
// box when missing; an archive of the directory is listed as found there.
enum class ListedArchive { ListEntry, DirectoryFile };

// Holds the countdown for as long as it lives: CountdownHold is "ON" from
// its making and "OFF" once it ends, however its scope is left.
class HeldCountdown
{
public:
    explicit HeldCountdown(settings::AppState& state)
        : m_state(state)
    {
        m_state.CountdownHold = platform::kOn;
    }
    ~HeldCountdown() { m_state.CountdownHold = platform::kOff; }
    HeldCountdown(const HeldCountdown&) = delete;
    HeldCountdown& operator=(const HeldCountdown&) = delete;

private:
    settings::AppState& m_state;
};

// Diagnostics of the main program, on standard error.
void warn(const QString& text);

// What one subsystem offers the others. The owner's entry fills its hooks
// when it connects; a hook nobody filled is empty, and callers go through
// the context's call helpers, which then do nothing. Subsystems on the same
// floor reach each other only through these.
struct Hooks {
    // The wallpaper engine: the next wallpaper now; the built-in wallpaper
    // (restore: put back what the user chose before).
    std::function<void()> ChangeWallpaper;
    std::function<void(bool restore)> ApplyEmergencyWallpaper;
    // The one way a picture reaches the desktop; false when nothing was put
    // up (the automatic change found the picture already shown).
    std::function<bool(const Picture& picture, ApplyCaller caller)> applyPicture;
    // The preview's show step: one picture (a DOS path) into the preview
    // pane, fitted into `box`; `extractedMember`, when not "", is the bare
    // member name the caller extracted the file as, deleted afterwards.
    std::function<void(const QString& path, PreviewBox box, const QString& extractedMember)> showPreview;
    // The document viewer: open one of the program's documents.
    std::function<void(const QString& document)> openViewer;
    // The countdown: one tick now (the window was restored).
    std::function<void()> countdownTick;
    // The mini countdown window shown while the main window is minimised.
    std::function<void()> openMiniWindow;
    std::function<void()> closeMiniWindow;
    std::function<void(const QString& text)> updateMiniWindow;
    // Files dropped while the main window is minimised (the shell's drop
    // handling), and whether drops are taken now: a window that stays on
    // screen meanwhile hands its drops here and shows a drag refused while
    // they are not taken.
    std::function<void(const QList<QUrl>& urls)> handleDroppedFiles;
    std::function<bool()> dropsWatched;
};

// Everything a handler of the main window may use: the state, the window,
// the services, the shifted message box, the archive access and the hooks
// of the other subsystems. One per program, made by the shell.
class MainContext
{
public:
    MainContext(settings::AppState& state, Form1& form1, Services& services);
    ~MainContext();
    MainContext(const MainContext&) = delete;
    MainContext& operator=(const MainContext&) = delete;

    settings::AppState& state;
    Form1& form1;
    Services& services;
    Hooks hooks;

    // The second of the day now, 0 to 86399.
    int nowSecond() const;
    // The countdown does not count time spent in a box: StartTime moves on
    // by the seconds since openedSecond.
    void ShiftStartTime(int openedSecond);
    // A message box over the main window, with StartTime shifted by the time
    // it stayed open.
    int MsgBoxShifted(const QString& prompt, int style, const QString& title);

    // Lists `archive` into memberListing and returns it. While an automatic
    // change runs, the archive it has listed last is not listed again: the
    // panes that show the change's pick show that listing, so the archive
    // is read (and a failure reported) once.
    const MemberListing& listMembers(const QString& archive, ListedArchive kind);
    MemberListing memberListing;

    // The directory archive members are extracted into: TempDir, or the
    // environment's when it is not set.
    QString tempDir() const;
    SelectedPicture selectedPicture() const;
    // Whether a file or member name is one the program takes as a picture,
    // by its extension and the all-formats switch.
    bool takesPicture(const QString& name) const;

    // The archiver library start-up found (a DOS path), "" when none.
    QString archiverLibrary;
    // That library, loaded on first use; null when none was found or it
    // cannot be loaded (archiverError() says why).
    Archiver* archiver();
    const QString& archiverError() const { return m_archiverError; }
    // Listing and extraction with this program's state, library and boxes.
    ArchiveAccess archiveAccess();

    // The hooks, called only when filled.
    void ChangeWallpaper();
    void ApplyEmergencyWallpaper(bool restore);
    bool applyPicture(const Picture& picture, ApplyCaller caller);
    void openViewer(const QString& document);
    void showPreview(const QString& path, PreviewBox box, const QString& extractedMember = QString());

private:
    std::unique_ptr<Archiver> m_archiver;
    bool m_archiverTried = false;
    QString m_archiverError;
};

} // namespace mainwindow
