// SPDX-License-Identifier: MIT
// The exported C calls: command lines and DOS paths in, results out.
#include "unlha32.h"

#include "command.h"
#include "listing.h"
#include "operations.h"

#include "platform/bitmapdecoder.h"
#include "platform/dosworld.h"
#include "platform/prefix.h"
#include "platform/textcodec.h"

#include <QDir>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#define UNLHA_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

// The programs extract pictures only: a member larger than any bitmap they
// read is refused before it fills the temporary directory.
static_assert(UNLHA_DEFAULT_MAX_MEMBER_SIZE == platform::BitmapDecoder::kMaxFileBytes);

// Far more than two DOS paths and a member name ever take.
constexpr size_t kMaxCommandBytes = 32 * 1024;

// State a loaded library keeps, as the calls it answers keep theirs.
std::atomic<int> g_running { 0 };
std::atomic<int> g_backgroundMode { 0 };
std::atomic<int> g_cursorMode { 1 };

// One DOS world for as long as the library is loaded: it keeps the drive
// links it resolved (read again only when the prefix's dosdevices folder
// changes) and the directories it looked names up in, so listing a folder
// of archives does not set the prefix up again for every one. The prefix is
// read from the environment at each call; another prefix gets a new world.
// The world is not thread-safe: a call holds g_worldMutex while it uses it.
std::mutex g_worldMutex;
std::unique_ptr<platform::DosWorld> g_world;

platform::Result<const platform::DosWorld*> currentWorld(const std::lock_guard<std::mutex>&)
{
    const platform::Result<QString> prefix = platform::defaultPrefixRoot();
    if (!prefix)
        return platform::fail(prefix.error());
    if (!g_world || g_world->prefixRoot() != QDir::cleanPath(*prefix))
        g_world = std::make_unique<platform::DosWorld>(*prefix);
    return g_world.get();
}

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

// The output of a call that failed inside the library, written without
// allocating: it runs when memory has run out.
void copyFailure(const char* line, char* output, uint32_t size) noexcept
{
    if (!output || size == 0)
        return;
    const size_t length = std::strlen(line);
    const size_t fits = length < size ? length : 0; // whole, or nothing
    std::memcpy(output, line, fits);
    output[fits] = '\0';
}

Outcome list(const platform::DosWorld& world, const unlha32::Command& cmd, uint32_t size)
{
    const auto host = world.toHost(cmd.archive);
    if (!host)
        return failure(UNLHA_ERROR_PATH, host.error());
    unlha32::ListingWriter listing(cmd.archive, size);
    if (const auto read = unlha32::forEachMember(host.value(), [&](const unlha32::LzhEntry& m) { listing.add(m); });
        !read)
        return failure(UNLHA_ERROR_ARCHIVE, read.error());
    return { 0, listing.finish() };
}

Outcome extract(const platform::DosWorld& world, const unlha32::Command& cmd)
{
    const auto host = world.toHost(cmd.archive);
    if (!host)
        return failure(UNLHA_ERROR_PATH, host.error());
    const std::optional<unlha32::TargetSplit> split = unlha32::splitTarget(cmd.target);
    std::optional<quint64> stated; // the size the first member of that name states
    const auto read = unlha32::forEachMember(host.value(), [&](const unlha32::LzhEntry& m) {
        if (!stated && split && m.name.compare(split->member, Qt::CaseInsensitive) == 0)
            stated = m.length;
    });
    if (!read)
        return failure(UNLHA_ERROR_ARCHIVE, read.error());
    if (!stated)
        return failure(
            UNLHA_ERROR_MEMBER, QStringLiteral("No member of %1 named in \"%2\"").arg(cmd.archive, cmd.target));
    const quint64 limit = cmd.maxMemberSize.value_or(UNLHA_DEFAULT_MAX_MEMBER_SIZE);
    if (limit != 0 && *stated > limit)
        return failure(UNLHA_ERROR_TOO_LARGE,
            QStringLiteral("%1 of %2 is %3 bytes long, more than the %4 extracted at most (-maxsize=BYTES)")
                .arg(split->member, cmd.archive)
                .arg(*stated)
                .arg(limit));
    const auto dir = world.toHost(split->directory);
    if (!dir)
        return failure(UNLHA_ERROR_PATH, dir.error());
    if (const auto done = unlha32::extractMember(host.value(), dir.value(), split->member); !done)
        return failure(UNLHA_ERROR_EXTRACT, done.error());
    return { 0, platform::encodeAnsi(QStringLiteral("Extracted %1%2").arg(split->directory, split->member)) + "\r\n" };
}

Outcome run(const char* command, uint32_t size)
{
    if (!command)
        return failure(UNLHA_ERROR_COMMAND, QStringLiteral("No command"));
    if (::strnlen(command, kMaxCommandBytes + 1) > kMaxCommandBytes)
        return failure(UNLHA_ERROR_TOO_LONG,
            QStringLiteral("The command line is longer than %1 bytes").arg(qulonglong(kMaxCommandBytes)));
    const auto cmd = unlha32::parseCommand(platform::decodeAnsi(QByteArray(command)));
    if (!cmd)
        return failure(UNLHA_ERROR_COMMAND, cmd.error());
    const std::lock_guard<std::mutex> hold(g_worldMutex);
    const platform::Result<const platform::DosWorld*> world = currentWorld(hold);
    if (!world)
        return failure(UNLHA_ERROR_PATH, world.error());
    return cmd->kind == unlha32::Command::Kind::List ? list(**world, cmd.value(), size) : extract(**world, cmd.value());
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

// No exception may leave a call of a C interface: each call answers with
// its error code instead.
UNLHA_EXPORT int UnlhaGetFileCount(const char* archive)
{
    RunningGuard guard;
    if (!archive)
        return -1;
    try {
        const std::lock_guard<std::mutex> hold(g_worldMutex);
        const platform::Result<const platform::DosWorld*> world = currentWorld(hold);
        if (!world)
            return -1;
        const auto host = (*world)->toHost(platform::decodeAnsi(QByteArray(archive)));
        if (!host)
            return -1;
        long long count = 0;
        if (!unlha32::forEachMember(host.value(), [&](const unlha32::LzhEntry&) { ++count; }))
            return -1;
        return count > INT_MAX ? INT_MAX : static_cast<int>(count);
    } catch (...) {
        return -1;
    }
}

UNLHA_EXPORT int Unlha(void* window, const char* command, char* output, uint32_t size)
{
    (void)window;
    RunningGuard guard;
    try {
        const Outcome outcome = run(command, size);
        unlha32::copyToBuffer(outcome.text, output, size);
        return outcome.code;
    } catch (const std::bad_alloc&) {
        copyFailure("Out of memory\r\n", output, size);
    } catch (...) {
        copyFailure("Failed inside the archiver library\r\n", output, size);
    }
    return UNLHA_ERROR_INTERNAL;
}
