// SPDX-License-Identifier: MIT
#pragma once

#include "atomicfile.h"
#include "result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cerrno>
#include <functional>
#include <mutex>

namespace platform
{

// Whether a file of that stamp is old enough that any later change to it
// gets a different change time: more than the coarse clock tick file
// systems stamp with has passed since it was changed (two seconds where
// the file system keeps whole seconds only).
bool isSettled(const FileStamp& stamp);

// Parsed copies of shared files (profile files, user.reg), so that a call
// parses a file only when it changed, while every call still sees what
// another process wrote a moment before.
//
// Contract: load() looks at the file with one stat() and hands out the copy
// parsed from the very version on disk (same device, inode, size,
// modification and change time in nanoseconds); otherwise it reads and
// parses the file afresh and keeps that. A copy read while the file was
// younger than a file system's timestamp can tell apart (see isSettled) is
// used once and read again next time, so a same-sized rewrite within the
// same clock tick is never mistaken for the copy. A missing file loads as
// the empty document and is not kept. remember() keeps the document a writer
// just put in place under its lock. Files larger than kLargestKept are
// parsed on every call rather than held. Thread-safe; documents are
// implicitly shared Qt values, so handing out a copy costs nothing.
template <typename Document> class ParsedFileCache
{
public:
    using Parse = std::function<Document(const QByteArray&)>;
    static constexpr qint64 kLargestKept = 4 * 1024 * 1024;
    static constexpr int kFilesKept = 16;

    explicit ParsedFileCache(Parse parse)
        : m_parse(std::move(parse))
    {
    }

    Result<Document> load(const QString& hostPath)
    {
        const std::optional<FileStamp> now = stampOf(hostPath);
        if (!now && errno == ENOENT) {
            forget(hostPath);
            return Document();
        }
        if (now) {
            const std::lock_guard guard(m_mutex);
            auto it = m_entries.constFind(hostPath);
            if (it != m_entries.constEnd() && it->settled && it->stamp == *now)
                return it->document;
        }
        QByteArray bytes;
        FileStamp stamp;
        if (Status read = readHostFile(hostPath, bytes, 64 * 1024 * 1024, &stamp); !read) {
            forget(hostPath);
            return fail(read.error());
        }
        Document document = m_parse(bytes);
        keep(hostPath, stamp, document, isSettled(stamp));
        return document;
    }

    // The document a writer holding the file's lock has just renamed into
    // place; no other cooperating writer can have replaced it yet.
    void remember(const QString& hostPath, const Document& document)
    {
        if (const std::optional<FileStamp> stamp = stampOf(hostPath))
            keep(hostPath, *stamp, document, true);
        else
            forget(hostPath);
    }

    void forget(const QString& hostPath)
    {
        const std::lock_guard guard(m_mutex);
        m_entries.remove(hostPath);
    }

private:
    struct Entry {
        FileStamp stamp;
        Document document;
        bool settled = false;
    };

    void keep(const QString& hostPath, const FileStamp& stamp, const Document& document, bool settled)
    {
        const std::lock_guard guard(m_mutex);
        if (stamp.size > kLargestKept) {
            m_entries.remove(hostPath);
            return;
        }
        if (!m_entries.contains(hostPath) && m_entries.size() >= kFilesKept)
            m_entries.erase(m_entries.begin()); // any one: a few files are used at a time
        m_entries.insert(hostPath, Entry { stamp, document, settled });
    }

    Parse m_parse;
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace platform
