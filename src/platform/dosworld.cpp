// SPDX-License-Identifier: MIT
#include "dosworld.h"

#include "parsedfilecache.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace platform
{

namespace
{

// Caps how many directory indexes matchEntry keeps; when the cap is reached and a new directory
// must be stored, the whole cache is emptied rather than one entry evicted.
constexpr qsizetype kDirectoriesKept = 8;

// Deleter for std::unique_ptr, so each opened DIR handle is closed on every return path, including
// the early returns inside the readdir loops.
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Windows ignores a name's trailing blanks and dots.
QString withoutTrailingBlanksAndDots(const QString& name)
{
    // Scans back from the end, so "SEA.BMP. " gives "SEA.BMP"; a name made only of blanks and dots
    // ("...") gives an empty string, which parse then drops.
    qsizetype end = name.size();
    while (end > 0 && (name.at(end - 1) == u' ' || name.at(end - 1) == u'.'))
        --end;
    return name.left(end);
}

bool isPathPrefix(const QString& prefix, const QString& path)
{
    // The root holds every absolute path; any other prefix must end at a component boundary, so
    // "/mnt/c" holds "/mnt/c/x" but not "/mnt/cd".
    if (prefix == u'/')
        return path.startsWith(u'/');
    return path == prefix || path.startsWith(prefix + u'/');
}

// Canonical form of a host path that may not exist: the longest existing
// ancestor is resolved, the rest appended.
QString canonicalHost(const QString& hostPath)
{
    // canonicalFilePath is empty for a path that does not exist, so the last component is moved
    // into tail until an ancestor resolves. For example, with "/a/link/new/f" where "new" is
    // missing, "/a/link" resolves and "new/f" is appended to it.
    QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    QStringList tail;
    QString head = path;
    while (!head.isEmpty()) {
        QString canon = QFileInfo(head).canonicalFilePath();
        if (!canon.isEmpty()) {
            if (tail.isEmpty())
                return canon;
            return QDir::cleanPath(canon + u'/' + tail.join(u'/'));
        }
        const qsizetype slash = head.lastIndexOf(u'/');
        if (slash < 0)
            break;
        tail.prepend(head.mid(slash + 1));
        // Stepping up from "/x" gives "/"; stepping up from "/" gives an empty head, which ends
        // the loop, and the cleaned absolute path is returned unresolved.
        head = slash == 0 ? (head == QStringLiteral("/") ? QString() : QStringLiteral("/")) : head.left(slash);
    }
    return path;
}

QString tooLongForTheHost(const QString& dosPath)
{
    constexpr qsizetype kShown = 40;
    // Only the first 40 characters are shown, followed by "...", so a path long enough to be
    // refused does not swamp the message.
    const QString shown = dosPath.size() > kShown ? dosPath.left(kShown) + QStringLiteral("...") : dosPath;
    return QStringLiteral("%1: the path is longer than the host allows (%2 bytes)")
        .arg(shown)
        .arg(DosWorld::kMaxHostPathBytes);
}

// udev names a label's link with \xNN for the bytes a file name cannot
// hold as they are (a blank, a slash).
QString unescapeUdevName(const QByteArray& name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool ok = false;
        // Needs a backslash, an 'x' and two more bytes after it; "My\x20Disk" becomes "My Disk".
        // When the two bytes are not hex, ok stays false and the backslash is copied as it is.
        const int byte = i + 3 < name.size() && name.at(i) == '\\' && name.at(i + 1) == 'x'
            ? name.mid(i + 2, 2).toInt(&ok, 16)
            : 0;
        if (ok) {
            out.append(char(byte));
            i += 3;
        } else {
            out.append(name.at(i));
        }
    }
    return QString::fromUtf8(out);
}

// The label of the file system whose top `dir` is, if it has one.
QString fileSystemLabel(const QString& dir, const QString& labelsDir)
{
    struct stat here {
    }, above {};
    // A directory is the top of a file system when its device differs from that of its parent;
    // otherwise there is no label to find.
    if (::stat(QFile::encodeName(dir).constData(), &here) != 0
        || ::stat(QFile::encodeName(dir + QStringLiteral("/..")).constData(), &above) != 0
        || here.st_dev == above.st_dev)
        return {};
    std::unique_ptr<DIR, DirCloser> labels(::opendir(QFile::encodeName(labelsDir).constData()));
    if (!labels)
        return {};
    while (dirent* e = ::readdir(labels.get())) {
        const QByteArray name(e->d_name);
        if (name.startsWith('.'))
            continue;
        struct stat device {
        };
        // stat follows the label link to its device node; the label matches when that block device
        // is the one this directory lives on.
        if (::stat(QFile::encodeName(labelsDir).append('/').append(name).constData(), &device) == 0
            && S_ISBLK(device.st_mode) && device.st_rdev == here.st_dev)
            return unescapeUdevName(name);
    }
    return {};
}

} // namespace

