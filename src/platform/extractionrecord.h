// SPDX-License-Identifier: MIT
#pragma once

#include "atomicfile.h"
#include "dosworld.h"
#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace platform
{

// The archive members this run extracts, written down before each
// extraction, so that a run killed before it removed one leaves nothing for
// good: the next run removes what the killed one had extracted, and
// nothing else.
//
// Contract:
// - The record is the file <prefix>/extracting/<process id>, written whole
//   and renamed into place, so a kill leaves it old or new, never torn. It
//   names each file by its host path with the identity (device, inode,
//   size, modification time) of what stood there before the extraction
//   and, once the extraction succeeded, of what it wrote.
// - willExtract() before an extraction, then extracted() after it
//   succeeded or forget() after it failed. Entries whose file the step has
//   since removed are dropped at each write; when the object goes, the
//   record goes with them, or stays for the next run while a file it names
//   is still there. A record of this process id found at the first write
//   is an earlier process's of the same id: its files are removed first.
//   One object per process.
// - removeLeftovers() reads the records of processes that no longer run
//   and removes each file that is still the one
//   extracted: the identity written after the extraction, or, for a run
//   killed between the extraction and that write, a regular file that is
//   not what stood there before and changed after the record was made.
//   Files of any other identity, symbolic links and files of other users
//   are never touched. Returns how many files it removed.
// - Errors name the file and the reason; a failure to write the record
//   does not stop an extraction (the caller goes on). Not thread-safe.
class ExtractionRecord
{
public:
    explicit ExtractionRecord(const DosWorld& world);
    ~ExtractionRecord();
    ExtractionRecord(const ExtractionRecord&) = delete;
    ExtractionRecord& operator=(const ExtractionRecord&) = delete;

    // The file `name` (as written, no case folding) in the DOS directory,
    // where the archiver puts a member of that name.
    Status willExtract(const QString& dosDirectory, const QString& name);
    Status extracted(const QString& dosDirectory, const QString& name);
    Status forget(const QString& dosDirectory, const QString& name);

    int removeLeftovers();

    // <prefix>/extracting
    QString directory() const;

private:
    struct Entry {
        QByteArray hostPath;
        qint64 since = 0; // nanoseconds of the real-time clock when recorded
        std::optional<FileStamp> before; // what stood there before
        std::optional<FileStamp> after; // what the extraction wrote
    };
    Entry* find(const QByteArray& hostPath);
    Result<QByteArray> hostPathOf(const QString& dosDirectory, const QString& name) const;
    QByteArray recordPath() const;
    Status write();

    const DosWorld& m_world;
    QList<Entry> m_entries;
    bool m_written = false;
};

} // namespace platform
