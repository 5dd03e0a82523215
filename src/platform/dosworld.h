// SPDX-License-Identifier: MIT
#pragma once

#include "atomicfile.h"
#include "result.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <climits>
#include <optional>

namespace platform
{

// What a drive box shows for a drive leading to the host folder `target`:
// the label of the file system whose top it is (as udev lists labels in
// `labelsDir`), else the folder's own name; the host root is "/".
QString driveLabel(const QString& target, const QString& labelsDir = QStringLiteral("/dev/disk/by-label"));

// The mapping between DOS paths ("C:\WINDOWS\SEA.BMP") and host paths.
//
// Contract:
// - Drives are the entries "<letter>:" of <prefix>/dosdevices (symbolic
//   links or folders). A drive whose target is missing is not ready.
// - DOS -> host: "X:\a\b" is absolute; "X:a" is relative to drive X's current
//   directory; "\a" is relative to the current drive's root; "a" to the
//   current directory. "/" counts as "\". "." is dropped, ".." removes one
//   component and never climbs above the drive root. As on Windows, a
//   name's trailing blanks and dots are ignored ("SEA.BMP  " and "SEA.BMP."
//   name SEA.BMP); a component that is nothing else ("...", ". ") is
//   dropped like ".". Each component is matched against what exists, an
//   exact match first, then ignoring case; a host name that itself ends in
//   blanks or dots is found by its full name when no name without them
//   exists. From the first component that does not exist on, the rest is
//   taken without the trailing blanks and dots. Host names that cannot be
//   DOS names (see isDosName) are never matched.
// - Host -> DOS: the drive whose (canonical) target is the longest prefix of
//   the (canonical) host path; the components joined with "\". Fails when no
//   drive holds the path or a component cannot be a DOS name.
// - "The current directory of a drive" is the last directory used on that
//   drive in this run (setCurrentDirectory), its root at first.
// - A lookup ignoring case reads a directory once and keeps its names by
//   their case-folded form while the directory is unchanged (same inode,
//   modification and change time), so looking up every file of a large
//   directory is linear, and a file added or removed is seen at once.
// - A path whose host form would be longer than the host takes
//   (kMaxHostPathBytes) is refused with an error saying so; a DOS path of
//   more characters than that is refused before any part of it is looked
//   at. Mapping is linear in the path's length.
// Errors name the DOS path and the reason. Not thread-safe; owned by main and
// handed down by reference.
class DosWorld
{
public:
    // The longest host path the host's file calls take, in bytes, without
    // the terminating zero.
    static constexpr qsizetype kMaxHostPathBytes = PATH_MAX - 1;

    explicit DosWorld(QString prefixRoot);

    const QString& prefixRoot() const { return m_prefix; }

    struct Drive {
        QChar letter; // upper case
        QString target; // canonical host path, empty when not ready
        bool ready = false;
        // The file system's label when the target is the top of a labelled
        // file system, else the target folder's own name ("/" for the host
        // root); empty when not ready.
        QString label;
    };
    // Every drive, A to Z order. The links are read again only when the
    // dosdevices folder changed; whether a drive is ready is looked at on
    // each call.
    QList<Drive> drives() const;
    std::optional<Drive> drive(QChar letter) const;

    // The host path a DOS path names (see the contract above).
    Result<QString> toHost(const QString& dosPath) const;
    // The DOS path of a host path.
    Result<QString> toDos(const QString& hostPath) const;

    // Makes a DOS path absolute and normal ("c:\windows\..\a" -> "C:\a",
    // letters of the drive upper-cased, other components kept as written).
    Result<QString> absolute(const QString& dosPath) const;

    QChar currentDrive() const { return m_currentDrive; }
    QString currentDirectory(QChar letter) const; // "X:\" at first
    // Records dosPath (absolute, normal) as its drive's current directory and
    // makes that drive current.
    void setCurrentDirectory(const QString& dosPath);

    // True when a host file name can appear in a DOS listing: valid UTF-8 and
    // none of \ : * ? " < > | nor control characters.
    static bool isDosName(const QByteArray& hostName);

private:
    struct Parsed {
        QChar letter;
        QStringList components; // without trailing blanks and dots
        QStringList written; // the same components as written
    };
    Result<Parsed> parse(const QString& dosPath) const;
    // The existing entry of hostDir that `name` names: exact first, then
    // ignoring case.
    std::optional<QString> matchEntry(const QString& hostDir, const QString& name) const;
    void refreshDriveLinks() const;

    struct DriveLink {
        bool present = false; // an entry "<letter>:" exists
        QString target; // canonical, empty when the link leads nowhere
        QString label; // what the drive box shows for a ready drive
    };
    struct DirectoryIndex {
        FileStamp stamp;
        QHash<QString, QString> byFoldedName; // the smallest name of each folded form
    };

    QString m_prefix;
    mutable std::optional<FileStamp> m_dosdevicesStamp;
    mutable std::array<std::optional<DriveLink>, 26> m_driveLinks;
    mutable QHash<QString, DirectoryIndex> m_directories;
    QChar m_currentDrive = u'C';
    QHash<QChar, QString> m_currentDirs;
};

} // namespace platform
