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

class DosFiles;

// The processes the programs ask about.
//
// Contract: executableOf() is the executable file of one process as the 95
// family reported it (an upper-case DOS path, ".EXE" added when the file has
// no extension: Z:\USR\BIN\GEDIT.EXE); "" when the process is gone, not
// ours to read, or its file lies outside every drive. One read of the
// process's link; no listing of all processes, so its cost does not grow
// with their number. UI thread only; never fails loudly.
class ProcessService
{
public:
    virtual ~ProcessService() = default;
    virtual QString executableOf(std::uint32_t processId) const = 0;
};

class HostProcessService final : public ProcessService
{
public:
    explicit HostProcessService(const DosFiles& files);
    QString executableOf(std::uint32_t processId) const override;

private:
    const DosFiles& m_files;
};

} // namespace platform
