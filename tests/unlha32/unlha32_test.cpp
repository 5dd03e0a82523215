// SPDX-License-Identifier: MIT
// The archiver library through its C interface, on the fixtures of
// tests/data/lzh, with a temporary prefix.
#include "library.h"
#include "storedarchive.h"

#include "platform/atomicfile.h"
#include "platform/dosfiles.h"
#include "platform/textcodec.h"
#include "support/limitedchild.h"
#include "support/lzhbuilder.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "unlha32/unlha32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

using unlha32test::fileCount;
using unlha32test::Library;
using unlha32test::programMemberNames;
using unlha32test::run;

namespace
{

// A file that cannot be opened reads as "<missing>", so a comparison with expected contents fails
// and shows why, instead of matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class Unlha32Test : public ::testing::Test
{
protected:
    // Every test calls through the function pointers, so a failed load stops it here; the fixtures
    // are then copied fresh into C:\ARC, and the tests expect TEMP to hold only what they put
    // there.
    void SetUp() override
    {
        ASSERT_TRUE(Library::get().error.isEmpty()) << Library::get().error.toStdString();
        prefix.world();
        ASSERT_TRUE(QDir().mkpath(arcDir()));
        ASSERT_TRUE(QDir().mkpath(tempDir()));
        const QDir fixtures(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh"));
        for (const QString& name : fixtures.entryList({ QStringLiteral("*.lzh") }, QDir::Files))
            ASSERT_TRUE(QFile::copy(fixtures.filePath(name), arcDir() + u'/' + name)) << name.toStdString();
    }

    QString arcDir() const { return prefix.driveC() + QStringLiteral("/ARC"); }
    QString tempDir() const { return prefix.driveC() + QStringLiteral("/WINDOWS/TEMP"); }
    // The DOS form the library is given, while arcDir is the same folder on the host side.
    static QString arc(const char* name) { return QStringLiteral("C:\\ARC\\") + QString::fromUtf8(name); }
    // Hidden and system entries are included so dot-named temporary files count too, and names are
    // sorted so the result can be compared with sorted lists.
    QStringList tempEntries() const
    {
        return QDir(tempDir()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Two blanks before the quoted archive, then the target directory ending in a backslash, then
    // the member name; only the return code is kept.
    static int extract(
        const QString& archive, const QString& member, const QString& dir = QStringLiteral("C:\\WINDOWS\\TEMP\\"))
    {
        return run(QStringLiteral("e -n  \"%1\" %2 %3").arg(archive, dir, member), 8000).code;
    }

    testsupport::TempPrefix prefix;
};

TEST_F(Unlha32Test, ExportsExactlyTheFiveCalls)
{
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        GTEST_SKIP() << "nm is not installed";
    QProcess proc;
    // nm -D --defined-only lists the dynamic symbols the file defines.
    proc.start(nm, { QStringLiteral("-D"), QStringLiteral("--defined-only"), Library::get().path() });
    ASSERT_TRUE(proc.waitForFinished(30000));
    QStringList symbols;
    for (const QByteArray& line : proc.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Defined symbols print as address, type and name; lines with any other field count, such
        // as the empty last line, are skipped.
        if (fields.size() == 3)
            symbols << QString::fromLatin1(fields[2]);
    }
    // Sorted so that both a missing symbol and any extra export make the lists differ.
    symbols.sort();
    EXPECT_EQ(symbols,
        QStringList(
            { "Unlha", "UnlhaGetFileCount", "UnlhaGetRunning", "UnlhaSetBackGroundMode", "UnlhaSetCursorMode" }));
}

struct ListCase {
    const char* name;
    const char* archive;
    QStringList members; // as the program reads them
};
VMX_PRINTS_AS_NAME(ListCase)

class ListingTest : public Unlha32Test, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ListingTest, CountAndListingAgreeAndEveryMemberExtracts)
{
    const ListCase& c = GetParam();
    const QString archive = arc(c.archive);
    // fileCount must agree with the listing, and its count is also the n used to read names from
    // the listing.
    const int n = fileCount(archive);
    ASSERT_EQ(n, c.members.size());
    const auto listed = run(QStringLiteral("v  \"%1\"").arg(archive));
    ASSERT_EQ(listed.code, 0) << listed.output.toStdString();
    // The listing begins by echoing the archive path exactly as given, followed by CR LF.
    EXPECT_TRUE(listed.output.startsWith("Listing of archive : " + archive.toUtf8() + "\r\n"));
    EXPECT_EQ(programMemberNames(listed.output, n), c.members);
    for (const QString& member : c.members)
        EXPECT_EQ(extract(archive, member), 0) << member.toStdString();
    // Members with the same name extract to one file, so duplicates are removed before comparing
    // with TEMP; "duplicates" lists same.bmp twice but leaves one file.
    QStringList expectedFiles = c.members;
    expectedFiles.removeDuplicates();
    expectedFiles.sort();
    EXPECT_EQ(tempEntries(), expectedFiles);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ListingTest,
    ::testing::Values(ListCase { "sjis_level0_lh5", "jlha_sjis_h0_lh5.lzh", { "表.bmp", "ソ.bmp" } },
        ListCase { "sjis_level1_lh6", "jlha_sjis_h1_lh6.lzh", { "表.bmp", "ソ.bmp" } },
        ListCase { "sjis_level2_lh7", "jlha_sjis_h2_lh7.lzh", { "表.bmp", "ソ.bmp" } },
        ListCase { "sjis_each_level_in_folders", "sjis_levels.lzh", { "表.bmp", "ソ.bmp", "表紙ソ.bmp" } },
        ListCase { "folders", "jlha_folders_h1_lh5.lzh", { "a.bmp", "b.bmp" } },
        ListCase { "traversal", "traversal.lzh", { "evil1.txt", "evil2.txt", "evil3.txt", "evil4.txt" } },
        ListCase { "names_the_program_skips", "skipped_names.lzh", { "good.bmp", "trail.bmp" } },
        ListCase { "duplicates", "duplicates.lzh", { "same.bmp", "same.bmp" } },
        ListCase { "blanks", "blanks.lzh", { "my wall paper.bmp", "paper.bmp" } }),
    ::testing::PrintToStringParamName());

TEST_F(Unlha32Test, ExtractedDataIsTheMembersData)
{
    // The members of sjis_levels.lzh have different contents, so extracting one under another
    // member's name would show here.
    ASSERT_EQ(extract(arc("sjis_levels.lzh"), QStringLiteral("表.bmp")), 0);
    ASSERT_EQ(extract(arc("sjis_levels.lzh"), QStringLiteral("ソ.bmp")), 0);
    ASSERT_EQ(extract(arc("sjis_levels.lzh"), QStringLiteral("表紙ソ.bmp")), 0);
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/表.bmp")), "BM level0 hyo");
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/ソ.bmp")), "BM level1 so");
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/表紙ソ.bmp")), "BM level2");

    // A real tool's compressed member, stored under a Shift_JIS folder name.
    ASSERT_EQ(extract(arc("jlha_sjis_h2_lh7.lzh"), QStringLiteral("ソ.bmp")), 0);
    // The expected data is 200 numbered lines rebuilt here, so the test does not depend on a
    // second stored copy.
    QByteArray expected;
    for (int i = 1; i <= 200; ++i)
        expected += QStringLiteral("壁紙/ソ.bmp line %1 of a test picture\n").arg(i).toUtf8();
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/ソ.bmp")), expected);

    // Among names equal after flattening, the first member wins.
    ASSERT_EQ(extract(arc("duplicates.lzh"), QStringLiteral("same.bmp")), 0);
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/same.bmp")), "first");
}

TEST_F(Unlha32Test, TraversalNamesStayInsideTheTargetDirectory)
{
    // Every traversal member extracts successfully, but only under its bare name inside TEMP.
    for (const char* member : { "evil1.txt", "evil2.txt", "evil3.txt", "evil4.txt" })
        ASSERT_EQ(extract(arc("traversal.lzh"), QString::fromUtf8(member)), 0) << member;
    EXPECT_EQ(tempEntries(), QStringList({ "evil1.txt", "evil2.txt", "evil3.txt", "evil4.txt" }));
    // Nothing beside or above it, and a name with a path is no member name.
    EXPECT_FALSE(QFileInfo::exists(prefix.driveC() + QStringLiteral("/WINDOWS/evil1.txt")));
    EXPECT_FALSE(QFileInfo::exists(prefix.driveC() + QStringLiteral("/evil1.txt")));
    EXPECT_FALSE(QFileInfo::exists(prefix.driveC() + QStringLiteral("/evil3.txt")));
    // Passing a name with parent references as the member is refused, and still exactly four files
    // are in TEMP afterwards.
    EXPECT_NE(extract(arc("traversal.lzh"), QStringLiteral("..\\..\\evil1.txt")), 0);
    EXPECT_NE(extract(arc("traversal.lzh"), QStringLiteral("../evil1.txt")), 0);
    EXPECT_EQ(tempEntries().size(), 4);
}

TEST_F(Unlha32Test, FiveHundredMembersFitTheProgramsBuffer)
{
    // members501.lzh has one member more than members500.lzh; the first is used only with the 501
    // count and the listing tail.
    EXPECT_EQ(fileCount(arc("members501.lzh")), 501);
    ASSERT_EQ(fileCount(arc("members500.lzh")), 500);
    const auto listed = run(QStringLiteral("v  \"%1\"").arg(arc("members500.lzh")), 40000);
    ASSERT_EQ(listed.code, 0);
    // Below 40000 so the zero that ends the output also fits in the buffer.
    ASSERT_LT(listed.output.size(), 40000);
    const QStringList names = programMemberNames(listed.output, 500);
    ASSERT_EQ(names.size(), 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(names[i], QStringLiteral("wallpaper_%1_photo.bmp").arg(i, 4, 10, QChar(u'0')));
    // Whatever the buffer cuts, the listing closes with the count of every
    // member, so the programs need no second call for it.
    for (const uint32_t size : { 40000u, 1000u }) {
        const auto bigger = run(QStringLiteral("v  \"%1\"").arg(arc("members501.lzh")), size);
        ASSERT_EQ(bigger.code, 0);
        EXPECT_LT(bigger.output.size(), qsizetype(size));
        EXPECT_TRUE(bigger.output.endsWith("  501 files\r\n")) << size;
    }
}

TEST_F(Unlha32Test, OutputIsCutAtALineEndAndNeverOverruns)
{
    const QString command = QStringLiteral("v  \"%1\"").arg(arc("members500.lzh"));
    // The buffer has 16 '#' guard bytes past size; the zero must lie inside size, right after a
    // line feed or at the start, and the guard bytes must stay untouched; with size 1 only index 0
    // fits, so the output is empty.
    for (uint32_t size : { 1000u, 333u, 2u, 1u }) {
        QByteArray buffer(static_cast<qsizetype>(size) + 16, '#');
        ASSERT_EQ(Library::get().unlha(nullptr, command.toUtf8().constData(), buffer.data(), size), 0) << size;
        const qsizetype zero = buffer.indexOf('\0');
        ASSERT_GE(zero, 0);
        ASSERT_LT(zero, static_cast<qsizetype>(size));
        EXPECT_TRUE(zero == 0 || buffer[zero - 1] == '\n') << size;
        EXPECT_EQ(buffer.mid(static_cast<qsizetype>(size)), QByteArray(16, '#')) << size;
    }
    // A null buffer of size 0 still gives success, so a caller may ask for the code alone.
    EXPECT_EQ(Library::get().unlha(nullptr, command.toUtf8().constData(), nullptr, 0), 0);
}

struct FailureCase {
    const char* name;
    const char* archive;
    int count; // -1: the archive is refused
    const char* member; // a member whose extraction must fail
};
VMX_PRINTS_AS_NAME(FailureCase)

class FailureTest : public Unlha32Test, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailureTest, FailsCleanlyAndLeavesNoFile)
{
    const FailureCase& c = GetParam();
    const QString archive = arc(c.archive);
    // Refused archives count -1 and fail to list, damaged but readable ones still list, and in
    // every case extracting the named member fails without leaving a file in TEMP.
    EXPECT_EQ(fileCount(archive), c.count);
    const auto listed = run(QStringLiteral("v  \"%1\"").arg(archive));
    if (c.count < 0)
        EXPECT_NE(listed.code, 0);
    else
        EXPECT_EQ(listed.code, 0);
    EXPECT_NE(extract(archive, QString::fromUtf8(c.member)), 0);
    EXPECT_EQ(tempEntries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FailureTest,
    ::testing::Values(FailureCase { "corrupt_member", "corrupt.lzh", 2, "second.bmp" },
        FailureCase { "cut_in_data", "truncated.lzh", -1, "first.bmp" },
        FailureCase { "cut_in_header", "truncated_header.lzh", -1, "first.bmp" },
        FailureCase { "header_lies_about_length", "lying_length.lzh", 1, "lie.bmp" },
        FailureCase { "not_an_archive", "not_an_archive.lzh", -1, "x" },
        FailureCase { "zero_length_file", "zero_length.lzh", -1, "x" },
        FailureCase { "missing_file", "no_such_archive.lzh", -1, "x" },
        FailureCase { "no_such_member", "blanks.lzh", 2, "nothing.bmp" }),
    ::testing::PrintToStringParamName());

// A few hundred bytes that expand to more than any picture: refused before
// anything is written, unless the caller asks for large members.
TEST_F(Unlha32Test, AMemberLargerThanTheLimitIsRefusedBeforeItIsWritten)
{
    // 257 bytes over the default limit, so the member exceeds it whatever rounding the check uses.
    constexpr quint32 kOverDefault = quint32(UNLHA_DEFAULT_MAX_MEMBER_SIZE) + 257;
    // Paths passed to writeFile are relative to the prefix root, where prefix/drive_c is drive C
    // as the library sees it.
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/HUGE.LZH"), testsupport::lzhBomb("huge.bmp", kOverDefault));
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/SMALL.LZH"), testsupport::lzhBomb("small.bmp", 100000));
    // The same member saying it is 1000 bytes long: its data runs on.
    QByteArray lying = testsupport::lzhBomb("lying.bmp", 100000);
    // Writes 1000 (0x3E8) low byte first at offset 11, as E8 03 00 00, so the header states a
    // smaller size than the 100000 bytes the data produces.
    for (int i = 0; i < 4; ++i)
        lying[11 + i] = char((1000 >> (8 * i)) & 0xFF);
    unsigned sum = 0;
    // Recomputes byte 1 as the low byte of the sum of the lying[0] header bytes starting at offset
    // 2, so the edited header still passes its checksum and the failure comes from the data
    // running past the stated size.
    for (qsizetype i = 2; i < 2 + qsizetype(static_cast<unsigned char>(lying[0])); ++i)
        sum += static_cast<unsigned char>(lying[i]);
    lying[1] = char(sum & 0xFF);
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/LYING.LZH"), lying);
    // A file of the test's own in TEMP that no case may remove or overwrite.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/mine.txt"), "mine");

    // The limit switch is read as -maxsize= or /MAXSIZE= in either case and in any position; a
    // limit equal to the member size passes, one byte less refuses, 0 removes the limit, and a
    // value that is not plain digits is a command error.
    const struct {
        const char* name;
        const char* switches;
        const char* archive;
        const char* member;
        int code;
        qint64 extracted; // bytes of the member left in TEMP; -1: none
    } cases[] = {
        { "over the default limit", "-n", "HUGE.LZH", "huge.bmp", UNLHA_ERROR_TOO_LARGE, -1 },
        { "over a limit the caller sets", "-n -maxsize=99999", "SMALL.LZH", "small.bmp", UNLHA_ERROR_TOO_LARGE, -1 },
        { "at a limit the caller sets", "-n /MAXSIZE=100000", "SMALL.LZH", "small.bmp", 0, 100000 },
        { "no limit asked for", "-maxsize=0 -n", "SMALL.LZH", "small.bmp", 0, 100000 },
        { "not a number", "-n -maxsize=1e9", "SMALL.LZH", "small.bmp", UNLHA_ERROR_COMMAND, -1 },
        { "data past the stated size", "-n", "LYING.LZH", "lying.bmp", UNLHA_ERROR_EXTRACT, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result
            = run(QStringLiteral("e %1 \"C:\\ARC\\%2\" C:\\WINDOWS\\TEMP\\ %3")
                      .arg(QString::fromUtf8(c.switches), QString::fromUtf8(c.archive), QString::fromUtf8(c.member)),
                8000);
        EXPECT_EQ(result.code, c.code) << result.output.toStdString();
        const QString member = tempDir() + u'/' + QString::fromUtf8(c.member);
        EXPECT_EQ(QFileInfo(member).exists() ? QFileInfo(member).size() : -1, c.extracted);
        // Removes what the case extracted so the next case starts again with only mine.txt.
        QFile::remove(member);
        EXPECT_EQ(tempEntries(), QStringList { QStringLiteral("mine.txt") });
    }
    // The refusal message names the switch that raises the limit.
    EXPECT_TRUE(run(QStringLiteral("e -n  \"C:\\ARC\\HUGE.LZH\" C:\\WINDOWS\\TEMP\\ huge.bmp"), 8000)
                    .output.contains("-maxsize=BYTES"));
}

TEST_F(Unlha32Test, ANamedPipeIsRefusedWithoutWaiting)
{
    const QByteArray fifo = QFile::encodeName(arcDir() + QStringLiteral("/PIPE.LZH"));
    // A FIFO opened for reading would block until a writer appears, so this test would hang rather
    // than fail if the library opened it that way.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(fileCount(arc("PIPE.LZH")), -1);
    EXPECT_NE(run(QStringLiteral("v  \"%1\"").arg(arc("PIPE.LZH"))).code, 0);
}

TEST_F(Unlha32Test, AGoodMemberOfADamagedArchiveStillExtracts)
{
    // corrupt.lzh is the archive whose second member fails in FailureTest, yet its first member
    // extracts with the full data.
    EXPECT_EQ(extract(arc("corrupt.lzh"), QStringLiteral("first.bmp")), 0);
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/first.bmp")), QByteArray("first member data ").repeated(4));
}

struct CommandCase {
    const char* name;
    const char* command; // %A: the archive, %T: C:\WINDOWS\TEMP\ .
    bool ok;
    const char* written; // the file expected in TEMP, "" for none
};
VMX_PRINTS_AS_NAME(CommandCase)

class CommandTest : public Unlha32Test, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(CommandTest, IsUnderstoodAsTheProgramsMeanIt)
{
    const CommandCase& c = GetParam();
    QString command = QString::fromUtf8(c.command);
    // The archive is blanks.lzh in every case.
    command.replace(QStringLiteral("%A"), arc("blanks.lzh"))
        .replace(QStringLiteral("%T"), QStringLiteral("C:\\WINDOWS\\TEMP\\"));
    QDir().mkpath(prefix.driveC() + QStringLiteral("/Wall Pics"));
    const auto result = run(command, 8000);
    EXPECT_EQ(result.code == 0, c.ok) << result.output.toStdString();
    // An empty written string means TEMP must stay empty.
    const QStringList expected = *c.written ? QStringList { QString::fromUtf8(c.written) } : QStringList();
    EXPECT_EQ(tempEntries(), expected);
}

// Unknown switches are ignored, a member matched in another case is written under the case given
// in the command, and a target directory that does not exist makes the call fail.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTest,
    ::testing::Values(CommandCase { "no_progress_window", "e -n  \"%A\" %T paper.bmp", true, "paper.bmp" },
        CommandCase { "progress_window_allowed", "e  \"%A\" %T paper.bmp", true, "paper.bmp" },
        CommandCase { "extra_and_unknown_switches", "e -n -a1 /jf0 -x1 \"%A\" %T paper.bmp", true, "paper.bmp" },
        CommandCase { "member_name_in_other_case", "e -n  \"%A\" %T PAPER.BMP", true, "PAPER.BMP" },
        CommandCase { "member_name_with_blanks", "e -n  \"%A\" %T my wall paper.bmp", true, "my wall paper.bmp" },
        CommandCase { "unknown_command", "x -n  \"%A\" %T paper.bmp", false, "" },
        CommandCase { "no_member", "e -n  \"%A\" %T", false, "" },
        CommandCase { "unknown_member", "e -n  \"%A\" %T wall.bmp", false, "" },
        CommandCase { "unclosed_quote", "e -n  \"%A %T paper.bmp", false, "" },
        CommandCase { "missing_target_directory", "e -n  \"%A\" C:\\NOWHERE\\ paper.bmp", false, "" },
        CommandCase { "empty_command", "", false, "" }),
    ::testing::PrintToStringParamName());

TEST_F(Unlha32Test, TargetDirectoryAndMemberMayBothHoldBlanks)
{
    // The first call comes before Wall Pics exists and must fail; the same command succeeds once
    // the folder is made, so both the directory and the member may hold blanks.
    const auto result
        = run(QStringLiteral("e -n  \"%1\" C:\\Wall Pics\\ my wall paper.bmp").arg(arc("blanks.lzh")), 8000);
    QDir().mkpath(prefix.driveC() + QStringLiteral("/Wall Pics"));
    const auto again
        = run(QStringLiteral("e -n  \"%1\" C:\\Wall Pics\\ my wall paper.bmp").arg(arc("blanks.lzh")), 8000);
    EXPECT_NE(result.code, 0) << "the folder did not exist yet";
    ASSERT_EQ(again.code, 0) << again.output.toStdString();
    EXPECT_EQ(readAll(prefix.driveC() + QStringLiteral("/Wall Pics/my wall paper.bmp")), "blank name");
}

TEST_F(Unlha32Test, ReplacesAnExistingFileAndNeverFollowsALink)
{
    // outside.txt is outside drive C; a link to it is planted in TEMP under the name of a member
    // about to be extracted.
    const QString outside = prefix.root() + QStringLiteral("/outside.txt");
    prefix.writeFile(QStringLiteral("outside.txt"), "keep");
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/paper.bmp"), "old contents");
    ASSERT_TRUE(QFile::link(outside, tempDir() + QStringLiteral("/my wall paper.bmp")));

    ASSERT_EQ(extract(arc("blanks.lzh"), QStringLiteral("paper.bmp")), 0);
    ASSERT_EQ(extract(arc("blanks.lzh"), QStringLiteral("my wall paper.bmp")), 0);
    // An ordinary file already in TEMP is replaced with the member's data.
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/paper.bmp")), "plain");
    const QFileInfo replaced(tempDir() + QStringLiteral("/my wall paper.bmp"));
    // The link itself is replaced by a regular file, and the file it pointed to keeps "keep".
    EXPECT_FALSE(replaced.isSymLink());
    EXPECT_EQ(readAll(replaced.filePath()), "blank name");
    EXPECT_EQ(readAll(outside), "keep");
}

TEST_F(Unlha32Test, AcceptsCodePage932CommandLines)
{
    // The archive is copied under a non-ASCII name, and the command is encoded in code page 932
    // and passed straight to unlha, because run would send UTF-8.
    ASSERT_TRUE(QFile::copy(arcDir() + QStringLiteral("/blanks.lzh"), arcDir() + QStringLiteral("/壁紙.lzh")));
    const QByteArray command
        = platform::encodeCp932(QStringLiteral("e -n  \"C:\\ARC\\壁紙.lzh\" C:\\WINDOWS\\TEMP\\ paper.bmp"));
    QByteArray buffer(8000, ' ');
    EXPECT_EQ(Library::get().unlha(nullptr, command.constData(), buffer.data(), 8000), 0) << buffer.constData();
    EXPECT_EQ(Library::get().getFileCount(platform::encodeCp932(QStringLiteral("C:\\ARC\\壁紙.lzh")).constData()), 2);
    EXPECT_EQ(tempEntries(), QStringList({ "paper.bmp" }));
}

TEST_F(Unlha32Test, AStrayLeadByteBeforeASeparatorListsTheBareName)
{
    // The archive is built here because its names hold a lead byte directly before a separator,
    // which the fixture files do not contain.
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/STRAY.LZH"),
        unlha32test::storedArchive({ { "\x85\\evil1.txt", "one" }, { "\x81/evil2.txt", "two" } }));
    const QString archive = arc("STRAY.LZH");
    const auto listed = run(QStringLiteral("v  \"%1\"").arg(archive));
    ASSERT_EQ(listed.code, 0) << listed.output.toStdString();
    // fileCount sets n, so the names read must match the count and come out as the bare names.
    EXPECT_EQ(programMemberNames(listed.output, fileCount(archive)), QStringList({ "evil1.txt", "evil2.txt" }));
    EXPECT_EQ(extract(archive, QStringLiteral("evil1.txt")), 0);
    EXPECT_EQ(extract(archive, QStringLiteral("evil2.txt")), 0);
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/evil1.txt")), "one");
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/evil2.txt")), "two");
}

TEST_F(Unlha32Test, ALongCommandOfSeparatorsFailsInBoundedMemory)
{
    // A memory limit cannot be set under the sanitizers, so the test does not run there.
    if (testsupport::kSanitized)
        GTEST_SKIP() << "the sanitizers' address space reservation leaves no room for a memory limit";
    const struct {
        qsizetype separators;
        int code;
    } cases[] = { { 10000, UNLHA_ERROR_PATH }, // a directory longer than the host takes
        { 350000, UNLHA_ERROR_TOO_LONG } };
    for (const auto& c : cases) {
        const QByteArray command = "e -n  \"" + arc("blanks.lzh").toUtf8() + "\" C:\\T"
            + QByteArray("\\ a").repeated(c.separators) + "\\ paper.bmp";
        QByteArray output(8000, ' ');
        // The child exits 0 only when the library returns the expected code, under a budget of 64
        // MiB extra memory and 30 CPU seconds.
        const testsupport::ChildOutcome outcome = testsupport::runInChild(
            [&] { return Library::get().unlha(nullptr, command.constData(), output.data(), 8000) == c.code ? 0 : 1; },
            { .extraMemory = 64 * 1024 * 1024, .cpuSeconds = 30 });
        EXPECT_TRUE(outcome.ok()) << command.size() << " bytes: " << outcome.describe().toStdString();
    }
    // Neither command may leave anything in TEMP.
    EXPECT_EQ(tempEntries(), QStringList());
}

TEST_F(Unlha32Test, WhatAKilledExtractionLeftGoesAtTheNextStart)
{
    // 24 MiB, so one extraction runs long enough to be killed partway; each 4096-byte block starts
    // with a marker byte, so block 2, at i = 8192, gets 2.
    QByteArray big(24 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); i += 4096)
        big[i] = char(i >> 12);
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/BIG.LZH"), unlha32test::storedArchive({ { "big.bmp", big } }));
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/notes.tmp"), "mine");
    // A file with a temporary-style name that no killed child owns, which the cleanup must leave
    // in place, next to an ordinary file of the test's own.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/.unlha32.vmx-1-abcdef.tmp"), "running");
    const QString command = QStringLiteral("e -n  \"%1\" C:\\WINDOWS\\TEMP\\ big.bmp").arg(arc("BIG.LZH"));

    // Lists the TEMP entries that isTemporaryName accepts and whose recorded owner equals pid.
    auto ours = [&](qint64 pid) {
        QStringList found;
        for (const QString& name : tempEntries()) {
            qint64 owner = 0;
            if (platform::isTemporaryName(QFile::encodeName(name), &owner) && owner == pid)
                found << name;
        }
        return found;
    };
    QStringList leftovers;
    // Up to 40 tries: the child extracts in a loop and is killed once a temporary file owned by
    // its pid appears, so only a kill that left such a file ends the loop.
    for (int attempt = 0; attempt < 40 && leftovers.isEmpty(); ++attempt) {
        qint64 extraction = 0;
        const bool killed = testsupport::killChildWhen(
            [&] {
                for (;;)
                    (void)run(command, 8000);
            },
            [&](qint64 pid) {
                extraction = pid;
                return !ours(pid).isEmpty();
            });
        if (killed)
            leftovers = ours(extraction);
    }
    ASSERT_FALSE(leftovers.isEmpty()) << "no extraction was caught half done";

    platform::DosFiles files(prefix.world());
    // At least the killed child's file goes; big.bmp is kept if an earlier extraction in that
    // child had finished it.
    EXPECT_GE(files.removeStaleTemporaryFiles(QStringLiteral("C:\\WINDOWS\\TEMP")), 1);
    QStringList expected = { ".unlha32.vmx-1-abcdef.tmp", "notes.tmp" };
    if (QFileInfo::exists(tempDir() + QStringLiteral("/big.bmp")))
        expected.prepend(QStringLiteral("big.bmp"));
    EXPECT_EQ(tempEntries(), expected);
    EXPECT_EQ(readAll(tempDir() + QStringLiteral("/notes.tmp")), "mine");
}

TEST_F(Unlha32Test, ModesAreAcceptedAndTheLibraryIsIdleBetweenCalls)
{
    const Library& lib = Library::get();
    // Both mode setters return 1, no call is running between calls, a null archive counts -1, and
    // a null command fails.
    EXPECT_EQ(lib.setBackGroundMode(1), 1);
    EXPECT_EQ(lib.setCursorMode(0), 1);
    EXPECT_EQ(lib.getRunning(), 0);
    EXPECT_EQ(lib.getFileCount(nullptr), -1);
    EXPECT_NE(lib.unlha(nullptr, nullptr, nullptr, 0), 0);
}

} // namespace
