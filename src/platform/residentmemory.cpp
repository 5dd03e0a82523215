// SPDX-License-Identifier: MIT
#include "residentmemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QList>

#include <malloc.h>
#include <sys/mman.h>

namespace platform
{

namespace
{

// One smaps entry: the address range from its header line and whether it may be released, plus the
// Anonymous and Rss kB figures gathered from the field lines that follow it.
struct Mapping {
    quintptr start = 0;
    quintptr end = 0;
    bool candidate = false; // file-backed and not writable
    std::int64_t anonymousKb = 0;
    std::int64_t rssKb = 0;
};

// "7f..-7f.. r-xp 00000000 08:01 1234   /usr/lib/x.so" starts a mapping.
bool parseHeader(const QByteArray& line, Mapping& out)
{
    // A header splits into range, permissions, offset, device, inode and an optional path, so
    // fewer than five fields cannot be one.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5)
        return false;
    const QList<QByteArray> range = fields[0].split('-');
    if (range.size() != 2 || fields[1].size() < 4)
        return false;
    bool okStart = false;
    bool okEnd = false;
    out = Mapping();
    out.start = quintptr(range[0].toULongLong(&okStart, 16));
    out.end = quintptr(range[1].toULongLong(&okEnd, 16));
    if (!okStart || !okEnd)
        return false;
    const bool writable = fields[1][1] == 'w';
    // The mapping is file-backed when it has a nonzero inode and a path that is not a bracketed
    // name such as [heap]. A header of "r-xp ... 1234 /usr/lib/x.so" is a candidate, while "rw-p"
    // is not, because it is writable.
    const bool fileBacked = fields[4] != "0" && fields.size() >= 6 && !fields[5].startsWith('[');
    out.candidate = !writable && fileBacked;
    return true;
}

// Takes the second token, so "Rss:   120 kB" gives 120. A missing or non-numeric token gives 0.
std::int64_t fieldKb(const QByteArray& line)
{
    const QList<QByteArray> parts = line.simplified().split(' ');
    return parts.size() >= 2 ? parts[1].toLongLong() : 0;
}

} // namespace

ResidentTrim trimResidentMemory()
{
    ResidentTrim trim;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QList<Mapping> release;
    if (smaps.open(QIODevice::ReadOnly)) {
        const QByteArray all = smaps.readAll();
        Mapping current;
        bool open = false;
        // Keeps the mapping just read only when its header parsed, it qualifies, it has no
        // anonymous pages and it has resident pages to drop. It is called before each new header
        // and once after the last line.
        auto finish = [&] {
            if (open && current.candidate && current.anonymousKb == 0 && current.rssKb > 0)
                release.append(current);
        };
        for (const QByteArray& line : all.split('\n')) {
            if (line.isEmpty())
                continue;
            // Field lines start with a name and a colon; mapping lines with
            // a hexadecimal range.
            const int colon = line.indexOf(':');
            const int dash = line.indexOf('-');
            // In a header the range's dash comes before any colon, even when the path holds one. A
            // field line has its colon first or has no dash.
            if (dash > 0 && (colon < 0 || dash < colon)) {
                finish();
                // After a failed parse, open is false, so the field lines that follow fill a
                // mapping that finish() never keeps.
                open = parseHeader(line, current);
            } else if (line.startsWith("Anonymous:")) {
                current.anonymousKb = fieldKb(line);
            } else if (line.startsWith("Rss:")) {
                current.rssKb = fieldKb(line);
            }
        }
        finish();
    }
    // Dropping a clean, read-only file page only unmaps it: the next touch
    // maps it in again from the page cache.
    for (const Mapping& m : release) {
        // Only ranges that madvise accepted are counted, converted from kB to bytes: 120 kB adds
        // 122880.
        if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            trim.filePagesReleased += m.rssKb * 1024;
    }
    // malloc_trim returns nonzero when it gave memory back to the system.
    trim.heapReturned = malloc_trim(0) != 0;
    return trim;
}

IdleTrimmer::IdleTrimmer(int settleMs)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(settleMs);
    connect(&m_timer, &QTimer::timeout, this, [] { (void)trimResidentMemory(); });
}

void IdleTrimmer::start()
{
    // A filter on the application object sees every object's events, so a state change of any
    // window restarts the wait.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    m_timer.start();
}

// Restarting the single-shot timer while it runs postpones it, so several causes close together
// lead to one trim.
void IdleTrimmer::settle() { m_timer.start(); }

bool IdleTrimmer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        m_timer.start();
    // Nothing is consumed: every event goes on to its target.
    return QObject::eventFilter(watched, event);
}

} // namespace platform
