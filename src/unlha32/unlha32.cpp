// SPDX-License-Identifier: MIT
// The exported C calls: command lines and DOS paths in, results out.
#include "unlha32.h"

#include "command.h"
#include "listing.h"
#include "operations.h"

#include "platform/dosworld.h"
#include "platform/prefix.h"
#include "platform/textcodec.h"

#include <atomic>

#define UNLHA_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

// State a loaded library keeps, as the calls it answers keep theirs.
std::atomic<int> g_running { 0 };
std::atomic<int> g_backgroundMode { 0 };
std::atomic<int> g_cursorMode { 1 };

class RunningGuard
{
public:
    RunningGuard() { ++g_running; }
    ~RunningGuard() { --g_running; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
};

struct Outcome {
    int code = 0;
    QByteArray text;
};

Outcome failure(int code, const QString& message) { return { code, platform::encodeAnsi(message) + "\r\n" }; }

Outcome list(const platform::DosWorld& world, const unlha32::Command& cmd)
{
    const auto host = world.toHost(cmd.archive);
    if (!host)
        return failure(UNLHA_ERROR_PATH, host.error());
    const auto members = unlha32::readMembers(host.value());
    if (!members)
        return failure(UNLHA_ERROR_ARCHIVE, members.error());
    return { 0, unlha32::formatListing(cmd.archive, members.value()) };
}

Outcome extract(const platform::DosWorld& world, const unlha32::Command& cmd)
{
    const auto host = world.toHost(cmd.archive);
    if (!host)
        return failure(UNLHA_ERROR_PATH, host.error());
    const auto members = unlha32::readMembers(host.value());
    if (!members)
        return failure(UNLHA_ERROR_ARCHIVE, members.error());
    const auto split = unlha32::splitTarget(cmd.target, [&](const QString& name) {
        for (const auto& m : members.value()) {
            if (m.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    });
    if (!split)
        return failure(
            UNLHA_ERROR_MEMBER, QStringLiteral("No member of %1 named in \"%2\"").arg(cmd.archive, cmd.target));
    const auto dir = world.toHost(split->directory);
    if (!dir)
        return failure(UNLHA_ERROR_PATH, dir.error());
    if (const auto done = unlha32::extractMember(host.value(), dir.value(), split->member); !done)
        return failure(UNLHA_ERROR_EXTRACT, done.error());
    return { 0, platform::encodeAnsi(QStringLiteral("Extracted %1%2").arg(split->directory, split->member)) + "\r\n" };
}

Outcome run(const char* command)
{
    if (!command)
        return failure(UNLHA_ERROR_COMMAND, QStringLiteral("No command"));
    const auto cmd = unlha32::parseCommand(platform::decodeAnsi(QByteArray(command)));
    if (!cmd)
        return failure(UNLHA_ERROR_COMMAND, cmd.error());
    const platform::DosWorld world(platform::defaultPrefixRoot());
    return cmd->kind == unlha32::Command::Kind::List ? list(world, cmd.value()) : extract(world, cmd.value());
}

} // namespace

UNLHA_EXPORT int UnlhaGetRunning(void) { return g_running.load() > 0 ? 1 : 0; }

UNLHA_EXPORT int UnlhaSetBackGroundMode(int mode)
{
    g_backgroundMode = mode;
    return 1;
}

UNLHA_EXPORT int UnlhaSetCursorMode(int mode)
{
    g_cursorMode = mode;
    return 1;
}

UNLHA_EXPORT int UnlhaGetFileCount(const char* archive)
{
    RunningGuard guard;
    if (!archive)
        return -1;
    const platform::DosWorld world(platform::defaultPrefixRoot());
    const auto host = world.toHost(platform::decodeAnsi(QByteArray(archive)));
    if (!host)
        return -1;
    const auto members = unlha32::readMembers(host.value());
    if (!members)
        return -1;
    return static_cast<int>(members->size());
}

UNLHA_EXPORT int Unlha(void* window, const char* command, char* output, uint32_t size)
{
    (void)window;
    RunningGuard guard;
    const Outcome outcome = run(command);
    unlha32::copyToBuffer(outcome.text, output, size);
    return outcome.code;
}
