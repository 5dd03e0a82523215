// SPDX-License-Identifier: MIT
// What the shared stores leave on disk and how they lock: a writer killed
// before its rename leaves a temporary file that the next write removes; a
// lock that cannot be had fails the write, naming the file; lock files stay
// out of DOS listings. A parsed copy is never older than the file; a file
// that is no file is refused at once and costs no memory.
#include "platform/atomicfile.h"
#include "platform/dosfiles.h"
#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "support/limitedchild.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace platform;

// A file that cannot be opened reads as "<missing>", so comparing it with expected content fails
// and names the cause instead of matching an empty result.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Our temporary files in dir (of one process when pid is given).
QStringList temporaries(const QString& dir, qint64 pid = 0)
{
    QStringList found;
    // Hidden, System and AllEntries also list dot-names, directories and symbolic links, so decoys
    // that are no plain file are seen here too.
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        qint64 owner = 0;
        // isTemporaryName decides which names count as this code's temporaries and reports their
        // owner's pid. A pid of 0 accepts any owner.
        if (isTemporaryName(QFile::encodeName(name), &owner) && (pid == 0 || owner == pid))
            found << name;
    }
    return found;
}

// The id of a process that has ended.
qint64 endedProcess()
{
    // The child exits at once and is reaped before returning, so the returned id belongs to a
    // process that has already ended.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

class StoreFiles : public ::testing::Test
{
protected:
    // Members are built in declaration order: prefix, env, profile, registry. The prefix therefore
    // exists before env and the stores take its world. Profile and Registry share the same world
    // and environment.
    StoreFiles()
        : env(prefix.world(), QString(), QDir::currentPath())
        , profile(prefix.world(), env)
        , registry(prefix.world(), env)
    {
    }
    QString windows() const { return prefix.driveC() + QStringLiteral("/WINDOWS"); }
    QString testIni() const { return windows() + QStringLiteral("/TEST.INI"); }
    QString userReg() const { return prefix.prefix() + QStringLiteral("/user.reg"); }

    // The value lands as "k" in section "s" of TEST.INI. The held-lock test reads it back at
    // testIni() as "[s]\r\nk=1\r\n".
    Status writeIni(const QString& value)
    {
        return profile.WritePrivateProfileStringA(u"s"_qs, u"k"_qs, value, u"TEST.INI"_qs);
    }
    // Creates or opens the key, sets a REG_SZ value whose size counts the terminator, and closes
    // the key after a successful set. On failure, the numeric error and the registry's lastError
    // become the failure text of the returned Status.
    Status writeReg(const QString& key, const QString& name, const QString& value)
    {
        HKEY h = 0;
        long r = registry.RegCreateKeyA(HKEY_CURRENT_USER, key, &h);
        if (r == ERROR_SUCCESS) {
            r = registry.RegSetValueExA(h, name, 0, REG_SZ, value, DWORD(value.size() + 1));
            if (r == ERROR_SUCCESS)
                registry.RegCloseKey(h);
        }
        if (r != ERROR_SUCCESS)
            return fail(QStringLiteral("%1 %2").arg(r).arg(registry.lastError()));
        return {};
    }

    testsupport::TempPrefix prefix;
    HostEnvironment env;
    Profile profile;
    Registry registry;
};

struct StoreCase {
    const char* name;
    bool registry;
};
VMX_PRINTS_AS_NAME(StoreCase)

class KilledWriter : public StoreFiles, public ::testing::WithParamInterface<StoreCase>
{
protected:
    // write, dir and store all follow the parameter, so one test body covers TEST.INI in the
    // WINDOWS directory and user.reg in the prefix directory.
    Status write(const QString& value)
    {
        return GetParam().registry ? writeReg(u"Software\\Test"_qs, u"k"_qs, value) : writeIni(value);
    }
    QString dir() const { return GetParam().registry ? prefix.prefix() : windows(); }
    QString store() const { return GetParam().registry ? userReg() : testIni(); }
};

TEST_P(KilledWriter, LeavesNothingOnceTheNextWriteIsDone)
{
    // The first write makes the store file exist, so the temporaries made later are named after
    // it.
    ASSERT_TRUE(write(u"first"_qs).ok());
    // What is not a leftover of ours stays: other names, a process that runs
    // (pid 1), malformed names, things that are not plain files.
    const QString dead = QString::number(endedProcess());
    const QString store = QFileInfo(this->store()).fileName();
    // Each decoy misses the leftover pattern in one way: a foreign suffix, an unrelated name,
    // owner pid 1 (a process that runs), a short random part, a zero-padded pid, and an extra
    // ".bak". None of them may be removed.
    const QStringList others = { store + u".Ab12Cd.tmp"_qs, u"notes.tmp"_qs, store + u".vmx-1-abcdef.tmp"_qs,
        store + u".vmx-"_qs + dead + u"-abc.tmp"_qs, store + u".vmx-0"_qs + dead + u"-abcdef.tmp"_qs,
        store + u".vmx-"_qs + dead + u"-abcdef.tmp.bak"_qs };
    for (const QString& name : others)
        prefix.writeFile(QDir(prefix.root()).relativeFilePath(dir() + u'/' + name), name.toUtf8());
    // Both names match the pattern with the ended pid, but one is a directory and one is a
    // symbolic link. Only plain files may be removed, so both must survive.
    const QString folder = dir() + u'/' + store + u".vmx-"_qs + dead + u"-folder.tmp"_qs;
    const QString link = dir() + u'/' + store + u".vmx-"_qs + dead + u"-linked.tmp"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(dir() + u"/notes.tmp"_qs, link));

    // Writers killed between making their temporary file and renaming it.
    const QString big(4 * 1024 * 1024, u'x');
    QStringList leftovers;
    // Up to 40 attempts are made, stopping once 3 leftovers are gathered. Attempts in which the
    // kill missed the gap simply add nothing.
    for (int attempt = 0; attempt < 40 && leftovers.size() < 3; ++attempt) {
        qint64 writer = 0;
        // The first lambda runs in a child that writes forever. The second is polled with the
        // child's pid, and the child is killed once it returns true. killed reports whether that
        // happened before the limit.
        const bool killed = testsupport::killChildWhen(
            [&] {
                for (;;)
                    (void)write(big);
            },
            [&](qint64 pid) {
                writer = pid;
                return !temporaries(dir(), pid).isEmpty();
            },
            // A writer that makes no temporary file soon is given up for
            // the next one.
            5000);
        if (killed)
            leftovers += temporaries(dir(), writer);
    }
    ASSERT_FALSE(leftovers.isEmpty()) << "the killed writers left nothing to clean up";

    // This write has to clear the leftovers of the dead writers before or while it writes.
    ASSERT_TRUE(write(u"last"_qs).ok());
    const QStringList left = temporaries(dir());
    // The expected list follows the name order in which QDir lists entries by default. Only pid
    // 1's file, the folder and the link match the pattern and remain.
    EXPECT_EQ(left,
        QStringList({ store + u".vmx-1-abcdef.tmp"_qs, QFileInfo(folder).fileName(), QFileInfo(link).fileName() }))
        << left.join(u' ').toStdString();
    for (const QString& name : others)
        EXPECT_EQ(readAll(dir() + u'/' + name), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The final write still reached the store despite the cleanup.
    EXPECT_TRUE(readAll(this->store()).contains("last"));
}

INSTANTIATE_TEST_SUITE_P(Stores, KilledWriter,
    ::testing::Values(StoreCase { "profile", false }, StoreCase { "registry", true }),
    ::testing::PrintToStringParamName());

TEST_F(StoreFiles, AHeldLockFailsTheWriteAfterAFewSeconds)
{
    ASSERT_TRUE(writeIni(u"1"_qs).ok());
    // The lock is held here while the write runs in a separate child process, so the write meets
    // the lock the way another program's write would.
    FileLock held(testIni());
    ASSERT_TRUE(held.locked()) << held.error().toStdString();
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] {
            const Status s = writeIni(u"2"_qs);
            // The child exits 0 only when the write failed and its message names TEST.INI. The
            // 30-second wall limit turns a write that waits forever into a failure.
            return !s.ok() && s.error().contains(testIni()) ? 0 : 1;
        },
        { .wallSeconds = 30 });
    EXPECT_TRUE(outcome.ok()) << "the write " << outcome.describe().toStdString();
    // The refused write left the first value in place, byte for byte.
    EXPECT_EQ(readAll(testIni()), QByteArray("[s]\r\nk=1\r\n"));
}

