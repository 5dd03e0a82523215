// SPDX-License-Identifier: MIT
// Taking a command line of the settings apart: where the program is found,
// what its arguments are, and that no shell ever sees them.
#include "fakes/fakeenvironment.h"
#include "platform/commandline.h"
#include "platform/dosfiles.h"
#include "support/limitedchild.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// name becomes the test name; program is the expected DOS path, with <z> for the prefix root on
// drive Z:; arguments use <c> for the host path of drive C:.
struct Case {
    const char* name;
    const char* line;
    // Empty: not found.
    const char* program;
    std::vector<const char*> arguments;
};

class SplitCommandLine : public ::testing::TestWithParam<Case>
{
protected:
    // Programs are placed in the program directory, WINDOWS, WINDOWS\SYSTEM, TOOLS, the browsed
    // BROWSE folder and a host bin folder, so each case can tell which place the search reached.
    SplitCommandLine()
    {
        executable(QStringLiteral("prefix/drive_c/VELLUMAX/mine"));
        executable(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM/sysprog"));
        executable(QStringLiteral("prefix/drive_c/WINDOWS/WINPROG.EXE"));
        executable(QStringLiteral("prefix/drive_c/TOOLS/Ed Itor/editor"));
        executable(QStringLiteral("prefix/drive_c/BROWSE/ONLYHERE.EXE"));
        executable(QStringLiteral("prefix/drive_c/BROWSE/sub/SUBC.EXE"));
        executable(QStringLiteral("prefix/drive_c/BROWSE/sub/SUBP.EXE"));
        executable(QStringLiteral("prefix/drive_c/VELLUMAX/sub/SUBP.EXE"));
        executable(QStringLiteral("bin/pathprog"));
        executable(QStringLiteral("bin/shouty"));
        // Written without execute permission, for NotExecutable.
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/NOEXEC.EXE"), "#!/bin/sh\n");
        prefix.writeFile(QStringLiteral("prefix/drive_c/My Pictures/海 1.BMP"), "BM");
        prefix.writeFile(QStringLiteral("prefix/drive_c/BROWSE/x"), "");
        // A directory named like a program, for DirectoryIsNotAProgram.
        QDir().mkpath(prefix.driveC() + QStringLiteral("/WINDOWS/SYSTEM/DIR.EXE"));
        // The user browsed C:\BROWSE: both the DOS and the host current
        // directory are there.
        m_oldPath = qgetenv("PATH");
        m_oldCwd = QDir::currentPath();
        // The entries "." and "bin" are relative and resolve against the current directory set
        // below, which is C:\BROWSE; only the absolute root/bin entry should match, which is what
        // HostPath and OnlyInTheBrowsedDirectoryIsNotFound expect.
        qputenv("PATH", QFile::encodeName(QStringLiteral(".:bin:") + prefix.root() + QStringLiteral("/bin")));
        prefix.world().setCurrentDirectory(QStringLiteral("C:\\BROWSE"));
        QDir::setCurrent(prefix.driveC() + QStringLiteral("/BROWSE"));
    }
    // PATH and the current directory belong to the whole process, so they are put back before the
    // next test runs.
    ~SplitCommandLine() override
    {
        qputenv("PATH", m_oldPath);
        QDir::setCurrent(m_oldCwd);
    }
    void executable(const QString& relative)
    {
        prefix.writeFile(relative, "#!/bin/sh\n");
        QFile::setPermissions(prefix.root() + u'/' + relative,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeUser | QFile::ReadUser);
    }

    testsupport::TempPrefix prefix;
    platform::DosFiles files { prefix.world() };
    fakes::FakeEnvironment env;
    QByteArray m_oldPath;
    QString m_oldCwd;
};

TEST_P(SplitCommandLine, FindsTheProgramAndItsArguments)
{
    const Case& c = GetParam();
    const platform::Result<platform::CommandLine> split
        = platform::splitCommandLine(QString::fromUtf8(c.line), files, env);
    // An empty program marks a line that must fail, with an error that quotes the trimmed line.
    if (QString::fromUtf8(c.program).isEmpty()) {
        ASSERT_FALSE(split) << "found " << split->program.toStdString();
        EXPECT_TRUE(split.error().contains(QString::fromUtf8(c.line).trimmed())) << split.error().toStdString();
        return;
    }
    ASSERT_TRUE(split) << split.error().toStdString();
    QString program = QString::fromUtf8(c.program);
    // With a root of /tmp/p, "<z>\bin\pathprog" becomes "Z:\tmp\p\bin\pathprog".
    program.replace(QStringLiteral("<z>"), QStringLiteral("Z:") + QString(prefix.root()).replace(u'/', u'\\'));
    EXPECT_EQ(split->program.toStdString(), program.toStdString());
    QStringList expected;
    for (const char* a : c.arguments)
        expected.append(QString::fromUtf8(a).replace(QStringLiteral("<c>"), prefix.driveC()));
    EXPECT_EQ(split->arguments, expected);
}

TEST_F(SplitCommandLine, PathsLongerThanTheHostTakesAreRefusedAtOnce)
{
    // An 800 KB path once took half a minute, as the square of its length.
    const QString path = QStringLiteral("C:\\") + QStringLiteral("folder\\").repeated(100000) + QStringLiteral("x.bmp");
    // As the program the path must be refused; as an argument after mine it must come back
    // unchanged as one argument, still in DOS form.
    const struct {
        QString line;
        const char* error; // nullptr: taken apart
    } cases[] = {
        { path, "longer than the host allows" },
        { QStringLiteral("mine ") + path, nullptr },
    };
    for (const auto& c : cases) {
        // Running in a child limited to 5 CPU seconds turns a quadratic split into a failed
        // outcome instead of a hung test; exit code 1 means a wrong split and 2 a wrong or missing
        // error.
        const testsupport::ChildOutcome outcome = testsupport::runInChild(
            [&] {
                const platform::Result<platform::CommandLine> split = platform::splitCommandLine(c.line, files, env);
                if (!c.error)
                    return split && split->arguments == QStringList { path } ? 0 : 1;
                // The error must stay under 200 characters, so it cannot quote the whole path.
                return !split && split.error().contains(QString::fromUtf8(c.error)) && split.error().size() < 200 ? 0
                                                                                                                  : 2;
            },
            { .extraMemory = testsupport::kSanitized ? 0 : 256 * 1024 * 1024, .cpuSeconds = 5 });
        EXPECT_TRUE(outcome.ok()) << c.line.left(20).toStdString() << ": " << outcome.describe().toStdString();
    }
}

// Host paths below / are on drive Z:.
const std::vector<Case> kCases {
    { "PathWithBlanksIsOneAbsoluteArgument", "mine C:\\My Pictures\\海 1.BMP", "C:\\VELLUMAX\\mine.EXE",
        { "<c>/My Pictures/海 1.BMP" } },
    { "UnquotedPathAfterAnOptionSplitsAtBlanks", "mine -n C:\\My Pictures\\海 1.BMP", "C:\\VELLUMAX\\mine.EXE",
        { "-n", "C:\\My", "Pictures\\海", "1.BMP" } },
    { "QuotedArgumentGroupsBlanks", "mine -n \"C:\\My Pictures\\海 1.BMP\"", "C:\\VELLUMAX\\mine.EXE",
        { "-n", "<c>/My Pictures/海 1.BMP" } },
    { "QuotedProgramWithBlanks", "\"C:\\TOOLS\\Ed Itor\\editor.exe\" -x", "C:\\TOOLS\\Ed Itor\\editor.exe", { "-x" } },
    { "ProgramDirectory", "  MINE  ", "C:\\VELLUMAX\\MINE.EXE", {} },
    { "WindowsSystem", "sysprog.exe", "C:\\WINDOWS\\SYSTEM\\sysprog.exe", {} },
    { "Windows", "winprog", "C:\\WINDOWS\\winprog.EXE", {} },
    { "HostPath", "pathprog a b", "<z>\\bin\\pathprog", { "a", "b" } },
    { "HostPathLowerCaseWithoutExe", "SHOUTY.EXE", "<z>\\bin\\shouty", {} },
    { "OnlyInTheBrowsedDirectoryIsNotFound", "ONLYHERE.EXE", "", {} },
    { "FolderPathOnlyBelowTheBrowsedDirectoryIsNotFound", "sub\\SUBC.EXE", "", {} },
    { "FolderPathFromTheProgramDirectory", "sub\\SUBP.EXE x", "C:\\VELLUMAX\\sub\\SUBP.EXE", { "x" } },
    { "FolderPathFromTheWindowsDirectory", "SYSTEM\\sysprog", "C:\\WINDOWS\\SYSTEM\\sysprog", {} },
    { "DriveWithoutRootCountsFromTheRoot", "C:WINDOWS\\WINPROG.EXE", "C:\\WINDOWS\\WINPROG.EXE", {} },
    { "DriveWithoutRootNeverTheBrowsedDirectory", "C:ONLYHERE.EXE", "", {} },
    { "RootWithoutDriveOnTheProgramsDrive", "\\WINDOWS\\WINPROG.EXE", "C:\\WINDOWS\\WINPROG.EXE", {} },
    { "NotExecutable", "NOEXEC.EXE", "", {} },
    { "DirectoryIsNotAProgram", "C:\\WINDOWS\\SYSTEM\\DIR.EXE", "", {} },
    { "BlanksOnly", "   ", "", {} },
    { "UnbalancedQuoteInProgram", "\"C:\\TOOLS\\Ed Itor\\editor.exe -x", "", {} },
    { "UnbalancedQuoteInArguments", "mine \"open", "", {} },
    { "ShellCharactersInTheNameAreNotRun", "mine;pathprog", "", {} },
    { "ShellCharactersAreLiteralArguments", "mine ; rm $(x) | > out", "C:\\VELLUMAX\\mine.EXE",
        { ";", "rm", "$(x)", "|", ">", "out" } },
};

// Each instance is named after its Case::name.
INSTANTIATE_TEST_SUITE_P(Table, SplitCommandLine, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
