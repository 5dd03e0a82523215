// SPDX-License-Identifier: MIT
#include "prefix.h"

#include "atomicfile.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

QByteArray crlf(const char* text)
{
    // Each "\n" of the literal becomes "\r\n", so "a\nb\n" becomes "a\r\nb\r\n" and the initial
    // files get DOS line ends.
    QByteArray bytes(text);
    bytes.replace("\n", "\r\n");
    return bytes;
}

Status makeDir(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // EEXIST counts as success only when the existing entry is a folder, links followed. So a
    // folder made by another process at the same moment is no error, while a plain file there
    // reports ENOTDIR.
    if (::mkdir(name.constData(), 0755) == 0 || errno == EEXIST) {
        if (QFileInfo(path).isDir())
            return {};
        return fail(QStringLiteral("%1: %2").arg(path, systemError(ENOTDIR)));
    }
    return fail(QStringLiteral("%1: %2").arg(path, systemError(errno)));
}

Status makeLink(const QString& link, const QString& target)
{
    const QByteArray name = QFile::encodeName(link);
    struct stat st {
    };
    // lstat does not follow links, so any existing entry at the drive's name is left as it is, a
    // dangling link or one pointing elsewhere included.
    if (::lstat(name.constData(), &st) == 0)
        return {}; // the user's drive: leave it
    // EEXIST here means another process made the entry between the lstat and this call; that entry
    // is accepted without checking its target.
    if (::symlink(QFile::encodeName(target).constData(), name.constData()) == 0 || errno == EEXIST)
        return {};
    return fail(QStringLiteral("%1: %2").arg(link, systemError(errno)));
}

Status makeFile(const QString& path, const QByteArray& contents)
{
    // An existing file is never rewritten, whatever it holds; this check without the lock spares
    // taking the lock in the usual case.
    if (QFileInfo::exists(path))
        return {};
    FileLock lock(path);
    if (!lock.locked())
        return fail(lock.error());
    if (QFileInfo::exists(path)) // another process made it while we waited
        return {};
    // The atomic write lets other processes see either no file or the whole contents, never a
    // partly written one.
    return writeFileAtomic(path, contents);
}