QString driveLabel(const QString& target, const QString& labelsDir)
{
    if (target.isEmpty())
        return {};
    // An empty target (a drive that is not ready) has no label, and the host root shows as "/".
    if (target == u'/')
        return target;
    const QString label = fileSystemLabel(target, labelsDir);
    return label.isEmpty() ? QFileInfo(target).fileName() : label;
}

DosWorld::DosWorld(QString prefixRoot)
    : m_prefix(QDir::cleanPath(std::move(prefixRoot)))
{
}

bool DosWorld::isDosName(const QByteArray& hostName)
{
    if (hostName.isEmpty() || !isValidUtf8(hostName))
        return false;
    // Bytes of 0x80 and above pass, since they belong to UTF-8 sequences already checked above;
    // '/' cannot occur inside a host name.
    for (char c : hostName) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return false;
    }
    return true;
}

QList<DosWorld::Drive> DosWorld::drives() const
{
    QList<Drive> result;
    for (char c = 'a'; c <= 'z'; ++c) {
        // drive() refreshes the links on each call, but after the first call it only rereads them
        // when dosdevices has changed or is not yet settled.
        if (auto d = drive(QChar::fromLatin1(c)))
            result.append(*d);
    }
    return result;
}

void DosWorld::refreshDriveLinks() const
{
    const std::optional<FileStamp> now = stampOf(m_prefix + QStringLiteral("/dosdevices"));
    // A folder changed within the file system's clock tick could change
    // again unseen; it is read afresh until it has settled.
    if (now && m_dosdevicesStamp == now && isSettled(*now))
        return;
    m_dosdevicesStamp = now;
    // Emptying every slot makes drive() follow each link again, lazily, the next time that letter
    // is asked for.
    m_driveLinks.fill(std::nullopt);
}