struct LinkedLockCase {
    const char* name;
    const char* lockOf; // below the prefix
    bool throughRegistry;
    const char* key; // the registry key, or the profile file
};
VMX_PRINTS_AS_NAME(LinkedLockCase)

class LinkedLock : public StoreFiles, public ::testing::WithParamInterface<LinkedLockCase>
{
};

// The store's lock file is replaced by a symbolic link to an unrelated file. The next write must
// refuse that link as a lock, fail naming the store, and change neither the store nor the link's
// target.
TEST_P(LinkedLock, IsNoLockAndTheWriteFails)
{
    const LinkedLockCase& c = GetParam();
    const QString store = prefix.prefix() + u'/' + QString::fromUtf8(c.lockOf);
    auto write = [&] {
        return c.throughRegistry ? writeReg(QString::fromUtf8(c.key), u"Wallpaper"_qs, u"C:\\A.BMP"_qs)
                                 : profile.WritePrivateProfileStringA(
                                     u"Desktop"_qs, u"Wallpaper"_qs, u"C:\\A.BMP"_qs, QString::fromUtf8(c.key));
    };
    // The first write succeeds and leaves a lock file beside the store, which is then swapped for
    // the link.
    ASSERT_TRUE(write().ok());
    const QString lock = FileLock::lockFilePath(store);
    ASSERT_TRUE(QFileInfo::exists(lock));
    prefix.writeFile(u"elsewhere.txt"_qs, "keep");
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QFile::link(prefix.root() + u"/elsewhere.txt"_qs, lock));
    const QByteArray before = readAll(store);

    // The second write repeats the first one with a new value, so any change to the store would
    // show.
    const Status s = [&] {
        if (c.throughRegistry)
            return writeReg(QString::fromUtf8(c.key), u"Wallpaper"_qs, u"C:\\B.BMP"_qs);
        return profile.WritePrivateProfileStringA(
            u"Desktop"_qs, u"Wallpaper"_qs, u"C:\\B.BMP"_qs, QString::fromUtf8(c.key));
    }();
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(store)) << s.error().toStdString();
    EXPECT_EQ(readAll(store), before);
    EXPECT_EQ(readAll(prefix.root() + u"/elsewhere.txt"_qs), QByteArray("keep"));
}

