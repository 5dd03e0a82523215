// SPDX-License-Identifier: MIT
#include "atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform
{

// Turns an errno value into the C library's message, decoded from the local 8-bit encoding, for
// the "path: message" errors below.
QString systemError(int errnoValue) { return QString::fromLocal8Bit(std::strerror(errnoValue)); }

namespace
{

// A temporary name is stem + ".vmx-" + pid + "-" + six letters + ".tmp", e.g.
// "a.vmx-4242-Xy3kQ9.tmp"; isTemporaryName parses exactly this shape, so changing these constants
// changes which leftovers are recognised.
constexpr char kMarker[] = ".vmx-";
constexpr char kSuffix[] = ".tmp";
constexpr int kLetters = 6;
constexpr qsizetype kMaxStem = 100;
// Reads of a file that keeps changing before that is an error.
constexpr int kReadAttempts = 3;

// Deleter so the directory stream is closed on every return of removeStaleTemporaryFiles.
struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Closes the descriptor on every return of readHostFile; a negative fd from a failed open is left
// alone.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Loops because write may take fewer bytes than asked; EINTR retries the same chunk, and any other
// error stops with the bytes already written left in the file. An empty array succeeds without a
// call.
Status writeAll(int fd, const QByteArray& bytes, const QString& name)
{
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("%1: %2").arg(name, systemError(errno)));
        }
        p += n;
        left -= n;
    }
    return {};
}

// ASCII letters and digits, the same set as the alphabet temporaryName draws from.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "/etc/x" gives "/etc", "/x" gives "/", and a bare "x" gives ".", so the temporary always lands
// in the target's own directory.
QByteArray directoryOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

// Signal 0 only probes; EPERM means the process exists under another user, so it still counts as
// running. Non-positive ids are refused because kill would then address process groups.
bool processRuns(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

QByteArray temporaryName(const QByteArray& stem)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, seeded from random_device mixed with the pid; a collision is still
    // caught by O_EXCL in create.
    thread_local std::mt19937_64 generator { std::random_device {}() ^ static_cast<std::uint64_t>(::getpid()) };
    QByteArray name = stem.left(kMaxStem) + kMarker + QByteArray::number(static_cast<qlonglong>(::getpid())) + '-';
    // sizeof counts the terminating NUL, so minus 2 gives the last index, 61, of the 62
    // characters.
    std::uniform_int_distribution<int> pick(0, int(sizeof kAlphabet) - 2);
    for (int i = 0; i < kLetters; ++i)
        name += kAlphabet[pick(generator)];
    return name + kSuffix;
}

// Parses from the end: six letters before ".tmp", a '-' before them, and the digits between the
// last ".vmx-" and that '-'. marker <= 0 demands a stem of at least one byte. Tracing
// "a.vmx-4242-Xy3kQ9.tmp": size 21, lettersAt 11, name[10] is '-', marker 1, digitsAt 6, digits
// "4242".
bool isTemporaryName(const QByteArray& name, qint64* pid)
{
    if (!name.endsWith(kSuffix))
        return false;
    const qsizetype lettersAt = name.size() - qsizetype(sizeof kSuffix - 1) - kLetters;
    const qsizetype marker = name.lastIndexOf(kMarker);
    if (marker <= 0 || lettersAt < 1 || name[lettersAt - 1] != '-')
        return false;
    for (qsizetype i = lettersAt; i < lettersAt + kLetters; ++i) {
        if (!isLetter(name[i]))
            return false;
    }
    const qsizetype digitsAt = marker + qsizetype(sizeof kMarker - 1);
    const QByteArray digits = name.mid(digitsAt, lettersAt - 1 - digitsAt);
    // One to ten digits without a leading zero, then a value from 1 to 0x7fffffff, so the id fits
    // a pid_t.
    if (digits.isEmpty() || digits.size() > 10 || digits.startsWith('0'))
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    const qint64 id = digits.toLongLong();
    if (id <= 0 || id > 0x7fffffff)
        return false;
    if (pid)
        *pid = id;
    return true;
}

