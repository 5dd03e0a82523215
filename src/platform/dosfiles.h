// SPDX-License-Identifier: MIT
#pragma once

#include "dosworld.h"
#include "result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform
{

class PictureDecoder;

struct FileAttributes {
    bool readOnly = false; // no owner write bit
    bool hidden = false; // kept as an extended attribute
    bool system = false; // kept as an extended attribute
    bool directory = false;
};

// Files on DOS paths, through the DosWorld mapping.
//
// Contract: every path argument is a DOS path (absolute, or relative to the
// DOS current directory). Listings return bare names (no directory), skip
// host names that cannot be DOS names, and are sorted by the upper-cased
// name. A pattern is one or more wildcards separated by ";" ("*.BMP;*.RLE"),
// "*" and "?" as on DOS, compared ignoring case; "*.*" matches every name.
// Hidden and system flags live in the extended attribute
// "user.vellumax.dosattrib" (a decimal number of DOS attribute bits) where
// the file system allows; files are never renamed to hide them. Writes go to
// a temporary name and are renamed into place. Every failure returns an
// error naming the DOS path and the reason; nothing is ever printed or shown.
// The folder listed last is kept while it is unchanged (same stamp, see
// stampOf, and settled), so listing its files and its folders, or its files
// by another pattern, reads it once. Not thread-safe.
class DosFiles
{
public:
    explicit DosFiles(DosWorld& world);

    DosWorld& world() const { return m_world; }

    Result<QStringList> listFiles(const QString& dosDir, const QString& pattern) const;
    Result<QStringList> listDirectories(const QString& dosDir) const;

    // Existence finds read-only and hidden files as well.
    bool exists(const QString& dosPath) const;
    bool isDirectory(const QString& dosPath) const;

    Result<FileAttributes> attributes(const QString& dosPath) const;
    Status setAttributes(const QString& dosPath, const FileAttributes& attributes) const;
    // Clears read-only, hidden and system, as before overwriting or deleting.
    Status clearAttributes(const QString& dosPath) const;

    Result<qint64> length(const QString& dosPath) const;
    Result<QByteArray> readBytes(const QString& dosPath, qint64 maxBytes = 256 * 1024 * 1024) const;
    // The first n bytes of a regular file (all of it when shorter), whatever
    // the file's size. A directory, FIFO or device is refused without
    // blocking and without reading from it.
    Result<QByteArray> readHead(const QString& dosPath, qint64 n) const;
    // Decodes the bitmap file at a DOS path with the caller's decoder into
    // the caller's image (whose memory is reused when it is unshared and of
    // the picture's size). Only a regular file is read, without blocking.
    Status decodePicture(const QString& dosPath, PictureDecoder& decoder, QImage& into) const;
    // The width and height a JPEG, PNG, GIF, WebP or TIFF picture's own
    // header gives (see readPictureSize), by small reads, never mapped.
    Result<QSize> pictureSize(const QString& dosPath) const;
    // The file as text in the ANSI code page, split at CR LF, LF or CR; a
    // final line end does not make an extra empty line.
    Result<QStringList> readLines(const QString& dosPath) const;
    // The same, at most maxLines of them; *cut tells whether the file goes
    // on. Memory and time stay proportional to the file's size.
    Result<QStringList> readLines(const QString& dosPath, qsizetype maxLines, bool* cut) const;
    Status writeBytes(const QString& dosPath, const QByteArray& bytes) const;
    // A copy of a regular file with its permission bits, so a program stays
    // executable; written as writeBytes() writes.
    Status copyFile(const QString& fromDosPath, const QString& toDosPath) const;
    // Lines in the ANSI code page, each ended by CR LF.
    Status writeLines(const QString& dosPath, const QStringList& lines) const;
    Status remove(const QString& dosPath) const;
    // Removes what writers killed before their rename left in a directory:
    // temporary files of the platform's naming whose owner no longer runs
    // (see atomicfile.h). Returns how many; a directory that cannot be
    // read has none.
    int removeStaleTemporaryFiles(const QString& dosDir) const;

    // An executable named as on DOS: "X.EXE" finds a host file X.EXE, x.exe
    // or x (in that order, then ignoring case). Returns the host path.
    Result<QString> findExecutable(const QString& dosPath) const;
    // How the 95 family reports an executable: the DOS path in upper case,
    // with ".EXE" appended when the host file has no extension.
    Result<QString> reportExecutable(const QString& hostPath) const;

    // True when name matches one of the pattern's wildcards.
    static bool matchesPattern(const QString& name, const QString& pattern);

private:
    // A folder's entries that can be DOS names, sorted as listings are.
    struct Listing {
        struct Entry {
            QString name;
            QString key; // upper case, the sort key
            bool directory = false;
            bool file = false;
            bool followed = false; // a link or of unknown type: stat at each listing
        };
        QString hostDir;
        FileStamp stamp;
        QList<Entry> entries;
    };
    Result<std::shared_ptr<const Listing>> readListing(const QString& dosDir) const;
    Result<QStringList> list(const QString& dosDir, bool directories, const QString& pattern) const;

    DosWorld& m_world;
    // The folder listed last, while it is unchanged.
    mutable std::shared_ptr<const Listing> m_listing;
};

} // namespace platform