std::optional<DosWorld::Drive> DosWorld::drive(QChar letter) const
{
    // The dosdevices entries are named with lower-case letters ("c:"), and the slots are indexed
    // from 'a'.
    const QChar lower = letter.toLower();
    if (lower < u'a' || lower > u'z')
        return std::nullopt;
    refreshDriveLinks();
    std::optional<DriveLink>& link = m_driveLinks[lower.unicode() - u'a'];
    // A link that led nowhere is followed again: its target may have come.
    if (!link || (link->present && link->target.isEmpty())) {
        const QFileInfo info(m_prefix + QStringLiteral("/dosdevices/") + lower + u':');
        // exists() follows the link and is false for a dangling one, so isSymLink keeps such a
        // drive present but with an empty target.
        link = DriveLink { info.exists() || info.isSymLink(), info.canonicalFilePath(), {} };
        link->label = driveLabel(link->target);
    }
    if (!link->present)
        return std::nullopt;
    Drive d;
    d.letter = lower.toUpper();
    const QString& canon = link->target;
    struct stat st {
    };
    // Readiness is checked on every call, because the cached target may have been removed or
    // replaced by a non-directory since the link was read.
    d.ready = !canon.isEmpty() && ::stat(QFile::encodeName(canon).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    d.target = d.ready ? canon : QString();
    if (d.ready)
        d.label = link->label;
    return d;
}

std::optional<QString> DosWorld::matchEntry(const QString& hostDir, const QString& name) const
{
    const QByteArray exact = QFile::encodeName(hostDir + u'/' + name);
    struct stat st {
    };
    // lstat, so an entry that is itself a dangling link still matches by its exact name.
    if (::lstat(exact.constData(), &st) == 0)
        return name;
    const std::optional<FileStamp> stamp = stampOf(hostDir);
    if (!stamp)
        return std::nullopt;
    auto kept = m_directories.constFind(hostDir);
    // The index is rebuilt when this directory has none or its stamp differs, so an added or
    // removed file is seen on the next lookup.
    if (kept == m_directories.constEnd() || kept->stamp != *stamp) {
        std::unique_ptr<DIR, DirCloser> dir(::opendir(QFile::encodeName(hostDir).constData()));
        if (!dir)
            return std::nullopt;
        DirectoryIndex index { *stamp, {} };
        while (dirent* e = ::readdir(dir.get())) {
            const QByteArray raw(e->d_name);
            if (raw == "." || raw == ".." || !DosWorld::isDosName(raw))
                continue;
            QString candidate = QString::fromUtf8(raw);
            // Several names differing only in case: the smallest, so the
            // choice does not depend on directory order.
            QString& slot = index.byFoldedName[candidate.toCaseFolded()];
            // QString comparison orders by UTF-16 code units, so of "Sea.bmp" and "SEA.BMP" (same
            // folded form) "SEA.BMP" is kept, whatever readdir's order.
            if (slot.isEmpty() || candidate < slot)
                slot = std::move(candidate);
        }
        // An unsettled index answers this one lookup but is not stored, so the next lookup reads
        // the directory again.
        if (!isSettled(*stamp)) {
            // It may change again within the same clock tick, unseen.
            QString found = index.byFoldedName.value(name.toCaseFolded());
            return found.isEmpty() ? std::nullopt : std::optional(std::move(found));
        }
        // A few directories are in use at a time (the prefix's, the one listed).
        if (m_directories.size() >= kDirectoriesKept && !m_directories.contains(hostDir))
            m_directories.clear();
        kept = m_directories.insert(hostDir, std::move(index));
    }
    // value() gives an empty string for a missing key; stored names are never empty because
    // isDosName rejects empty names.
    const QString found = kept->byFoldedName.value(name.toCaseFolded());
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

QString DosWorld::currentDirectory(QChar letter) const
{
    const QChar upper = letter.toUpper();
    // A drive never set has its root as its current directory.
    return m_currentDirs.value(upper, QString(upper) + QStringLiteral(":\\"));
}

void DosWorld::setCurrentDirectory(const QString& dosPath)
{
    Result<QString> abs = absolute(dosPath);
    if (!abs)
        return;
    // absolute() always starts with the upper-cased drive letter.
    const QChar letter = abs.value().at(0);
    m_currentDirs.insert(letter, abs.value());
    m_currentDrive = letter;
}

Result<DosWorld::Parsed> DosWorld::parse(const QString& dosPath) const
{
    QString path = dosPath;
    path.replace(u'/', u'\\');
    Parsed p;
    QString rest;
    bool rooted = false;
    // Only a letter before ':' names a drive, so "1:\x" fails with an error.
    if (path.size() >= 2 && path.at(1) == u':') {
        const QChar letter = path.at(0).toUpper();
        if (letter < u'A' || letter > u'Z')
            return fail(QStringLiteral("%1: not a valid drive").arg(dosPath));
        p.letter = letter;
        rest = path.mid(2);
    } else {
        p.letter = m_currentDrive;
        rest = path;
    }
    if (rest.startsWith(u'\\')) {
        rooted = true;
    }
    if (!rooted) {
        const QString cwd = currentDirectory(p.letter);
        // mid(3) skips "X:\"; with "C:\WINDOWS" current, "C:SYSTEM" gives WINDOWS, SYSTEM. The
        // stored directory is already normal, so written equals components here.
        p.components = cwd.mid(3).split(u'\\', Qt::SkipEmptyParts);
        p.written = p.components;
    }
    for (const QString& part : rest.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral("..")) {
            // Both lists are popped together so their indexes stay aligned; at the root ".." does
            // nothing, so it never climbs above it.
            if (!p.components.isEmpty()) {
                p.components.removeLast();
                p.written.removeLast();
            }
            continue;
        }
        const QString name = withoutTrailingBlanksAndDots(part);
        if (name.isEmpty())
            continue; // ".", "...", ". ": nothing to name
        p.components.append(name);
        // For "SEA.BMP.", components gets "SEA.BMP" and written keeps "SEA.BMP.", so toHost can
        // try both names.
        p.written.append(part);
    }
    return p;
}

Result<QString> DosWorld::absolute(const QString& dosPath) const
{
    Result<Parsed> p = parse(dosPath);
    if (!p)
        return fail(p.error());
    return QString(p->letter) + QStringLiteral(":\\") + p->components.join(u'\\');
}

Result<QString> DosWorld::toHost(const QString& dosPath) const
{
    // No host call takes a longer path; refused before anything is looked at.
    if (dosPath.size() > kMaxHostPathBytes)
        return fail(tooLongForTheHost(dosPath));
    Result<Parsed> p = parse(dosPath);
    if (!p)
        return fail(p.error());
    std::optional<Drive> d = drive(p->letter);
    if (!d)
        return fail(QStringLiteral("%1: drive %2: does not exist").arg(dosPath, QString(p->letter)));
    if (!d->ready)
        return fail(QStringLiteral("%1: drive %2: is not ready").arg(dosPath, QString(p->letter)));
    // Each component is matched in the directory built so far, then
    // appended: the path grows in place, never copied whole per component.
    QString host = d->target;
    // Once one component is missing, nothing below it can exist, so later components are appended
    // without being looked up.
    bool existing = true;
    for (qsizetype i = 0; i < p->components.size(); ++i) {
        const QString& part = p->components.at(i);
        const QString& written = p->written.at(i);
        std::optional<QString> match;
        if (existing) {
            match = matchEntry(host, part);
            // The stripped name is tried first; the name as written is used only when no stripped
            // name exists, so a host file "NOTES." is found only if no "NOTES" exists.
            if (!match && written != part)
                match = matchEntry(host, written);
            existing = match.has_value();
        }
        // Avoids a doubled slash when the drive's target is the host root.
        if (host != u'/')
            host += u'/';
        host += match ? *match : part;
    }
    // A UTF-16 unit takes at most three bytes: most paths need no encoding.
    if (host.size() * 3 > kMaxHostPathBytes && QFile::encodeName(host).size() > kMaxHostPathBytes)
        return fail(tooLongForTheHost(dosPath));
    return host;
}

Result<QString> DosWorld::toDos(const QString& hostPath) const
{
    // Drive targets are canonical, so the host path is made canonical too, resolving its links
    // before the prefix comparison.
    const QString canon = canonicalHost(hostPath);
    std::optional<Drive> best;
    for (const Drive& d : drives()) {
        if (!d.ready || !isPathPrefix(d.target, canon))
            continue;
        // The longest target wins: with C at "<prefix>/drive_c" and Z at "/", a file under drive_c
        // maps to C.
        if (!best || d.target.size() > best->target.size())
            best = d;
    }
    if (!best)
        return fail(QStringLiteral("%1: no drive holds this path").arg(hostPath));
    // Removes the target and its following slash; for the root target only the leading slash is
    // removed.
    QString rest = best->target == u'/' ? canon.mid(1) : canon.mid(best->target.size() + 1);
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!isDosName(part.toUtf8()))
            return fail(QStringLiteral("%1: the name %2 cannot be a DOS name").arg(hostPath, part));
    }
    return QString(best->letter) + QStringLiteral(":\\") + parts.join(u'\\');
}

} // namespace platform
