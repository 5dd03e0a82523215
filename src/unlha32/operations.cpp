// SPDX-License-Identifier: MIT
#include "operations.h"

#include "membername.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unlha32
{

using platform::fail;
using platform::Result;
using platform::Status;

namespace
{

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Owns a descriptor and closes it on destruction unless release has handed it on.
class Fd
{
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Loops past short writes and retries after a signal. A failing or zero-byte write returns false
// and leaves errno for the caller.
bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Only a single listable component passes. A separator or NUL could take the rename outside the
// directory or cut the name short.
bool isBareName(const QString& name)
{
    return isListableName(name) && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

// A fresh temporary name beside the target, of the platform's naming that
// tells its owner, so the program removes what a killed extraction left;
// hidden, so a directory listing of *.BMP never shows it.
QByteArray temporaryName() { return platform::temporaryName(".unlha32"); }

} // namespace

// Visits members in archive order and stops at the first error. Folders, links and nameless
// entries are skipped.
Status forEachMember(const QString& hostArchive, const std::function<void(const LzhEntry&)>& visit)
{
    auto opened = LzhArchive::open(hostArchive);
    if (!opened)
        return fail(opened.error());
    LzhArchive& archive = *opened.value();
    for (;;) {
        auto entry = archive.next();
        if (!entry)
            return fail(entry.error());
        if (!entry.value())
            return {};
        if (entry.value()->isMember())
            visit(*entry.value());
    }
}

// The data goes to a temporary file beside the target. It is renamed onto the name only after
// extract has checked the length and CRC, so a failed extraction never creates or replaces a file
// under that name.
Status extractMember(const QString& hostArchive, const QString& hostDirectory, const QString& name)
{
    if (!isBareName(name))
        return fail(QStringLiteral("\"%1\" is not a file name").arg(name));
    auto opened = LzhArchive::open(hostArchive);
    if (!opened)
        return fail(opened.error());
    LzhArchive& archive = *opened.value();
    for (;;) {
        auto entry = archive.next();
        if (!entry)
            return fail(entry.error());
        if (!entry.value())
            return fail(QStringLiteral("%1: no member named \"%2\"").arg(hostArchive, name));
        // Names match ignoring case, and the first matching member wins.
        if (entry.value()->isMember() && entry.value()->name.compare(name, Qt::CaseInsensitive) == 0)
            break;
    }

    const QByteArray dirPath = QFile::encodeName(hostDirectory);
    Fd dir(::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fail(QStringLiteral("%1: %2").arg(hostDirectory, errnoText(errno)));

    QByteArray temp;
    int raw = -1;
    // Up to 100 fresh names are tried. Only a name already taken leads to another attempt; any
    // other error ends the call.
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = temporaryName();
        // O_EXCL with O_NOFOLLOW never opens an existing file or follows a link placed under the
        // name.
        raw = ::openat(dir.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            return fail(QStringLiteral("%1: %2").arg(hostDirectory, errnoText(errno)));
    }
    if (raw < 0)
        return fail(QStringLiteral("%1: no temporary name is free").arg(hostDirectory));
    Fd file(raw);

    bool written = true;
    Status extracted = archive.extract([&](const char* data, size_t length) {
        written = writeAll(file.get(), data, length);
        return written;
    });
    // errno is taken before close can change it.
    const int writeError = errno;
    const bool closed = ::close(file.release()) == 0;
    if (!extracted || !closed) {
        ::unlinkat(dir.get(), temp.constData(), 0);
        if (!written || !closed)
            return fail(QStringLiteral("%1: %2").arg(hostDirectory, errnoText(writeError)));
        // A failure that is not a write, such as a CRC mismatch, keeps extract's own message.
        return extracted;
    }
    const QByteArray target = QFile::encodeName(name);
    // The temporary file and the target share a directory, so the rename replaces any existing
    // file of that name in one step.
    if (::renameat(dir.get(), temp.constData(), dir.get(), target.constData()) != 0) {
        const int error = errno;
        ::unlinkat(dir.get(), temp.constData(), 0);
        return fail(QStringLiteral("%1/%2: %3").arg(hostDirectory, name, errnoText(error)));
    }
    return {};
}

} // namespace unlha32
