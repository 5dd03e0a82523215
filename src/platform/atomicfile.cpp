// SPDX-License-Identifier: MIT
#include "atomicfile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

QString systemError(int errnoValue) { return QString::fromLocal8Bit(std::strerror(errnoValue)); }

namespace
{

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

} // namespace

Status writeFileAtomic(const QString& hostPath, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(hostPath);
    QByteArray temp = target + ".XXXXXX.tmp";
    int fd = ::mkstemps(temp.data(), 4);
    if (fd < 0)
        return fail(QStringLiteral("%1: %2").arg(hostPath, systemError(errno)));

    mode_t mode = 0644;
    struct stat st {
    };
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    Status written = writeAll(fd, bytes, hostPath);
    if (written.ok() && ::fsync(fd) != 0)
        written = fail(QStringLiteral("%1: %2").arg(hostPath, systemError(errno)));
    if (::close(fd) != 0 && written.ok())
        written = fail(QStringLiteral("%1: %2").arg(hostPath, systemError(errno)));
    if (written.ok() && ::rename(temp.constData(), target.constData()) != 0)
        written = fail(QStringLiteral("%1: %2").arg(hostPath, systemError(errno)));
    if (!written.ok())
        ::unlink(temp.constData());
    return written;
}

FileLock::FileLock(const QString& hostPath)
{
    const QByteArray lockName = QFile::encodeName(hostPath + QStringLiteral(".lock"));
    m_fd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0) {
        m_error = QStringLiteral("%1.lock: %2").arg(hostPath, systemError(errno));
        return;
    }
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            m_error = QStringLiteral("%1.lock: %2").arg(hostPath, systemError(errno));
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the flock
}

Result<QByteArray> readHostFile(const QString& hostPath, qint64 maxBytes)
{
    // Opened without blocking and checked before reading: a named pipe or a
    // device put in a file's place would otherwise wait for a writer forever.
    const int fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(QStringLiteral("%1: %2").arg(hostPath, systemError(errno)));
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("not a regular file");
        ::close(fd);
        return fail(QStringLiteral("%1: %2").arg(hostPath, reason));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("%1: %2").arg(hostPath, file.errorString()));
    }
    if (file.size() > maxBytes)
        return fail(QStringLiteral("%1: %2").arg(hostPath, systemError(EFBIG)));
    QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes)
        return fail(QStringLiteral("%1: %2").arg(hostPath, systemError(EFBIG)));
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1: %2").arg(hostPath, file.errorString()));
    return data;
}

} // namespace platform
