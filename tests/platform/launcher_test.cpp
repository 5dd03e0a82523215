// SPDX-License-Identifier: MIT
// Starting programs: an argument list without a shell, failures returned,
// children watched and reaped.
#include "platform/dosfiles.h"
#include "platform/launcher.h"
#include "support/tempprefix.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace
{

// Each test gets a fresh temporary prefix and a DosFiles over its world, so DOS paths such as
// C:\TOOLS\X.EXE resolve to files below prefix.driveC().
class Launcher : public ::testing::Test
{
protected:
    // A shell script at a host path below drive C:.
    void script(const QString& relative, const QByteArray& body)
    {
        // writeFile takes a path relative to the prefix root, hence the prefix/drive_c/ part,
        // while driveC() is already the host directory of C:.
        prefix.writeFile(QStringLiteral("prefix/drive_c/") + relative, "#!/bin/sh\n" + body);
        // The owner execute bit lets the script be run directly;
        // FailuresAreReturnedNamingTheProgram relies on a file that lacks it.
        QFile::setPermissions(prefix.driveC() + u'/' + relative,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    // A missing or unreadable file reads as empty, so polling loops can treat "not written yet"
    // the same as "empty".
    QByteArray read(const QString& relative) const
    {
        QFile f(prefix.driveC() + u'/' + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the event loop until the condition holds (or 10 seconds pass).
    static bool eventually(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is polled between 20 ms slices of event processing, because the launcher
        // notices and reaps ended children through the event loop, which a plain sleep would not
        // run.
        while (!condition()) {
            if (timer.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // A zombie keeps its /proc entry, so this turns false only once the child has been reaped.
    static bool processExists(qint64 pid) { return QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }

    testsupport::TempPrefix prefix;
    // Declared after prefix so prefix is constructed first and prefix.world() is valid here.
    platform::DosFiles files { prefix.world() };
};

TEST_F(Launcher, PassesEveryArgumentAsItIsWithoutAShell)
{
    // The program's directory has a blank in it; the arguments hold what a
    // shell would expand, split or run.
    script(QStringLiteral("TOOL BOX/echoer"), "{ pwd -P; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$0.out\"\n");
    // The script is named echoer with no extension, yet ECHOER.EXE finds it, so the DOS-to-host
    // lookup ignores case and the .EXE suffix.
    platform::HostLauncher launcher(files);
    const QStringList arguments { QStringLiteral("/C"), QStringLiteral("two words"), QStringLiteral("$(touch pwned)"),
        QStringLiteral("*"), QStringLiteral("; echo no") };
    const platform::Result<platform::Launcher::Child> child
        = launcher.start(QStringLiteral("C:\\TOOL BOX\\ECHOER.EXE"), arguments);
    ASSERT_TRUE(child.ok()) << child.error().toStdString();
    // The output file is read only after the child has ended, so it is complete.
    ASSERT_TRUE(eventually([&] { return !launcher.running(child.value()); }));
    // The first line comes from pwd -P, so start without a directory keeps the test's current
    // directory; every argument arrives bracketed and unchanged, with no splitting, globbing or
    // substitution.
    EXPECT_EQ(read(QStringLiteral("TOOL BOX/echoer.out")),
        QDir::currentPath().toUtf8() + "\n[/C]\n[two words]\n[$(touch pwned)]\n[*]\n[; echo no]\n");
    // Had a shell run the arguments, $(touch pwned) would have created this file.
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/pwned")));

    // In a directory of its own; one that cannot be entered fails the start.
    const QString directory = prefix.driveC() + QStringLiteral("/TOOL BOX");
    const platform::Result<platform::Launcher::Child> inside
        = launcher.startIn(QStringLiteral("C:\\TOOL BOX\\ECHOER.EXE"), {}, directory);
    ASSERT_TRUE(inside.ok()) << inside.error().toStdString();
    ASSERT_TRUE(eventually([&] { return !launcher.running(inside.value()); }));
    // The same .out file is overwritten and holds only the pwd line, because no arguments were
    // passed.
    EXPECT_EQ(read(QStringLiteral("TOOL BOX/echoer.out")), directory.toUtf8() + "\n");
    // A working directory that does not exist fails at start, returning a false Result instead of
    // a child that dies later.
    EXPECT_FALSE(launcher.startIn(QStringLiteral("C:\\TOOL BOX\\ECHOER.EXE"), {}, directory + QStringLiteral("/gone")));
}

TEST_F(Launcher, FailuresAreReturnedNamingTheProgram)
{
    prefix.writeFile(QStringLiteral("prefix/drive_c/TOOLS/plain"), "not a program");
    // Without execute permission this file cannot be started even though it exists.
    QFile::setPermissions(prefix.driveC() + QStringLiteral("/TOOLS/plain"), QFile::ReadOwner | QFile::WriteOwner);
    platform::HostLauncher launcher(files);
    // Three different failures: no such file, a program on drive Q:, and a file that is not
    // executable; each error must quote the DOS path as given.
    for (const char* program : { "C:\\TOOLS\\missing.exe", "Q:\\TOOLS\\vellumax.exe", "C:\\TOOLS\\plain.exe" }) {
        const platform::Result<platform::Launcher::Child> child = launcher.start(QLatin1String(program), {});
        ASSERT_FALSE(child.ok()) << program;
        EXPECT_TRUE(child.error().contains(QLatin1String(program))) << child.error().toStdString();
    }
    // An id that was never handed out reports not running instead of failing.
    EXPECT_FALSE(launcher.running(12345));
}

TEST_F(Launcher, TellsWhetherAChildRunsAndReapsItWhenItEnds)
{
    // The script records its own pid, then waits for a .go file beside it, and also stops if its
    // own file disappears.
    script(QStringLiteral("TOOLS/waiter"),
        "echo $$ > \"$0.pid\"\nwhile [ ! -e \"$0.go\" ] && [ -e \"$0\" ]; do sleep 0.05; done\n");
    platform::HostLauncher launcher(files);
    const platform::Result<platform::Launcher::Child> child
        = launcher.start(QStringLiteral("C:\\TOOLS\\waiter.exe"), {});
    ASSERT_TRUE(child.ok()) << child.error().toStdString();
    ASSERT_TRUE(eventually([&] { return !read(QStringLiteral("TOOLS/waiter.pid")).isEmpty(); }));
    const qint64 pid = read(QStringLiteral("TOOLS/waiter.pid")).trimmed().toLongLong();
    // processId must match the pid the script reports for itself, so the launched process is the
    // script itself, with no wrapper process in between.
    EXPECT_EQ(launcher.processId(child.value()), pid);
    EXPECT_TRUE(launcher.running(child.value()));

    // It ends; the event loop alone reaps it, leaving no zombie behind.
    prefix.writeFile(QStringLiteral("prefix/drive_c/TOOLS/waiter.go"), "");
    // The test never waits on the child itself, so its vanishing from /proc shows the launcher
    // reaped it from the event loop.
    EXPECT_TRUE(eventually([&] { return !processExists(pid); }));
    EXPECT_FALSE(launcher.running(child.value()));

    // Ids never repeat.
    const platform::Result<platform::Launcher::Child> next
        = launcher.start(QStringLiteral("C:\\TOOLS\\waiter.exe"), {});
    ASSERT_TRUE(next.ok());
    // Ids are not reused: a start after the first child ended still gets a different id.
    EXPECT_NE(next.value(), child.value());
}

// How a child ended is told once it has: its exit status, -1 for a signal,
// nothing while it runs or for an id never given.
TEST_F(Launcher, TellsHowAChildEnded)
{
    // The script waits for its .go file, then exits with its first argument as the status.
    script(QStringLiteral("TOOLS/ender"), "while [ ! -e \"$0.go\" ]; do sleep 0.05; done\nexit \"$1\"\n");
    // This child sends SIGKILL to itself, so it ends by a signal rather than an exit.
    script(QStringLiteral("TOOLS/killed"), "kill -9 $$\n");
    platform::HostLauncher launcher(files);
    const auto three = launcher.start(QStringLiteral("C:\\TOOLS\\ender.exe"), { QStringLiteral("3") });
    const auto zero = launcher.start(QStringLiteral("C:\\TOOLS\\ender.exe"), { QStringLiteral("0") });
    const auto killed = launcher.start(QStringLiteral("C:\\TOOLS\\killed.exe"), {});
    ASSERT_TRUE(three.ok() && zero.ok() && killed.ok());
    // While a child still runs, exitStatus gives nullopt, the same as for an unknown id.
    EXPECT_EQ(launcher.exitStatus(three.value()), std::nullopt);
    // One .go file releases both ender children at once.
    prefix.writeFile(QStringLiteral("prefix/drive_c/TOOLS/ender.go"), "");
    ASSERT_TRUE(eventually([&] {
        return !launcher.running(three.value()) && !launcher.running(zero.value()) && !launcher.running(killed.value());
    }));
    EXPECT_EQ(launcher.exitStatus(three.value()), 3);
    EXPECT_EQ(launcher.exitStatus(zero.value()), 0);
    // A child ended by a signal reports -1 instead of an exit code.
    EXPECT_EQ(launcher.exitStatus(killed.value()), -1);
    EXPECT_EQ(launcher.exitStatus(99), std::nullopt);
}

TEST_F(Launcher, ChildrenOutliveTheLauncher)
{
    script(QStringLiteral("TOOLS/waiter"),
        "echo $$ > \"$0.pid\"\nwhile [ ! -e \"$0.go\" ] && [ -e \"$0\" ]; do sleep 0.05; done\n");
    qint64 pid = 0;
    {
        // The launcher lives in an inner scope; destroying it must neither kill nor reap the
        // running child.
        platform::HostLauncher launcher(files);
        ASSERT_TRUE(launcher.start(QStringLiteral("C:\\TOOLS\\waiter.exe"), {}).ok());
        ASSERT_TRUE(eventually([&] { return !read(QStringLiteral("TOOLS/waiter.pid")).isEmpty(); }));
        pid = read(QStringLiteral("TOOLS/waiter.pid")).trimmed().toLongLong();
    }
    EXPECT_TRUE(processExists(pid));
    prefix.writeFile(QStringLiteral("prefix/drive_c/TOOLS/waiter.go"), "");
    int status = 0;
    // waitpid returning the pid proves the destroyed launcher had not already reaped the child,
    // and WIFEXITED shows it ended normally once .go appeared.
    EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
}

} // namespace
