// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

namespace platform
{

// What a resident program gives back once it has settled.
struct ResidentTrim {
    std::int64_t filePagesReleased = 0; // bytes of file pages no longer mapped in
    bool heapReturned = false; // the allocator gave free memory back
};

// Lets go of memory that start-up touched once and an idle program does not
// use again: the pages of libraries, fonts and other files mapped read-only
// (they stay in the system's page cache and come back on the next touch,
// from memory, not from the disk), and the free memory the allocator keeps.
//
// Contract: only mappings that can never hold private data are released:
// file-backed, not writable, with no page of their own (smaps "Anonymous"
// 0). Writable mappings, relocated read-only data, the heap's used memory
// and shared memory with the X server are left alone. Safe to call at any
// time from the main thread; costs a read of /proc/self/smaps (a few ms).
ResidentTrim trimResidentMemory();

// Trims a resident program once it has settled: `settleMs` after start(),
// after each settle() (a wallpaper change), and after any of its windows is
// minimised or restored, each time once the program has been quiet that
// long (a new cause restarts the wait).
class IdleTrimmer final : public QObject
{
public:
    explicit IdleTrimmer(int settleMs = 5000);
    void start();
    void settle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
};

} // namespace platform
