// SPDX-License-Identifier: MIT
#include "extractionrecord.h"

#include <QFile>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

constexpr qint64 kMaxRecordBytes = 1024 * 1024;
constexpr char kAbsent = '-';
constexpr char kPresent = '+';

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The clock file times are stamped with: never ahead of a later stamp.
qint64 coarseNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// What stands at the path itself (a link is not followed), if anything.
std::optional<struct stat> statOf(const QByteArray& hostPath)
{
    struct stat st {
    };
    if (::lstat(hostPath.constData(), &st) != 0)
        return std::nullopt;
    return st;
}

FileStamp identityOf(const struct stat& st)
{
    return { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
        nanoseconds(st.st_ctim) };
}

// The same file, unchanged: its change time moves with renames and owner
// changes, so it is not compared.
bool sameFile(const FileStamp& a, const FileStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified;
}

void putStamp(QByteArray& line, const std::optional<FileStamp>& stamp)
{
    const FileStamp s = stamp.value_or(FileStamp {});
    line += stamp ? kPresent : kAbsent;
    for (const qint64 v : { qint64(s.device), qint64(s.inode), s.size, s.modified, s.changed })
        line += ' ' + QByteArray::number(v);
    line += ' ';
}

struct Parsed {
    QByteArray hostPath;
    qint64 since = 0;
    std::optional<FileStamp> before;
    std::optional<FileStamp> after;
};

// One line of a record; nothing for a line that is not whole.
std::optional<Parsed> parseLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 14)
        return std::nullopt;
    Parsed p;
    bool ok = false;
    p.since = fields[0].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (int at : { 1, 7 }) {
        if (fields[at] != QByteArray(1, kPresent) && fields[at] != QByteArray(1, kAbsent))
            return std::nullopt;
        qint64 v[5] = {};
        for (int i = 0; i < 5; ++i) {
            v[i] = fields[at + 1 + i].toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        if (fields[at] == QByteArray(1, kPresent))
            (at == 1 ? p.before : p.after) = FileStamp { quint64(v[0]), quint64(v[1]), v[2], v[3], v[4] };
    }
    p.hostPath = QByteArray::fromPercentEncoding(fields[13]);
    if (!p.hostPath.startsWith('/') || p.hostPath.contains('\0'))
        return std::nullopt;
    return p;
}

// Removes the file an entry of a run that no longer runs names, when it is
// still what that run extracted.
bool removeExtracted(const Parsed& entry)
{
    const std::optional<struct stat> st = statOf(entry.hostPath);
    if (!st || !S_ISREG(st->st_mode) || st->st_uid != ::geteuid())
        return false;
    const FileStamp now = identityOf(*st);
    const bool extracted = entry.after ? sameFile(*entry.after, now)
                                       : (!entry.before || !sameFile(*entry.before, now)) && now.changed >= entry.since;
    return extracted && ::unlink(entry.hostPath.constData()) == 0;
}

// Removes what the record at recordPath names, then the record.
int removeRecorded(const QByteArray& recordPath)
{
    int removed = 0;
    if (Result<QByteArray> bytes = readHostFile(QFile::decodeName(recordPath), kMaxRecordBytes)) {
        for (const QByteArray& line : bytes.value().split('\n')) {
            if (const std::optional<Parsed> entry = parseLine(line); entry && removeExtracted(*entry))
                ++removed;
        }
    }
    ::unlink(recordPath.constData());
    return removed;
}

// The process id a record's name gives, or 0 for any other name.
qint64 ownerOf(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 10 || name.startsWith('0'))
        return 0;
    for (const char c : name) {
        if (c < '0' || c > '9')
            return 0;
    }
    return name.toLongLong();
}

} // namespace

ExtractionRecord::ExtractionRecord(const DosWorld& world)
    : m_world(world)
{
}

ExtractionRecord::~ExtractionRecord()
{
    if (!m_written)
        return;
    // What the steps left behind stays recorded for the next run.
    (void)write();
}

QString ExtractionRecord::directory() const { return m_world.prefixRoot() + QStringLiteral("/extracting"); }

QByteArray ExtractionRecord::recordPath() const
{
    return QFile::encodeName(directory()) + '/' + QByteArray::number(qint64(::getpid()));
}

