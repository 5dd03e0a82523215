// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/archiveaccess.h"
#include "platform/result.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <random>

namespace mainwindow
{
class MainContext;
}

namespace engine
{

// Who runs the apply step: the automatic change or the 壁紙変更 button. They
// differ in what they keep afterwards and in how they report a failure.
enum class ApplyCaller { ChangeWallpaper, Command1 };

using mainwindow::isBareMemberName;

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

    // Hands `path` to the desktop and keeps the books. `extractedMember` is
    // the member name when the caller has just extracted the picture from an
    // archive for this application into TempDir (the picture is then an
    // archive picture and its file is deleted afterwards), "" for a picture
    // file of the user's. The caller has written the tile flag it decided.
    // Returns false when the automatic change finds the path already shown
    // and applies nothing.
    bool applyStep(const QString& path, const QString& extractedMember, ApplyCaller caller);

private:
    bool normalRun() const;
    QString tempDir() const;
    void writeTile(const QString& flag);
    void reportStoreFailure(const QString& reason);
    void writeLastLzhWall(const QString& path);
    int extract(const QString& archive, const QString& member);
    void showOnDesktop(const QString& path, std::uint32_t flags);
    void removeExtracted(const QString& path, const QString& member, ApplyCaller caller);
    void reportStepFailure(ApplyCaller caller, const QString& path, const QString& reason);
    void reselect(const QString& path);

    // The picks of the three sources: true with the picture (and the member
    // extracted for it, "" for a picture file) when there is one to apply.
    bool pickFromList(QString& path, QString& member);
    bool pickFromArchives(QString& path, QString& member);
    bool pickFromDirectory(QString& path);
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
