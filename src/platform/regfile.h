// SPDX-License-Identifier: MIT
#pragma once

#include "inifile.h"
#include "result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform
{

// user.reg in memory, for the Registry service and the desktop mirror. Key
// paths are lists of components below HKEY_CURRENT_USER, compared ignoring
// case; value names likewise ("" is the unnamed value "@"). What the file
// format and the sharing rules are is told in registry.h.
class RegDocument
{
public:
    struct Value {
        std::uint32_t type = 0; // 1 REG_SZ, 4 REG_DWORD, else as the file says
        QString text; // REG_SZ
        std::uint32_t number = 0; // REG_DWORD
        std::uint32_t dataSize = 0; // bytes of other types
    };

    static RegDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // Lines that did not parse (1-based line numbers); they are left out.
    const QList<int>& damagedLines() const { return m_damaged; }
    bool damaged() const { return !m_damaged.isEmpty(); }

    bool keyExists(const QStringList& path) const;
    std::optional<Value> value(const QStringList& path, const QString& name) const;

    // Each returns whether the document changed.
    bool createKey(const QStringList& path);
    bool setText(const QStringList& path, const QString& name, const QString& text);
    bool setNumber(const QStringList& path, const QString& name, std::uint32_t number);
    bool removeValue(const QStringList& path, const QString& name);
    bool removeKey(const QStringList& path); // with everything below it

    static QStringList splitPath(const QString& path);
    static QString escape(const QString& text);

private:
    struct Entry {
        bool isValue = false;
        QString name;
        Value value;
        bool known = false; // REG_SZ or REG_DWORD, written by us
        QStringList raw; // the lines as read (several for continued hex values)
    };
    struct Block {
        QString header; // the header line as read
        bool ours = false; // HKEY_CURRENT_USER
        QStringList path;
        QList<Entry> entries;
    };
    bool setValue(const QStringList& path, const QString& name, const Value& value);
    qsizetype lastBlockOf(const QStringList& path) const;
    QStringList spelled(const QStringList& path) const;
    void appendBlock(const QStringList& path);

    QStringList m_preamble;
    bool m_hasSignature = false;
    QList<Block> m_blocks;
    QList<int> m_damaged;
};

// Reads user.reg; a missing file is an empty registry.
Result<RegDocument> loadRegFile(const QString& hostPath);

// A locked read-modify-write (see updateIniFile). Before a damaged file is
// replaced it is copied to "<file>.damaged-<yyyyMMdd-HHmmss>[-n]"; when the
// copy fails nothing is written.
Status updateRegFile(
    const QString& hostPath, const std::function<bool(RegDocument&)>& change, FileLocking locking = FileLocking::Take);

} // namespace platform
