// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform
{

class DosFiles;

// Starts the programs the user's settings name, the way a Windows program
// starts another one: without waiting for it.
//
// Contract: start() looks the DOS path up as DosFiles::findExecutable does
// ("C:\VELLUMAX\vellumax.exe" starts a host file "vellumax"), then runs it
// with exactly the arguments given: an argument list, never a shell, so
// blanks in the path or in an argument need no quoting and no character of
// them means anything to a shell. The child gets this process's current
// directory (startIn(): the directory given) and environment. start()
// returns at once with an id for the child, or an error naming the DOS path
// and the reason when the program is missing or cannot be executed. running() tells whether a child started
// here still runs; ids never repeat, and an unknown id is not running.
// Children that end are reaped (while the event loop runs, and at the next
// call at the latest), never left behind as zombies; children outlive the
// launcher. UI thread only; never shows anything or prints.
class Launcher
{
public:
    using Child = std::uint64_t;

    virtual ~Launcher() = default;
    virtual Result<Child> start(const QString& dosProgram, const QStringList& arguments) = 0;
    // The same in a working directory of its own (a host path; the start
    // fails when it cannot be entered). A launcher that has no such notion
    // starts where start() does.
    virtual Result<Child> startIn(const QString& dosProgram, const QStringList& arguments, const QString& hostDirectory)
    {
        (void)hostDirectory;
        return start(dosProgram, arguments);
    }
    virtual bool running(Child child) = 0;
    // The exit status of a child that has ended: its status when it exited,
    // -1 when a signal ended it; nothing while it runs, for an unknown id,
    // or where the ending is not known (the newest few dozen are kept).
    virtual std::optional<int> exitStatus(Child child)
    {
        (void)child;
        return std::nullopt;
    }
};

class HostLauncher final : public Launcher
{
public:
    explicit HostLauncher(const DosFiles& files);
    ~HostLauncher() override;
    HostLauncher(const HostLauncher&) = delete;
    HostLauncher& operator=(const HostLauncher&) = delete;

    Result<Child> start(const QString& dosProgram, const QStringList& arguments) override;
    Result<Child> startIn(
        const QString& dosProgram, const QStringList& arguments, const QString& hostDirectory) override;
    bool running(Child child) override;
    std::optional<int> exitStatus(Child child) override;

    // The host process id of a child that still runs; 0 otherwise. For tests.
    std::int64_t processId(Child child);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
