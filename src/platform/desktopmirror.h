// SPDX-License-Identifier: MIT
#pragma once

#include "atomicfile.h"
#include "dosworld.h"
#include "environment.h"
#include "result.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform
{

// WIN.INI [Desktop] and HKEY_CURRENT_USER\Control Panel\desktop hold the
// values Wallpaper, TileWallpaper, WallpaperStyle and Pattern as one store,
// as on Windows: Profile and Registry call this after each write of theirs so
// the other side gets the same. Names compare ignoring case; an existing
// value keeps its spelling on the other side, a new one is written with the
// spelling of the call. Registry values are written as REG_SZ.
//
// Contract: a write of a mirrored value runs under both files' locks, taken
// by lockBoth() in the one order every writer keeps (WIN.INI, then
// user.reg), so the two files never disagree once a writer is done and two
// writers never wait for each other in a circle. The copies below run under
// those locks (they take none); a copy that changes nothing writes nothing.
// Errors name the file and the reason. Not thread-safe; the DosWorld and
// Environment must outlive the object.
class DesktopMirror
{
public:
    DesktopMirror(const DosWorld& world, const Environment& environment);

    static bool isMirrored(const QString& valueName);
    static bool isDesktopSection(const QString& section);
    static bool isDesktopKey(const QStringList& path);
    // True when deleting the key at path deletes Control Panel\desktop.
    static bool containsDesktopKey(const QStringList& path);

    Result<QString> winIniPath() const; // host path of WIN.INI
    QString userRegPath() const; // host path of user.reg
    bool isWinIni(const QString& hostPath) const;

    struct Locks {
        std::unique_ptr<FileLock> winIni;
        std::unique_ptr<FileLock> userReg;
    };
    // Fails, naming the file, when either lock cannot be had.
    Result<Locks> lockBoth() const;

    // A value written (nullopt: deleted) in WIN.INI [Desktop]; names that
    // are not mirrored are ignored.
    Status toRegistry(const QString& name, const std::optional<QString>& value) const;
    // A value written (nullopt: deleted) in Control Panel\desktop.
    Status toWinIni(const QString& name, const std::optional<QString>& value) const;
    // The whole of one side deleted: the mirrored values go on the other.
    Status removeAllFromRegistry() const;
    Status removeAllFromWinIni() const;

private:
    const DosWorld& m_world;
    const Environment& m_environment;
};

} // namespace platform
