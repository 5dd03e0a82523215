// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

namespace platform
{

// Whole-file writes and cross-process locks on host paths; the building
// blocks of every file the programs share with each other.
//
// Contract: writeFileAtomic writes to a temporary file in the same
// directory, flushes it to disk and renames it over the target, so a reader
// sees the old file or the new one, never a torn one; on failure the target
// is untouched, the temporary file is removed and the error names the file
// and the reason. A symbolic link at the target is replaced, never followed.
// The file mode of an existing target is kept (new files: 0644 less umask).
Status writeFileAtomic(const QString& hostPath, const QByteArray& bytes);

// An advisory lock held for the lifetime of the object: flock() on
// "<hostPath>.lock" beside the file (created on demand, never removed, so
// two processes always lock the same inode). Blocks until granted. When the
// lock file cannot be made (read-only directory) the object is not locked
// and error() says why; callers then go on without the lock, since a read
// needs none and a write there would fail anyway.
class FileLock
{
public:
    explicit FileLock(const QString& hostPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }
    const QString& error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

// Reads a whole host file, refusing files larger than maxBytes and anything
// that is not a regular file (a directory, a named pipe, a device) without
// waiting on it.
Result<QByteArray> readHostFile(const QString& hostPath, qint64 maxBytes = 64 * 1024 * 1024);

// strerror() as a QString, for messages.
QString systemError(int errnoValue);

} // namespace platform