// Deletes leftovers of create whose writer is gone: parsed temporary names whose pid is neither
// this process nor a running one, and that are regular files (symlinks not followed) owned by the
// effective user. Lookups go through dirFd, so the checked entry and the unlinked one are in the
// same directory. An unopenable directory gives 0.
int removeStaleTemporaryFiles(const QString& hostDirectory)
{
    const QByteArray dirName = QFile::encodeName(hostDirectory);
    std::unique_ptr<DIR, DirCloser> dir(::opendir(dirName.constData()));
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir.get());
    int removed = 0;
    while (dirent* e = ::readdir(dir.get())) {
        const QByteArray name(e->d_name);
        qint64 pid = 0;
        if (!isTemporaryName(name, &pid) || pid == ::getpid() || processRuns(pid))
            continue;
        struct stat st {
        };
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

// Takes ownership of the open descriptor and the temporary's path; the destructor closes and
// unlinks them unless commit has cleared them.
ReplacingFile::ReplacingFile(QString target, QByteArray temp, int fd)
    : m_target(std::move(target))
    , m_temp(std::move(temp))
    , m_fd(fd)
{
}

// The moved-from object gets fd -1 and an empty name, so its destructor neither closes nor deletes
// what this one now owns.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : m_target(std::move(other.m_target))
    , m_temp(std::move(other.m_temp))
    , m_fd(other.m_fd)
{
    other.m_fd = -1;
    other.m_temp.clear();
}

// An uncommitted or failed file is discarded here: the temporary is unlinked and the target stays
// untouched.
ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

// Sweeps stale temporaries first, then tries up to 100 random names beside the target, so the
// later rename stays within one directory. O_EXCL with O_NOFOLLOW refuses any existing name or
// symlink; only EEXIST tries another name.
Result<ReplacingFile> ReplacingFile::create(const QString& hostPath)
{
    const QByteArray target = QFile::encodeName(hostPath);
    const QByteArray dir = directoryOf(target);
    removeStaleTemporaryFiles(QFile::decodeName(dir));
    const QByteArray stem = target.mid(target.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = dir + '/' + temporaryName(stem);
        // Created with 0666 less the umask; an existing target's mode is
        // copied in commit().
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return ReplacingFile(hostPath, temp, fd);
        if (errno != EEXIST)
            return fail(QStringLiteral("%1: %2").arg(hostPath, systemError(errno)));
    }
    return fail(QStringLiteral("%1: no temporary name is free").arg(hostPath));
}

// Copies an existing regular target's permission bits, optionally fsyncs, closes, then renames
// over the target, so the target path names either the old file or the complete new one. m_fd
// becomes -1 before close, so the destructor never closes it a second time; on any failure m_temp
// stays set and the destructor removes the temporary.
Status ReplacingFile::commit(Durability durability)
{
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st {
    };
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
    Status done;
    if (durability == Durability::Flushed && ::fsync(m_fd) != 0)
        done = fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && done.ok())
        done = fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
    if (done.ok() && ::rename(m_temp.constData(), target.constData()) != 0)
        done = fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
    if (done.ok())
        m_temp.clear();
    return done;
}

// On a failed write the early return destroys the ReplacingFile, which unlinks the temporary;
// commit runs with its default durability.
Status writeFileAtomic(const QString& hostPath, const QByteArray& bytes)
{
    Result<ReplacingFile> file = ReplacingFile::create(hostPath);
    if (!file)
        return fail(file.error());
    if (Status written = writeAll(file->fd(), bytes, hostPath); !written)
        return written;
    return file.value().commit();
}

// "/dir/a.ini" gives "/dir/.a.ini:lock", a hidden sibling; the lock lives on a file the atomic
// renames of the target never replace.
QString FileLock::lockFilePath(const QString& hostPath)
{
    const QFileInfo info(hostPath);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(":lock");
}

