// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform
{

// A profile file in memory, for the Profile service and the desktop mirror.
// Names compare ignoring case; only the first section of a name and the
// first line of a key count (see Profile for the full rules). Lines that are
// not changed keep their bytes; every line is written ended by CR LF.
//
// Memory is a small multiple of the file's size and time is linear in it:
// the document keeps the file's bytes once and each line as a span of them
// (a run of lines that are neither sections nor keys, such as blank lines
// and comments, as one span); names and values are decoded when asked for.
class IniDocument
{
public:
    static IniDocument parse(const QByteArray& bytes);
    // The lines, each ended by CR LF; with a UTF-8 byte-order mark in front
    // when the first line begins with the bytes of one (see keepLeadingMark).
    QByteArray serialize() const;

    // The value as read (trimmed, one pair of surrounding double quotes
    // stripped); nullopt when the section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QStringList keyNames(const QString& section) const; // unique, file order
    QStringList sectionNames() const; // unique, file order
    bool hasSection(const QString& section) const;

    // Each returns whether the document changed.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

private:
    enum class Kind : quint8 { Other, Section, Key };
    // A line, or a run of Other lines with the line ends between them, as a
    // span of m_body; a line a change wrote is m_written[begin].
    struct Line {
        qsizetype begin = 0;
        qsizetype length = 0;
        Kind kind = Kind::Other;
        bool written = false;
    };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
        QString value; // key value, trimmed, quotes kept
    };
    static Parsed classify(const QString& text);
    QByteArrayView bytesOf(const Line& line) const;
    QString textOf(const Line& line) const; // a single line
    Parsed parsed(const Line& line) const { return classify(textOf(line)); }
    Line makeLine(const QString& text);
    bool endsInBlankLine() const;
    // [first, end) of the first section of that name; first == -1 when none.
    std::pair<qsizetype, qsizetype> sectionRange(const QString& section) const;

    QByteArray m_body;
    bool m_utf8 = true;
    // The first line of each section, by its case-folded name, as parsed;
    // a change to the lines drops it (lookups then walk the lines).
    QHash<QString, qsizetype> m_firstSection;
    bool m_indexed = false;
    QList<QByteArray> m_written;
    QList<Line> m_lines;
};

// Reads a profile file; a missing file is an empty document. An unreadable
// file is an error.
Result<IniDocument> loadIniFile(const QString& hostPath);

// Whether an update takes the file's lock itself or runs under a lock its
// caller holds (the desktop mirror locks WIN.INI and user.reg together).
enum class FileLocking { Take, Held };

// A locked read-modify-write: takes the lock of the file, reads it, applies
// `change` (which returns whether it changed anything) and replaces the file
// atomically when it did. A file that cannot be read is left alone. The new
// bytes are read back before they are written: when they would not read as
// the same lines, or `readsBack` (when given) says the document they read
// as is not what the change meant, nothing is written and the call fails.
Status updateIniFile(const QString& hostPath, const std::function<bool(IniDocument&)>& change,
    FileLocking locking = FileLocking::Take, const std::function<bool(const IniDocument&)>& readsBack = {});

// One value written (nullopt: its key deleted) through updateIniFile; the
// call fails unless the new file reads that value back.
Status updateIniValue(const QString& hostPath, const QString& section, const QString& key,
    const std::optional<QString>& value, FileLocking locking = FileLocking::Take);

} // namespace platform
