// SPDX-License-Identifier: MIT
#include "desktopmirror.h"

#include "inifile.h"
#include "regfile.h"

#include <QFileInfo>

namespace platform
{

namespace
{

// The four value names kept in step between WIN.INI and the registry; isMirrored and both
// removeAll methods go by this list, so a name added here is both copied and removed on each side.
const QStringList kMirrored = { QStringLiteral("Wallpaper"), QStringLiteral("TileWallpaper"),
    QStringLiteral("WallpaperStyle"), QStringLiteral("Pattern") };
const QString kSection = QStringLiteral("Desktop");
// The key under HKEY_CURRENT_USER as its two parts, so isDesktopKey and containsDesktopKey can
// compare it part by part, ignoring case.
const QStringList kKey = { QStringLiteral("Control Panel"), QStringLiteral("desktop") };

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Resolves links and "." or ".." so two spellings of the WIN.INI path compare equal;
// canonicalFilePath is empty for a file that does not exist, and the absolute path then lets a
// WIN.INI not yet created still match.
QString canonical(const QString& hostPath)
{
    const QString c = QFileInfo(hostPath).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(hostPath).absoluteFilePath() : c;
}

} // namespace

DesktopMirror::DesktopMirror(const DosWorld& world, const Environment& environment)
    : m_world(world)
    , m_environment(environment)
{
}

bool DesktopMirror::isMirrored(const QString& valueName)
{
    return kMirrored.contains(valueName.trimmed(), Qt::CaseInsensitive);
}

bool DesktopMirror::isDesktopSection(const QString& section) { return same(section.trimmed(), kSection); }

bool DesktopMirror::isDesktopKey(const QStringList& path)
{
    return path.size() == 2 && same(path[0], kKey[0]) && same(path[1], kKey[1]);
}

// True only when path is a prefix of kKey: {"Control Panel"} or {"Control Panel", "desktop"}. An
// empty path, or one of three or more parts (a key below desktop), gives false.
bool DesktopMirror::containsDesktopKey(const QStringList& path)
{
    if (path.isEmpty() || path.size() > 2)
        return false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!same(path[i], kKey[i]))
            return false;
    }
    return true;
}

Result<QString> DesktopMirror::winIniPath() const
{
    // Trailing backslashes are dropped so that "C:\WINDOWS\" still gives "C:\WINDOWS\WIN.INI" and
    // not a doubled separator.
    QString windir = m_environment.windowsDirectory();
    while (windir.endsWith(u'\\'))
        windir.chop(1);
    return m_world.toHost(windir + QStringLiteral("\\WIN.INI"));
}

QString DesktopMirror::userRegPath() const { return m_world.prefixRoot() + QStringLiteral("/user.reg"); }

bool DesktopMirror::isWinIni(const QString& hostPath) const
{
    Result<QString> win = winIniPath();
    return win && canonical(win.value()) == canonical(hostPath);
}

// WIN.INI is locked first and user.reg second, the order the class contract asks of every writer;
// Locks is returned only when both are held.
Result<DesktopMirror::Locks> DesktopMirror::lockBoth() const
{
    Locks locks;
    Result<QString> win = winIniPath();
    if (!win)
        return fail(win.error());
    locks.winIni = std::make_unique<FileLock>(win.value());
    if (!locks.winIni->locked())
        return fail(locks.winIni->error());
    locks.userReg = std::make_unique<FileLock>(userRegPath());
    if (!locks.userReg->locked())
        return fail(locks.userReg->error());
    return locks;
}

Status DesktopMirror::toRegistry(const QString& name, const std::optional<QString>& value) const
{
    if (!isMirrored(name))
        return {};
    // The trimmed name is what the registry gets, so a name read with blanks around it from
    // WIN.INI still lands on the same registry value.
    const QString key = name.trimmed();
    return updateRegFile(
        userRegPath(),
        [&](RegDocument& doc) { return value ? doc.setText(kKey, key, *value) : doc.removeValue(kKey, key); },
        FileLocking::Held);
}

Status DesktopMirror::toWinIni(const QString& name, const std::optional<QString>& value) const
{
    if (!isMirrored(name))
        return {};
    Result<QString> path = winIniPath();
    if (!path)
        return fail(path.error());
    return updateIniValue(path.value(), kSection, name, value, FileLocking::Held);
}

Status DesktopMirror::removeAllFromRegistry() const
{
    return updateRegFile(
        userRegPath(),
        [&](RegDocument& doc) {
            bool changed = false;
            // `|=` rather than `||` so that every name is removed even after one has already
            // changed the document.
            for (const QString& n : kMirrored)
                changed |= doc.removeValue(kKey, n);
            return changed;
        },
        FileLocking::Held);
}

Status DesktopMirror::removeAllFromWinIni() const
{
    Result<QString> path = winIniPath();
    if (!path)
        return fail(path.error());
    return updateIniFile(
        path.value(),
        [&](IniDocument& doc) {
            bool changed = false;
            for (const QString& n : kMirrored)
                changed |= doc.removeKey(kSection, n);
            return changed;
        },
        FileLocking::Held);
}

} // namespace platform