// Refuses a lock file that is not a regular file of the effective user, then polls flock until
// `wait` runs out. Pauses double from 2 ms up to a cap of 50 (2, 4, 8, 16, 32, 50, 50 ...) and
// never sleep past the deadline; a zero wait tries once. On failure m_error holds the reason and
// m_fd is -1.
FileLock::FileLock(const QString& hostPath, std::chrono::milliseconds wait)
{
    const QString lockPath = lockFilePath(hostPath);
    const QByteArray lockName = QFile::encodeName(lockPath);
    auto refuse = [&](const QString& reason) {
        m_error = QStringLiteral("%1: cannot be locked (%2: %3)").arg(hostPath, lockPath, reason);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    };
    // Non-blocking, so that a named pipe put in its place cannot hang us.
    m_fd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_fd < 0) {
        refuse(systemError(errno));
        return;
    }
    struct stat st {
    };
    if (::fstat(m_fd, &st) != 0) {
        refuse(systemError(errno));
        return;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        refuse(QStringLiteral("not a plain file of this user"));
        return;
    }

    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            refuse(systemError(errno));
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            m_error = QStringLiteral("%1: another program has held it locked for %2 seconds (%3)")
                          .arg(hostPath)
                          .arg(std::chrono::duration<double>(wait).count(), 0, 'g', 3)
                          .arg(lockPath);
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the flock
}

namespace
{

// Same inode on the same device with equal size, modification and change times to the nanosecond
// counts as unchanged between the two fstat calls.
bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Both times become nanoseconds since the epoch in one qint64.
FileStamp stampFrom(const struct stat& st)
{
    FileStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

} // namespace

// stat follows symlinks; any failure, a missing file included, gives nullopt.
std::optional<FileStamp> stampOf(const QString& hostPath)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return std::nullopt;
    return stampFrom(st);
}

Status readHostFile(const QString& hostPath, QByteArray& into, qint64 maxBytes)
{
    return readHostFile(hostPath, into, maxBytes, nullptr);
}

// Sizes the buffer from fstat, reads it with pread from offset 0, then fstats again; success needs
// every byte read and an unchanged state, otherwise it retries, kReadAttempts in all. Files over
// maxBytes fail with EFBIG before any read, and `stamp` receives the state matching the bytes
// returned.
Status readHostFile(const QString& hostPath, QByteArray& into, qint64 maxBytes, FileStamp* stamp)
{
    auto failed = [&](int error) { return fail(QStringLiteral("%1: %2").arg(hostPath, systemError(error))); };
    const QByteArray name = QFile::encodeName(hostPath);
    // Opened without blocking and checked before reading: a named pipe or a
    // device put in a file's place would otherwise wait for a writer forever.
    const FdCloser fd { ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    if (fd.fd < 0)
        return failed(errno);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        struct stat before {
        };
        if (::fstat(fd.fd, &before) != 0)
            return failed(errno);
        if (S_ISDIR(before.st_mode))
            return failed(EISDIR);
        if (!S_ISREG(before.st_mode))
            return fail(QStringLiteral("%1: not a regular file").arg(hostPath));
        if (before.st_size > maxBytes)
            return failed(EFBIG);
        into.resize(qsizetype(before.st_size));
        qsizetype got = 0;
        while (got < into.size()) {
            const ssize_t n = ::pread(fd.fd, into.data() + got, size_t(into.size() - got), off_t(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failed(errno);
            // A zero read means the file shrank; got then stays short of the size and the attempt
            // is repeated.
            if (n == 0)
                break; // cut short meanwhile
            got += n;
        }
        struct stat after {
        };
        if (::fstat(fd.fd, &after) != 0)
            return failed(errno);
        if (got == into.size() && sameState(before, after)) {
            if (stamp)
                *stamp = stampFrom(after);
            return {};
        }
    }
    return fail(QStringLiteral("%1: the file was changed while it was read").arg(hostPath));
}

// Same rules as the overload above, with the bytes returned instead of filled in.
Result<QByteArray> readHostFile(const QString& hostPath, qint64 maxBytes)
{
    QByteArray data;
    if (Status read = readHostFile(hostPath, data, maxBytes); !read)
        return fail(read.error());
    return data;
}

} // namespace platform