// The mirrored cases cross stores. A registry write to Control Panel\desktop takes WIN.INI's lock,
// and a profile write to WIN.INI takes user.reg's lock. The linked lock of the other store alone
// must fail the write.
INSTANTIATE_TEST_SUITE_P(Stores, LinkedLock,
    ::testing::Values(LinkedLockCase { "profile", "drive_c/WINDOWS/TEST.INI", false, "TEST.INI" },
        LinkedLockCase { "registry", "user.reg", true, "Software\\Test" },
        LinkedLockCase { "mirrored_win_ini", "drive_c/WINDOWS/WIN.INI", true, "Control Panel\\desktop" },
        LinkedLockCase { "mirrored_user_reg", "user.reg", false, "WIN.INI" }),
    ::testing::PrintToStringParamName());

// Both writes leave lock files beside TEST.INI and WIN.INI. A DOS listing of C:\WINDOWS must show
// no name containing "lock" in any case, yet still show TEST.INI.
TEST_F(StoreFiles, LockFilesAreInNoDosListing)
{
    ASSERT_TRUE(writeIni(u"1"_qs).ok());
    ASSERT_TRUE(profile.WriteProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, u"C:\\A.BMP"_qs).ok());
    ASSERT_TRUE(QFileInfo::exists(FileLock::lockFilePath(testIni())));
    ASSERT_TRUE(QFileInfo::exists(FileLock::lockFilePath(windows() + u"/WIN.INI"_qs)));
    DosFiles files(prefix.world());
    const Result<QStringList> listed = files.listFiles(u"C:\\WINDOWS"_qs, u"*.*"_qs);
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->filter(u"lock"_qs, Qt::CaseInsensitive), QStringList()) << listed->join(u' ').toStdString();
    EXPECT_TRUE(listed->contains(u"TEST.INI"_qs));
}

