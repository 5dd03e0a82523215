// SPDX-License-Identifier: MIT
#include "dosfiles.h"

#include "atomicfile.h"
#include "bitmapdecoder.h"
#include "parsedfilecache.h"
#include "picturedecoder.h"
#include "pictureheader.h"
#include "textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform
{

namespace
{

// The extended attribute holding the DOS hidden and system bits as decimal text; a file without it
// reads as having neither.
constexpr char kAttrName[] = "user.vellumax.dosattrib";
constexpr int kHiddenBit = 0x02;
constexpr int kSystemBit = 0x04;

// Deleter for unique_ptr<DIR>, so the folder is closed on every return from readListing.
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Closes the descriptor when the scope ends; copying is deleted so it is closed once.
struct FdCloser {
    explicit FdCloser(int descriptor)
        : fd(descriptor)
    {
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() { ::close(fd); }
    int fd;
};

// Gives errors the form "DOSPATH: reason"; callers cut a helper's error after its last ": " and
// re-prefix it, so the message names the DOS path, not the host one.
QString withPath(const QString& dosPath, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(dosPath, reason);
}

// Case-insensitive match; "?" takes one character. On a mismatch after a "*", the star takes one
// more character and matching resumes: "README.TXT" against "*.TXT" retries from n = 1, 2 … until
// n = 6, where ".TXT" matches to the end.
bool wildcardMatch(QStringView name, QStringView wild)
{
    // Iterative glob with backtracking on the last "*".
    qsizetype n = 0, w = 0, starW = -1, starN = 0;
    while (n < name.size()) {
        if (w < wild.size() && (wild[w] == u'?' || wild[w].toUpper() == name[n].toUpper())) {
            ++n;
            ++w;
        } else if (w < wild.size() && wild[w] == u'*') {
            starW = w++;
            starN = n;
        } else if (starW >= 0) {
            w = starW + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end match nothing, so "ABC*" matches "ABC".
    while (w < wild.size() && wild[w] == u'*')
        ++w;
    // DOS: a trailing "." or ".*" also matches a name without extension.
    if (w < wild.size() && wild.mid(w) == u"." && !name.contains(u'.'))
        return true;
    if (w < wild.size() && wild.mid(w) == u".*" && !name.contains(u'.'))
        return true;
    return w == wild.size();
}

// Reads at most 31 bytes; a missing attribute, a failed read or text that is not a number gives 0,
// meaning no bits set.
int readDosAttr(const QByteArray& host)
{
    char buf[32] = {};
    ssize_t n = ::getxattr(host.constData(), kAttrName, buf, sizeof buf - 1);
    if (n <= 0)
        return 0;
    return QByteArray(buf, static_cast<int>(n)).trimmed().toInt();
}

} // namespace

DosFiles::DosFiles(DosWorld& world)
    : m_world(world)
{
}

namespace
{

// A pattern split into its wildcards once per listing; "*" and "*.*" match
// every name.
struct Pattern {
    // "*.BMP;*.DIB" gives two wildcards, blanks trimmed; a "*" or "*.*" anywhere lets every name
    // match. A pattern of only separators keeps no wildcard and matches no name.
    explicit Pattern(const QString& pattern)
    {
        for (const QString& wild : pattern.split(u';', Qt::SkipEmptyParts)) {
            const QString w = wild.trimmed();
            if (w == QStringLiteral("*.*") || w == u'*')
                everything = true;
            else
                wildcards.append(w);
        }
    }
    bool matches(const QString& name) const
    {
        return everything || std::any_of(wildcards.cbegin(), wildcards.cend(), [&](const QString& w) {
            return wildcardMatch(name, w);
        });
    }
    bool everything = false;
    QStringList wildcards;
};

} // namespace

bool DosFiles::matchesPattern(const QString& name, const QString& pattern) { return Pattern(pattern).matches(name); }

// The last listing is kept in m_listing; the shared pointer lets a caller keep using its listing
// after a later call replaces the cached one.
Result<std::shared_ptr<const DosFiles::Listing>> DosFiles::readListing(const QString& dosDir) const
{
    Result<QString> host = m_world.toHost(dosDir);
    if (!host)
        return fail(host.error());
    // The folder listed last is read again only when it changed: the file
    // and the folder lists of one folder, shown together, cost one read.
    const std::optional<FileStamp> stamp = stampOf(host.value());
    // A hit needs a known stamp, the same host folder and an unchanged stamp; a folder whose stamp
    // cannot be read is read every time.
    if (stamp && m_listing && m_listing->hostDir == host.value() && m_listing->stamp == *stamp)
        return std::shared_ptr<const Listing>(m_listing);
    const QByteArray hostDir = QFile::encodeName(host.value());
    std::unique_ptr<DIR, DirCloser> dir(::opendir(hostDir.constData()));
    if (!dir)
        return fail(withPath(dosDir, systemError(errno)));
    auto listing = std::make_shared<Listing>();
    listing->hostDir = host.value();
    while (dirent* e = ::readdir(dir.get())) {
        const char* raw = e->d_name;
        // "." and ".." are skipped; other names starting with a dot still go on to the DOS-name
        // check.
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QByteArray rawName = QByteArray::fromRawData(raw, qsizetype(std::strlen(raw)));
        // Names DosWorld::isDosName rejects are left out of every listing, file or folder.
        if (!DosWorld::isDosName(rawName))
            continue;
        // The entry's own type where the file system gives it; a link (or
        // an unknown type) is looked at through stat at each listing, as
        // its target may change while the folder does not.
        Listing::Entry entry;
        entry.name = QString::fromUtf8(rawName);
        // The upper-case key orders the listing ignoring case.
        entry.key = entry.name.toUpper();
        // Types from readdir are kept only for folders and regular files; links and unknown types
        // are marked for stat in list().
        entry.followed = e->d_type == DT_LNK || e->d_type == DT_UNKNOWN;
        entry.directory = e->d_type == DT_DIR;
        entry.file = e->d_type == DT_REG;
        listing->entries.append(std::move(entry));
    }
    // Ordered by upper-case key, ties by exact name, so "b.txt", "a.txt", "A.TXT" become "A.TXT",
    // "a.txt", "b.txt" in the same order on each read.
    std::sort(listing->entries.begin(), listing->entries.end(), [](const Listing::Entry& a, const Listing::Entry& b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    // A folder changed within the file system's clock tick could change
    // again unseen: it is read afresh until it has settled.
    if (stamp && isSettled(*stamp)) {
        listing->stamp = *stamp;
        m_listing = listing;
    } else {
        // An unsettled folder clears the cache, so a listing of an earlier state of this folder is
        // never returned from it.
        m_listing.reset();
    }
    return std::shared_ptr<const Listing>(std::move(listing));
}

// directories picks folders, otherwise regular files; devices, sockets and FIFOs appear in neither
// list.
Result<QStringList> DosFiles::list(const QString& dosDir, bool directories, const QString& pattern) const
{
    Result<std::shared_ptr<const Listing>> listing = readListing(dosDir);
    if (!listing)
        return fail(listing.error());
    const Listing& l = *listing.value();
    // An empty pattern means no filter here; listFiles turns empty into "*.*", so only
    // listDirectories lists unfiltered.
    const std::optional<Pattern> wanted = pattern.isEmpty() ? std::nullopt : std::optional(Pattern(pattern));
    const QByteArray hostDir = QFile::encodeName(l.hostDir) + '/';
    QStringList names;
    for (const Listing::Entry& e : l.entries) {
        bool isDir = e.directory;
        bool isFile = e.file;
        if (e.followed) {
            struct stat st {
            };
            // stat follows the link, so a link to a folder is listed as a folder and one to a file
            // as a file.
            if (::stat((hostDir + QFile::encodeName(e.name)).constData(), &st) != 0)
                continue; // vanished, or a dangling link
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (directories ? !isDir : !isFile)
            continue;
        if (wanted && !wanted->matches(e.name))
            continue;
        names.append(e.name);
    }
    return names;
}

Result<QStringList> DosFiles::listFiles(const QString& dosDir, const QString& pattern) const
{
    return list(dosDir, false, pattern.isEmpty() ? QStringLiteral("*.*") : pattern);
}

Result<QStringList> DosFiles::listDirectories(const QString& dosDir) const { return list(dosDir, true, QString()); }

bool DosFiles::exists(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    return host && QFileInfo::exists(host.value());
}

bool DosFiles::isDirectory(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    return host && QFileInfo(host.value()).isDir();
}

Result<FileAttributes> DosFiles::attributes(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    const QByteArray name = QFile::encodeName(host.value());
    struct stat st {
    };
    if (::stat(name.constData(), &st) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    FileAttributes a;
    a.directory = S_ISDIR(st.st_mode);
    // Read-only only reflects the owner's write bit; group and other bits do not count.
    a.readOnly = (st.st_mode & S_IWUSR) == 0;
    const int bits = readDosAttr(name);
    a.hidden = bits & kHiddenBit;
    a.system = bits & kSystemBit;
    return a;
}

Status DosFiles::setAttributes(const QString& dosPath, const FileAttributes& attributes) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    const QByteArray name = QFile::encodeName(host.value());
    struct stat st {
    };
    if (::stat(name.constData(), &st) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    // Permission and special bits are kept; read-only clears write for owner, group and others,
    // while clearing it restores only the owner's: 0664 becomes 0444, then 0644.
    mode_t mode = st.st_mode & 07777;
    mode = attributes.readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::chmod(name.constData(), mode) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    const int bits = (attributes.hidden ? kHiddenBit : 0) | (attributes.system ? kSystemBit : 0);
    if (bits == 0) {
        // No bits to keep: the attribute is removed, and an attribute already absent (ENODATA) or
        // a file system without extended attributes (ENOTSUP) counts as done.
        if (::removexattr(name.constData(), kAttrName) != 0 && errno != ENODATA && errno != ENOTSUP)
            return fail(withPath(dosPath, systemError(errno)));
        return {};
    }
    // Stored as decimal text: hidden and system together give "6", which readDosAttr parses back.
    const QByteArray value = QByteArray::number(bits);
    if (::setxattr(name.constData(), kAttrName, value.constData(), static_cast<size_t>(value.size()), 0) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    return {};
}

Status DosFiles::clearAttributes(const QString& dosPath) const
{
    Result<FileAttributes> a = attributes(dosPath);
    if (!a)
        return fail(a.error());
    // Only the directory flag is carried over from the attributes read; the rest keeps the values
    // of a fresh FileAttributes.
    FileAttributes cleared;
    cleared.directory = a->directory;
    return setAttributes(dosPath, cleared);
}

Result<qint64> DosFiles::length(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    struct stat st {
    };
    if (::stat(QFile::encodeName(host.value()).constData(), &st) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    // A folder fails with EISDIR rather than giving the size of its directory entry.
    if (S_ISDIR(st.st_mode))
        return fail(withPath(dosPath, systemError(EISDIR)));
    return static_cast<qint64>(st.st_size);
}

Result<QByteArray> DosFiles::readBytes(const QString& dosPath, qint64 maxBytes) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    Result<QByteArray> data = readHostFile(host.value(), maxBytes);
    if (!data)
        return fail(withPath(dosPath, data.error().section(QStringLiteral(": "), -1)));
    return data;
}

Status DosFiles::decodePicture(const QString& dosPath, PictureDecoder& decoder, QImage& into) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    if (Status decoded = decoder.decodeFile(host.value(), into); !decoded)
        return fail(withPath(dosPath, decoded.error().section(QStringLiteral(": "), -1)));
    return {};
}

Result<QByteArray> DosFiles::readHead(const QString& dosPath, qint64 n) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    const QByteArray name = QFile::encodeName(host.value());
    struct stat st {
    };
    // Looked at before opening, so that a FIFO or device is never opened;
    // and again on the open file, in case the name changed meanwhile.
    if (::stat(name.constData(), &st) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(withPath(dosPath, systemError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL)));
    // O_NONBLOCK keeps the open from waiting on a FIFO swapped in after the stat; the fstat below
    // catches such a swap.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(withPath(dosPath, systemError(errno)));
    const FdCloser closer(fd);
    if (::fstat(fd, &st) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(withPath(dosPath, systemError(EINVAL)));
    // A negative n reads nothing; the loop retries on EINTR, takes short reads, and stops early at
    // end of file, truncating to the bytes actually read.
    QByteArray bytes(static_cast<qsizetype>(std::max<qint64>(n, 0)), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return fail(withPath(dosPath, systemError(errno)));
        if (r == 0)
            break;
        got += r;
    }
    bytes.truncate(got);
    return bytes;
}

Result<QSize> DosFiles::pictureSize(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    // Opened first and checked with fstat on the descriptor, so the type checked is that of the
    // file read.
    const int fd = ::open(QFile::encodeName(host.value()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(withPath(dosPath, systemError(errno)));
    const FdCloser closer(fd);
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(withPath(dosPath, systemError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL)));
    const qint64 fileSize = st.st_size;
    // Gives readPictureSize any range it asks for: a negative offset or size fails, an offset at
    // or past the end gives empty bytes, and a read past the end is clipped; with a 100-byte file,
    // offset 90 and size 20 give 10 bytes.
    const ReadAt readAt = [fd, fileSize](qint64 offset, qint64 size) -> std::optional<QByteArray> {
        if (offset < 0 || size < 0)
            return std::nullopt;
        if (offset >= fileSize)
            return QByteArray();
        QByteArray bytes(qsizetype(std::min(size, fileSize - offset)), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t r = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(offset + got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return std::nullopt;
            if (r == 0)
                break;
            got += r;
        }
        bytes.truncate(got);
        return bytes;
    };
    Result<QSize> size = readPictureSize(readAt);
    if (!size)
        return fail(withPath(dosPath, size.error()));
    return size;
}

Result<QStringList> DosFiles::readLines(const QString& dosPath) const { return readLines(dosPath, -1, nullptr); }

Result<QStringList> DosFiles::readLines(const QString& dosPath, qsizetype maxLines, bool* cut) const
{
    if (cut)
        *cut = false;
    Result<QByteArray> data = readBytes(dosPath);
    if (!data)
        return fail(data.error());
    const QByteArray& bytes = data.value();
    // The code page is chosen by the whole file; only the lines kept are
    // decoded and split, so a file of nothing but line ends costs its own
    // size, not an object per line.
    qsizetype end = bytes.size();
    if (maxLines >= 0) {
        qsizetype lines = 0;
        for (qsizetype i = 0; i < bytes.size() && lines < maxLines; ++i) {
            const char c = bytes.at(i);
            if (c != '\n' && c != '\r')
                continue;
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
            if (++lines == maxLines)
                end = i + 1;
        }
        if (cut)
            *cut = end < bytes.size();
    }
    // end counts the byte order mark, so it is taken off again; the code page is chosen from the
    // whole body, so the kept part decodes the way the full file would.
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArray body = mark > 0 ? bytes.sliced(mark) : bytes;
    const QByteArray kept = body.left(std::max<qsizetype>(end - mark, 0));
    QString text = isValidUtf8(body) ? QString::fromUtf8(kept) : decodeCp932(kept);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // The empty item after a final line end is dropped: "x\n" gives one line, an empty file none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

Status DosFiles::writeBytes(const QString& dosPath, const QByteArray& bytes) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    // A folder is refused before any write starts.
    if (QFileInfo(host.value()).isDir())
        return fail(withPath(dosPath, systemError(EISDIR)));
    Status s = writeFileAtomic(host.value(), bytes);
    if (!s)
        return fail(withPath(dosPath, s.error().section(QStringLiteral(": "), -1)));
    return {};
}

// Both paths are mapped before reading, so a target that cannot be mapped fails before the source
// is read; permissions are copied once the bytes are written.
Status DosFiles::copyFile(const QString& fromDosPath, const QString& toDosPath) const
{
    Result<QString> from = m_world.toHost(fromDosPath);
    if (!from)
        return fail(from.error());
    Result<QString> to = m_world.toHost(toDosPath);
    if (!to)
        return fail(to.error());
    Result<QByteArray> bytes = readBytes(fromDosPath);
    if (!bytes)
        return fail(bytes.error());
    if (Status written = writeBytes(toDosPath, bytes.value()); !written)
        return written;
    if (!QFile::setPermissions(to.value(), QFile::permissions(from.value())))
        return fail(withPath(toDosPath, QStringLiteral("its permissions cannot be set")));
    return {};
}

Status DosFiles::writeLines(const QString& dosPath, const QStringList& lines) const
{
    QByteArray bytes;
    for (const QString& line : lines) {
        // Every line, the last included, ends with CRLF, and each is encoded by encodeAnsi.
        bytes += encodeAnsi(line);
        bytes += "\r\n";
    }
    return writeBytes(dosPath, bytes);
}

Status DosFiles::remove(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    const QByteArray name = QFile::encodeName(host.value());
    struct stat st {
    };
    // lstat does not follow links, so a link to a folder is unlinked itself while a real folder is
    // refused; when lstat fails, unlink reports the error.
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(withPath(dosPath, systemError(EISDIR)));
    if (::unlink(name.constData()) != 0)
        return fail(withPath(dosPath, systemError(errno)));
    return {};
}

int DosFiles::removeStaleTemporaryFiles(const QString& dosDir) const
{
    Result<QString> host = m_world.toHost(dosDir);
    // A path that cannot be mapped removes nothing and gives 0.
    return host ? platform::removeStaleTemporaryFiles(host.value()) : 0;
}

Result<QString> DosFiles::findExecutable(const QString& dosPath) const
{
    Result<QString> host = m_world.toHost(dosPath);
    if (!host)
        return fail(host.error());
    QFileInfo info(host.value());
    if (info.isFile())
        return host.value();
    const QString dir = info.path();
    const QString name = info.fileName();
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        const QString stem = name.left(name.size() - 4);
        // For "GEDIT.EXE" the candidates are "gedit.exe", "GEDIT" and "gedit" in the same folder;
        // the first that is a file wins.
        for (const QString& candidate : { name.toLower(), stem, stem.toLower() }) {
            const QString path = dir + u'/' + candidate;
            if (QFileInfo(path).isFile())
                return path;
        }
        // Ignoring case, for a stem such as "Gedit".
        Result<QString> stemHost = m_world.toHost(dosPath.left(dosPath.size() - 4));
        if (stemHost && QFileInfo(stemHost.value()).isFile())
            return stemHost.value();
    }
    return fail(withPath(dosPath, systemError(ENOENT)));
}

Result<QString> DosFiles::reportExecutable(const QString& hostPath) const
{
    Result<QString> dos = m_world.toDos(hostPath);
    if (!dos)
        return fail(dos.error());
    // The DOS path in upper case, with ".EXE" added when its last part has no dot: a host program
    // mapping to "…\GEDIT" is reported as "…\GEDIT.EXE".
    QString path = dos.value().toUpper();
    const QString name = path.section(u'\\', -1);
    if (!name.contains(u'.'))
        path += QStringLiteral(".EXE");
    return path;
}

} // namespace platform
