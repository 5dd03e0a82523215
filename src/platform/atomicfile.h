// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace platform
{

// Whole-file writes and cross-process locks on host paths; the building
// blocks of every file the programs share with each other.
//
// Contract:
// - Temporary files are named "<stem>.vmx-<process id>-<6 letters>.tmp" in
//   the directory of the file they become (the stem is the target's name,
//   cut to 100 bytes), created exclusively, never through a symbolic link.
//   The process id tells whether the owner still runs: a temporary file of
//   this naming whose owner is gone is a leftover of a killed writer, and
//   removeStaleTemporaryFiles removes it. Files of any other name, files of
//   a running process and anything not a regular file of this user are
//   never touched.
// - writeFileAtomic first removes the leftovers beside the target, then
//   writes to a temporary file, flushes it to disk and renames it over the
//   target, so a reader sees the old file or the new one, never a torn one;
//   on failure the target is untouched, the temporary file is removed and
//   the error names the file and the reason. A symbolic link at the target
//   is replaced, never followed. The file mode of an existing target is
//   kept (new files: 0666 less umask).
// - ReplacingFile is the same for a writer that streams its content. Its
//   commit can leave out the flush to disk for a file that can be made
//   again from others (the desktop picture): readers still see the old file
//   or the new one, and only a crash of the whole system soon after can
//   lose the new content.
Status writeFileAtomic(const QString& hostPath, const QByteArray& bytes);

class ReplacingFile
{
public:
    // Removes the leftovers beside hostPath and creates the temporary file.
    static Result<ReplacingFile> create(const QString& hostPath);
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();

    int fd() const { return m_fd; }
    enum class Durability { Flushed, Replaceable };
    // Flushes (unless Replaceable), closes and renames the temporary file
    // over the target.
    Status commit(Durability durability = Durability::Flushed);

private:
    ReplacingFile(QString target, QByteArray temp, int fd);

    QString m_target;
    QByteArray m_temp; // host path of the temporary file
    int m_fd = -1;
};

// A fresh temporary name of that naming for `stem` in this process (a bare
// name, no directory); the caller creates it exclusively and tries another
// when it exists.
QByteArray temporaryName(const QByteArray& stem);
// Whether a process of that id exists (a process of another user counts).
bool processRuns(qint64 pid);
// Whether a file name is of that naming, and the process id it names.
bool isTemporaryName(const QByteArray& name, qint64* pid = nullptr);
// Removes the temporary files of that naming in hostDirectory whose owner no
// longer runs; returns how many it removed. Errors are ignored: a leftover
// that cannot be removed now is tried again next time.
int removeStaleTemporaryFiles(const QString& hostDirectory);

// An advisory lock held for the lifetime of the object: flock() on the
// lock file of hostPath, ".<name>:lock" beside it. A ":" cannot stand in a
// DOS name, so no DOS listing ever shows it. It is created on demand and
// never removed, so every process locks the same inode. A lock another
// process holds is waited for at most `wait`. The object is not locked, and
// error() names the file and the reason, when the wait runs out or the lock
// file cannot be made or opened as a regular file of this user (a symbolic
// link, a directory, another user's file): a caller then must not write.
class FileLock
{
public:
    static constexpr std::chrono::milliseconds kWait { 5000 };

    explicit FileLock(const QString& hostPath, std::chrono::milliseconds wait = kWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }
    const QString& error() const { return m_error; }

    // ".<name>:lock" beside hostPath.
    static QString lockFilePath(const QString& hostPath);

private:
    int m_fd = -1;
    QString m_error;
};

// What one stat() tells about which version of a file is on disk: a file
// written over in place changes its change time, one replaced by a rename is
// another inode. Times are in nanoseconds since the epoch.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file hostPath names now (links followed); nullopt when
// it cannot be looked at, with errno set.
std::optional<FileStamp> stampOf(const QString& hostPath);

// Reads a whole host file into `into` (reusing its memory when it has
// enough), refusing files larger than maxBytes and anything that is not a
// regular file (a directory, a named pipe, a device) without waiting on it; the memory taken is the
// file's size, whatever maxBytes allows. The file is read, never mapped, so
// another program cutting it short is no danger. A regular file that
// changes while it is read (written over in place) is read again, so the
// result is the whole old file or the whole new one; one that keeps
// changing is an error saying so. Errors name the file and the reason.
Status readHostFile(const QString& hostPath, QByteArray& into, qint64 maxBytes);
// The same, also telling which version of the file was read.
Status readHostFile(const QString& hostPath, QByteArray& into, qint64 maxBytes, FileStamp* stamp);
Result<QByteArray> readHostFile(const QString& hostPath, qint64 maxBytes = 64 * 1024 * 1024);

// strerror() as a QString, for messages.
QString systemError(int errnoValue);

} // namespace platform