// ---- Freshness ------------------------------------------------------------

// How another process changes a store behind the reader's back, after the
// reader has kept a parsed copy of it.
enum class Change { SameSizeAndTimesInPlace, ReplacedByRename, Deleted, TouchedOnly };
// Each case pairs a store with one outside change and the value the next read must return.
struct FreshCase {
    const char* name;
    bool registry;
    Change change;
    const char* expected; // what the next read gives
};
VMX_PRINTS_AS_NAME(FreshCase)

class Freshness : public StoreFiles, public ::testing::WithParamInterface<FreshCase>
{
protected:
    // The result is the stored value, or "none" when the key is absent. The profile read returns
    // the count of characters copied into the 32-character buffer. The registry size counts the
    // terminator, so one is taken off.
    QString read()
    {
        if (!GetParam().registry) {
            QString buffer(32, u' ');
            const std::uint32_t n
                = profile.GetPrivateProfileStringA(u"s"_qs, u"k"_qs, u"none"_qs, buffer, 32, u"TEST.INI"_qs);
            return buffer.left(n);
        }
        HKEY h = 0;
        if (registry.RegOpenKeyA(HKEY_CURRENT_USER, u"Software\\Test"_qs, &h) != ERROR_SUCCESS)
            return u"none"_qs;
        QString text(32, u' ');
        DWORD type = 0, size = 32;
        const long r = registry.RegQueryValueExA(h, u"k"_qs, nullptr, &type, &text, &size);
        registry.RegCloseKey(h);
        return r == ERROR_SUCCESS ? text.left(size - 1) : u"none"_qs;
    }
};

// Runs in a child process: the change another program makes.
int changeStore(const QByteArray& path, Change change)
{
    // The times are saved before anything is touched, so that the in-place write can put them
    // back.
    struct stat before {
    };
    if (::stat(path.constData(), &before) != 0)
        return 1;
    QFile in(QFile::decodeName(path));
    if (!in.open(QIODevice::ReadOnly))
        return 2;
    // AAAA and BBBB have the same length, so the changed bytes keep the file's size.
    const QByteArray bytes = in.readAll().replace("AAAA", "BBBB");
    in.close();
    switch (change) {
    case Change::SameSizeAndTimesInPlace: {
        // The file is overwritten in place from offset 0 and keeps its inode. futimens then
        // restores the access and modification times, leaving only the change time different.
        const int fd = ::open(path.constData(), O_WRONLY);
        const bool written = fd >= 0 && ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
        // Modification time put back to the nanosecond: only the change
        // time tells.
        const timespec times[2] = { before.st_atim, before.st_mtim };
        const bool kept = fd >= 0 && ::futimens(fd, times) == 0;
        ::close(fd);
        return written && kept ? 0 : 3;
    }
    // The rename puts a new inode in the store's place, while size and content length stay the
    // same.
    case Change::ReplacedByRename: {
        QFile out(QFile::decodeName(path + ".new"));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 4;
        out.close();
        return ::rename((path + ".new").constData(), path.constData()) == 0 ? 0 : 5;
    }
    case Change::Deleted:
        return ::unlink(path.constData()) == 0 ? 0 : 6;
    // Only the times are set to now and the content stays AAAA. The expected read is therefore
    // still AAAA.
    case Change::TouchedOnly:
        return ::utimensat(AT_FDCWD, path.constData(), nullptr, 0) == 0 ? 0 : 7;
    }
    // Only a Change value outside the four listed ones reaches this return.
    return 8;
}

