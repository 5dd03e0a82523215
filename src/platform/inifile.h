// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"
#include "textlines.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform
{

// A profile file in memory, line by line, for the Profile service and the
// desktop mirror. Names compare ignoring case; only the first section of a
// name and the first line of a key count (see Profile for the full rules).
// Lines that are not changed keep their bytes.
class IniDocument
{
public:
    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // The value as read (trimmed, one pair of surrounding double quotes
    // stripped); nullopt when the section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QStringList keyNames(const QString& section) const; // unique, file order
    QStringList sectionNames() const; // unique, file order

    // Each returns whether the document changed.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray raw;
        QString text;
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
        QString value; // key value, trimmed, quotes kept
        bool dirty = false;
    };
    static Line classify(TextLine line);
    static Line makeLine(const QString& text);
    // [first, end) of the first section of that name; first == -1 when none.
    std::pair<qsizetype, qsizetype> sectionRange(const QString& section) const;

    QList<Line> m_lines;
};

// Reads a profile file; a missing file is an empty document. An unreadable
// file is an error.
Result<IniDocument> loadIniFile(const QString& hostPath);

// Whether an update takes the file's lock itself or runs under a lock its
// caller holds (the desktop mirror locks WIN.INI and user.reg together).
enum class FileLocking { Take, Held };

// A locked read-modify-write: takes the lock beside the file, reads it,
// applies `change` (which returns whether it changed anything) and replaces
// the file atomically when it did. A file that cannot be read is left alone.
Status updateIniFile(
    const QString& hostPath, const std::function<bool(IniDocument&)>& change, FileLocking locking = FileLocking::Take);

} // namespace platform
