// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace platform
{

// One running process, as a toolhelp snapshot lists it.
struct ProcessEntry {
    std::uint32_t th32ProcessID = 0;
    QString hostExecutable; // canonical host path; empty when unreadable
};

// The processes of this machine that this user may see, from /proc.
// Never fails: processes that end while they are read are left out.
QList<ProcessEntry> processSnapshot();

// True when another process runs the executable file that this process
// runs (the same file, wherever it was started from).
bool anotherInstanceRunning();

} // namespace platform