TEST_P(Freshness, TheNextReadSeesWhatAnotherProcessDid)
{
    const FreshCase& c = GetParam();
    ASSERT_TRUE((c.registry ? writeReg(u"Software\\Test"_qs, u"k"_qs, u"AAAA"_qs) : writeIni(u"AAAA"_qs)).ok());
    // Past the timestamp tick, so that the copy kept is one a stat alone
    // vouches for.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Both reads must give AAAA before the child acts. The change then lands on a store this
    // process has already read.
    ASSERT_EQ(read(), u"AAAA"_qs);
    ASSERT_EQ(read(), u"AAAA"_qs);
    const QByteArray path = QFile::encodeName(c.registry ? userReg() : testIni());
    const testsupport::ChildOutcome changed
        = testsupport::runInChild([&] { return changeStore(path, c.change); }, { .wallSeconds = 20 });
    ASSERT_TRUE(changed.ok()) << changed.describe().toStdString();
    EXPECT_EQ(read(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Stores, Freshness,
    ::testing::Values(FreshCase { "profile_same_size_and_times", false, Change::SameSizeAndTimesInPlace, "BBBB" },
        FreshCase { "profile_renamed_over", false, Change::ReplacedByRename, "BBBB" },
        FreshCase { "profile_deleted", false, Change::Deleted, "none" },
        FreshCase { "profile_touched", false, Change::TouchedOnly, "AAAA" },
        FreshCase { "registry_same_size_and_times", true, Change::SameSizeAndTimesInPlace, "BBBB" },
        FreshCase { "registry_renamed_over", true, Change::ReplacedByRename, "BBBB" },
        FreshCase { "registry_deleted", true, Change::Deleted, "none" },
        FreshCase { "registry_touched", true, Change::TouchedOnly, "AAAA" }),
    ::testing::PrintToStringParamName());

// ---- What is no store file -------------------------------------------------

enum class Impostor { NamedPipe, Device, Directory, HugeSparseFile };
struct ImpostorCase {
    const char* name;
    bool registry;
    Impostor impostor;
};
VMX_PRINTS_AS_NAME(ImpostorCase)

class NoStoreFile : public StoreFiles, public ::testing::WithParamInterface<ImpostorCase>
{
};

// WIN.INI or user.reg replaced by something that is no settings file: a
// read answers at once with the default, a write fails naming the file, and
// neither takes memory for it.
TEST_P(NoStoreFile, ReadsGiveTheDefaultAndWritesFailNamingIt)
{
    const ImpostorCase& c = GetParam();
    const QString path = c.registry ? userReg() : windows() + u"/WIN.INI"_qs;
    const QByteArray name = QFile::encodeName(path);
    // The real file is removed first, so that the impostor can take its path.
    QFile::remove(path);
    switch (c.impostor) {
    case Impostor::NamedPipe:
        ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
        break;
    case Impostor::Device:
        // A symbolic link to /dev/zero reads endless zero bytes; only a read that refuses it can
        // finish.
        ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, path));
        break;
    case Impostor::Directory:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case Impostor::HugeSparseFile:
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        // The 2 GiB sparse file takes no disk blocks, but reading it whole would need 2 GiB of
        // memory, far beyond the child's limit.
        ASSERT_TRUE(QFile::resize(path, qint64(2) * 1024 * 1024 * 1024));
        break;
    }
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] {
            // The exit codes 1 to 5 say which step went wrong. For the registry, both opening and
            // creating a key must fail with ERROR_REGISTRY_IO_FAILED, and lastError must name
            // user.reg.
            if (c.registry) {
                HKEY h = 0;
                if (registry.RegOpenKeyA(HKEY_CURRENT_USER, u"Control Panel\\desktop"_qs, &h)
                    != ERROR_REGISTRY_IO_FAILED)
                    return 1;
                if (registry.RegCreateKeyA(HKEY_CURRENT_USER, u"Software\\Test"_qs, &h) != ERROR_REGISTRY_IO_FAILED)
                    return 2;
                return registry.lastError().contains(path) ? 0 : 3;
            }
            QString buffer(32, u' ');
            // The read must return the default "d" rather than block or fail.
            const std::uint32_t n = profile.GetProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, u"d"_qs, buffer, 32);
            if (buffer.left(n) != u"d"_qs)
                return 4;
            const Status s = profile.WriteProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, u"C:\\A.BMP"_qs);
            return !s.ok() && s.error().contains(path) ? 0 : 5;
        },
        { .extraMemory = testsupport::kSanitized ? 0 : 64 * 1024 * 1024, .cpuSeconds = 10, .wallSeconds = 10 });
    EXPECT_TRUE(outcome.ok()) << outcome.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stores, NoStoreFile,
    ::testing::Values(ImpostorCase { "win_ini_named_pipe", false, Impostor::NamedPipe },
        ImpostorCase { "win_ini_device", false, Impostor::Device },
        ImpostorCase { "win_ini_directory", false, Impostor::Directory },
        ImpostorCase { "win_ini_huge_sparse", false, Impostor::HugeSparseFile },
        ImpostorCase { "user_reg_named_pipe", true, Impostor::NamedPipe },
        ImpostorCase { "user_reg_device", true, Impostor::Device },
        ImpostorCase { "user_reg_directory", true, Impostor::Directory },
        ImpostorCase { "user_reg_huge_sparse", true, Impostor::HugeSparseFile }),
    ::testing::PrintToStringParamName());