// A path as it is, bytes outside printable ASCII written \xHH.
QString shownBytes(const QByteArray& path)
{
    QString shown;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x20 to 0x7e show as themselves, all others as two lower-case hex digits, so a
        // byte 0xE9 shows as \xe9.
        if (u >= 0x20 && u < 0x7f)
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

Result<QString> defaultPrefixRoot()
{
    // Taken as bytes: a path is bytes on the host, and only bytes tell
    // whether the programs' own paths, which are text, can name it.
    QByteArray root = qgetenv("VELLUMAX_PREFIX");
    // An empty VELLUMAX_PREFIX counts as unset. XDG_DATA_HOME is used only when it is absolute;
    // otherwise HOME is used, and Qt's home path when HOME is empty.
    if (root.isEmpty()) {
        QByteArray data = qgetenv("XDG_DATA_HOME");
        if (!data.startsWith('/')) {
            QByteArray home = qgetenv("HOME");
            if (home.isEmpty())
                home = QFile::encodeName(QDir::homePath());
            data = home + "/.local/share";
        }
        root = data + "/vellumax";
    }
    // A relative prefix is joined to the current directory, so "pfx" run in /tmp becomes
    // "/tmp/pfx". getcwd with a null buffer allocates the result, and the unique_ptr frees it.
    if (!root.startsWith('/')) {
        std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
        if (!here)
            return fail(QStringLiteral("%1: %2").arg(shownBytes(root), systemError(errno)));
        root = QByteArray(here.get()) + '/' + root;
    }
    // The whole absolute path is checked, so a current directory with non-UTF-8 bytes fails even
    // when the variable itself is plain ASCII.
    if (!isValidUtf8(root))
        return fail(QStringLiteral("%1: the prefix's path is not valid UTF-8, so the programs cannot name the files "
                                   "in it; set VELLUMAX_PREFIX to another folder")
                        .arg(shownBytes(root)));
    // cleanPath drops "." and doubled slashes and resolves "..", so "/tmp/./a//b/.." gives
    // "/tmp/a".
    return QDir::cleanPath(QString::fromUtf8(root));
}

QByteArray initialWinIni()
{
    return crlf("[windows]\n"
                "load=\n"
                "run=\n"
                "\n"
                "[Desktop]\n"
                "Wallpaper=(なし)\n"
                "TileWallpaper=0\n"
                "WallpaperStyle=0\n"
                "Pattern=(なし)\n"
                "IconTitleFaceName=ＭＳ Ｐゴシック\n"
                "IconTitleSize=9\n"
                "\n"
                "[colors]\n"
                "Background=0 128 128\n");
}

QByteArray initialSystemIni()
{
    return crlf("[boot]\n"
                "SCRNSAVE.EXE=(なし)\n"
                "\n"
                "[386Enh]\n");
}

QByteArray initialControlIni()
{
    // The classic pattern catalogue: eight rows of eight pixels, one byte a row.
    return crlf("[Patterns]\n"
                "(なし)=(なし)\n"
                "Boxes=127 65 65 65 65 65 127 0\n"
                "Paisley=2 7 7 2 32 80 80 32\n"
                "Weave=136 84 34 69 136 21 34 81\n"
                "Waffle=0 0 0 0 128 128 128 240\n"
                "Tulip=0 0 84 124 124 56 146 124\n"
                "Spinner=20 12 200 121 158 19 48 40\n"
                "Scottie=64 192 200 120 120 72 0 0\n"
                "Critters=0 80 114 32 0 5 39 2\n"
                "50% Gray=170 85 170 85 170 85 170 85\n"
                "Quilt=130 68 40 17 40 68 130 1\n"
                "Diamonds=32 80 136 80 32 0 0 0\n"
                "Thatches=248 116 34 71 143 23 34 113\n"
                "Pattern=224 128 142 136 234 10 14 0\n");
}

QByteArray initialUserReg()
{
    return crlf("REGEDIT4\n"
                "\n"
                "[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
                "\"Wallpaper\"=\"(なし)\"\n"
                "\"TileWallPaper\"=\"0\"\n"
                "\"WallpaperStyle\"=\"0\"\n"
                "\"Pattern\"=\"(なし)\"\n"
                "\"ScreenSaveActive\"=\"0\"\n"
                "\"ScreenSaveTimeOut\"=\"600\"\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Plus!]\n"
                "\n");
}

Status ensurePrefixLayout(const QString& prefixRoot)
{
    // The path is cleaned before the absolute check, so "/a/../b" is taken as "/b"; a relative
    // path is refused, not resolved.
    const QString root = QDir::cleanPath(prefixRoot);
    if (!QDir::isAbsolutePath(root))
        return fail(QStringLiteral("%1: the prefix must be an absolute path").arg(prefixRoot));
    // mkpath creates the root together with any missing parents and returns true when the folder
    // already exists.
    if (Status s = QDir().mkpath(root) ? Status() : fail(QStringLiteral("%1: cannot create").arg(root)); !s)
        return s;
    const QString windows = root + QStringLiteral("/drive_c/WINDOWS");
    // Parents come before their children in this list (drive_c, then WINDOWS, then SYSTEM) because
    // makeDir creates one level only and fails when the parent is missing.
    for (const QString& dir : { root + QStringLiteral("/dosdevices"), root + QStringLiteral("/drive_c"), windows,
             windows + QStringLiteral("/SYSTEM"), windows + QStringLiteral("/SYSTEM32"),
             windows + QStringLiteral("/TEMP") }) {
        if (Status s = makeDir(dir); !s)
            return s;
    }
    // The links are made only after dosdevices exists. The c: target is relative, so the link
    // still points into the prefix after the prefix folder is moved.
    if (Status s = makeLink(root + QStringLiteral("/dosdevices/c:"), QStringLiteral("../drive_c")); !s)
        return s;
    if (Status s = makeLink(root + QStringLiteral("/dosdevices/z:"), QStringLiteral("/")); !s)
        return s;
    const struct {
        QString path;
        QByteArray contents;
    } files[] = {
        { windows + QStringLiteral("/WIN.INI"), initialWinIni() },
        { windows + QStringLiteral("/SYSTEM.INI"), initialSystemIni() },
        { windows + QStringLiteral("/CONTROL.INI"), initialControlIni() },
        { root + QStringLiteral("/user.reg"), initialUserReg() },
    };
    // The first failure stops the loop. Files already written stay, and a later run creates only
    // those still missing.
    for (const auto& f : files) {
        if (Status s = makeFile(f.path, f.contents); !s)
            return s;
    }
    return {};
}

} // namespace platform
