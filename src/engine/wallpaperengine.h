// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/archiveaccess.h"
#include "mainwindow/context.h"
#include "platform/result.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <random>

namespace engine
{

using mainwindow::ApplyCaller;

using mainwindow::isBareMemberName;

// Where a walk through a source stands: the entry (a row of the wallpaper
// list, or an archive of the directory's file list) and the member of its
// archive, -1 for none.
struct WalkPlace {
    int entry = -1;
    int member = -1;
};

// The next picture of a walk: the place it stands at afterwards, the archive
// and member name when the entry is an archive (member -1 when that archive
// lists no member), and the picture's path (where a member is extracted to).
// `enteredEntry` is true when the walk went on to an entry (perhaps the same
// one again) rather than to the next member of the one it stood at.
struct WalkPick {
    WalkPlace place;
    QString archive;
    QString member;
    QString path;
    bool enteredEntry = false;
};

// Puts pictures on the desktop: the apply step both callers run, the size
// rule, and the main window's wallpaper commands (the 壁紙変更 button, the
// tile box, the erase button) with the emergency wallpaper. Made by
// engine::connect from the main window's context; lives as long as Form1.
class WallpaperEngine final : public QObject
{
    Q_OBJECT
public:
    explicit WallpaperEngine(mainwindow::MainContext& context);

    // Handlers of the main window.
    void Command1_Click();
    void Check1_Click();
    void Command14_Click();
    void Check2_Click();
    // The next wallpaper of the current source, in order or at random. A
    // call that arrives while one runs (from a tick or a click inside its
    // message box) returns at once.
    void ChangeWallpaper();
    // The emergency wallpaper, or with `restore` the picture the user chose
    // before.
    void ApplyEmergencyWallpaper(bool restore);

    // The size rule over the picture at `path`: sets the tile box and
    // TileWallPaper, and returns the flag written ("1" or "0").
    QString runSizeRule(const QString& path);

    // The one way a picture reaches the desktop: stores the tile flag the
    // caller decided, hands the picture to the desktop and keeps the books
    // the caller's column asks for (what was applied, the archive picture's
    // file and flags, what the next start brings back, the countdown's
    // start). Returns false when the automatic change finds the path
    // already shown and applies nothing.
    bool applyPicture(const mainwindow::Picture& picture, ApplyCaller caller);

private:
    bool normalRun() const;
    void writeTile(const QString& flag);
    void reportStoreFailure(const QString& reason);
    void writeLastLzhWall(const QString& path);
    int extract(const QString& archive, const QString& member);
    void showOnDesktop(const QString& path, std::uint32_t flags, ApplyCaller caller);
    void removeExtracted(const QString& path, const QString& member, ApplyCaller caller);
    void reportStepFailure(ApplyCaller caller, const QString& path, const QString& reason);
    void reselect(const QString& path);

    // The next pick of the list's walk from `from`, in order or at random:
    // rows that name no picture are passed over, an archive's members are
    // walked one by one before the walk goes on to the next row, and a list
    // of one archive walks that archive round. None when the list offers
    // nothing to change to. Archives are listed through the archiver; no
    // pane is touched.
    std::optional<WalkPick> nextListPick(WalkPlace from, bool random);
    // The same for the archives of the directory: the next member, or the
    // first of the next archive when these are used up.
    WalkPick nextArchivePick(WalkPlace from, bool random);
    // The members of a list row's archive or the directory's archive; none
    // for a picture file or when the archive cannot be listed. `asShown`
    // takes the listing the pane shows when it is this archive's (where
    // the walk stands); otherwise the archive is listed for this change.
    QStringList membersOf(const QString& archive, mainwindow::ListedArchive kind, bool asShown);
    QStringList listRowMembers(int row, bool asShown);
    QStringList directoryArchiveMembers(int file, bool asShown);
    settings::WallpaperEntry listRow(int row) const;
    QString directoryArchive(int file) const;

    // The picks of the three sources: true with the picture (the member
    // extracted for it, the tile flag the list entry gives) when there is
    // one to apply. The panes then show the pick as the user would have
    // selected it.
    bool pickFromList(mainwindow::Picture& picture);
    bool pickFromArchives(mainwindow::Picture& picture);
    bool pickFromDirectory(mainwindow::Picture& picture);
    // A failed pick is remembered with the desktop's picture of the moment;
    // the start-up change of a later run that finds the same picture moves
    // its selection to that place first, so the walk never sticks.
    QString walkAnchor() const;
    void rememberFailedPick(const QString& source, const QString& member);
    void forgetFailedPick();
    void resumePastFailedPick();
    // A random index among n, from the generator seeded for this change.
    int randomIndex(int n);
    bool archiverBusy();

    mainwindow::MainContext& m_context;
    bool m_desktopFailureShown = false;
    bool m_storeFailureShown = false;
    std::mt19937 m_random;
};

} // namespace engine