// Reading the stores and a settings file of ordinary size needs memory of
// their size, not a large reservation (a read once asked for 128 MiB).
TEST_F(StoreFiles, OrdinaryReadsFitInALittleMemory)
{
    if (testsupport::kSanitized)
        GTEST_SKIP() << "the sanitizers' address space reservation leaves no room for a memory limit";
    ASSERT_TRUE(writeIni(u"ini"_qs).ok());
    ASSERT_TRUE(writeReg(u"Software\\Test"_qs, u"k"_qs, u"reg"_qs).ok());
    // The path is relative to the temporary root and gives a two-line settings file, which
    // readLines must return as 2 lines.
    prefix.writeFile(u"prefix/drive_c/VELLUMAX/VELLUMAX.INI"_qs, "[Main]\r\nChangeInterval=30\r\n");
    DosFiles files(prefix.world());
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] {
            QString buffer(32, u' ');
            std::uint32_t n = profile.GetPrivateProfileStringA(u"s"_qs, u"k"_qs, u"d"_qs, buffer, 32, u"TEST.INI"_qs);
            n += profile.GetProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, u"d"_qs, buffer, 32);
            HKEY h = 0;
            // With size 0 and no data buffer, the query asks only for the value's size.
            DWORD type = 0, size = 0;
            const bool reg = registry.RegOpenKeyA(HKEY_CURRENT_USER, u"Software\\Test"_qs, &h) == ERROR_SUCCESS
                && registry.RegQueryValueExA(h, u"k"_qs, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
            const Result<QStringList> lines = files.readLines(u"C:\\VELLUMAX\\VELLUMAX.INI"_qs);
            // n is the sum of both profile reads, so it is positive once either returned
            // characters.
            return n > 0 && reg && lines && lines->size() == 2 ? 0 : 1;
        },
        { .extraMemory = 32 * 1024 * 1024, .cpuSeconds = 10 });
    EXPECT_TRUE(outcome.ok()) << outcome.describe().toStdString();
}

} // namespace