Result<QByteArray> ExtractionRecord::hostPathOf(const QString& dosDirectory, const QString& name) const
{
    const Result<QString> host = m_world.toHost(dosDirectory);
    if (!host)
        return fail(host.error());
    return QFile::encodeName(host.value()) + '/' + QFile::encodeName(name);
}

ExtractionRecord::Entry* ExtractionRecord::find(const QByteArray& hostPath)
{
    for (Entry& e : m_entries) {
        if (e.hostPath == hostPath)
            return &e;
    }
    return nullptr;
}

Status ExtractionRecord::willExtract(const QString& dosDirectory, const QString& name)
{
    const Result<QByteArray> host = hostPathOf(dosDirectory, name);
    if (!host)
        return fail(host.error());
    m_entries.removeIf([&](const Entry& e) { return e.hostPath == host.value(); });
    Entry entry { host.value(), coarseNow(), std::nullopt, std::nullopt };
    if (const std::optional<struct stat> st = statOf(host.value()))
        entry.before = identityOf(*st);
    m_entries.append(entry);
    return write();
}

Status ExtractionRecord::extracted(const QString& dosDirectory, const QString& name)
{
    const Result<QByteArray> host = hostPathOf(dosDirectory, name);
    if (!host)
        return fail(host.error());
    Entry* entry = find(host.value());
    const std::optional<struct stat> st = statOf(host.value());
    if (!entry || !st)
        return {};
    entry->after = identityOf(*st);
    return write();
}

Status ExtractionRecord::forget(const QString& dosDirectory, const QString& name)
{
    const Result<QByteArray> host = hostPathOf(dosDirectory, name);
    if (!host)
        return fail(host.error());
    m_entries.removeIf([&](const Entry& e) { return e.hostPath == host.value(); });
    return write();
}

Status ExtractionRecord::write()
{
    // A file the step has removed (or that is no longer what it extracted)
    // needs no record.
    m_entries.removeIf([](const Entry& e) {
        if (!e.after)
            return false;
        const std::optional<struct stat> st = statOf(e.hostPath);
        return !st || !sameFile(*e.after, identityOf(*st));
    });
    const QByteArray path = recordPath();
    if (!m_written) {
        // An earlier process of the same id that did not end cleanly.
        if (statOf(path))
            removeRecorded(path);
    }
    if (m_entries.isEmpty()) {
        if (m_written && ::unlink(path.constData()) != 0 && errno != ENOENT)
            return fail(QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError(errno)));
        m_written = false;
        return {};
    }
    QByteArray text;
    for (const Entry& e : m_entries) {
        QByteArray line = QByteArray::number(e.since) + ' ';
        putStamp(line, e.before);
        putStamp(line, e.after);
        text += line + e.hostPath.toPercentEncoding("/") + '\n';
    }
    const QByteArray dir = QFile::encodeName(directory());
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("%1: %2").arg(directory(), systemError(errno)));
    // Renamed into place without waiting for the disk: the record has to
    // outlast a killed process, not a lost machine.
    const QByteArray temp = dir + '/' + temporaryName(QByteArray::number(qint64(::getpid())));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(QStringLiteral("%1: %2").arg(QFile::decodeName(temp), systemError(errno)));
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const int error = errno;
    ::close(fd);
    if (done < text.size() || ::rename(temp.constData(), path.constData()) != 0) {
        const int failed = done < text.size() ? error : errno;
        ::unlink(temp.constData());
        return fail(QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError(failed)));
    }
    m_written = true;
    return {};
}

int ExtractionRecord::removeLeftovers()
{
    const QString dirName = directory();
    removeStaleTemporaryFiles(dirName);
    const QByteArray dir = QFile::encodeName(dirName);
    std::unique_ptr<DIR, DirCloser> listing(::opendir(dir.constData()));
    if (!listing)
        return 0;
    QList<QByteArray> records;
    while (dirent* e = ::readdir(listing.get())) {
        // A record of this process id is this run's, or one an earlier
        // process of the same id left: write() takes that over.
        const qint64 owner = ownerOf(QByteArray(e->d_name));
        if (owner == 0 || owner == ::getpid() || processRuns(owner))
            continue;
        records.append(dir + '/' + e->d_name);
    }
    int removed = 0;
    for (const QByteArray& record : records)
        removed += removeRecorded(record);
    return removed;
}

} // namespace platform
