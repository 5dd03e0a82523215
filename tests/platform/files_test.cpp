// SPDX-License-Identifier: MIT
#include "platform/dosfiles.h"
#include "support/limitedchild.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

// C:\P holds names in every case with .bmp, .rle and other endings, two subfolders, and two names
// no listing may show: one not valid UTF-8 and one with a colon.
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Built on the prefix's world, so C: here is the prefix's drive_c.
        files = std::make_unique<platform::DosFiles>(prefix.world());
        for (const char* name : { "b.bmp", "A.BMP", "c.Rle", "d.txt", "noext", "Zz.bMp", "ab.bmpx" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/P/") + QString::fromUtf8(name), "data");
        QDir().mkpath(prefix.driveC() + QStringLiteral("/P/Sub"));
        QDir().mkpath(prefix.driveC() + QStringLiteral("/P/another"));
        // A host name that is not UTF-8 cannot be a DOS name.
        const QByteArray raw = QFile::encodeName(prefix.driveC()) + "/P/bad\xff.bmp";
        ::close(::open(raw.constData(), O_CREAT | O_WRONLY, 0644));
        prefix.writeFile(QStringLiteral("prefix/drive_c/P/bad:name.bmp"), "x");
    }
    testsupport::TempPrefix prefix;
    std::unique_ptr<platform::DosFiles> files;
};

struct ListCase {
    const char* name;
    const char* pattern;
    const char* expected;
};

VMX_PRINTS_AS_NAME(ListCase)

class FileListing : public FilesTest, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(FileListing, ByPattern)
{
    // The folder is named C:\p in lower case, so it must be found without case.
    platform::Result<QStringList> r = files->listFiles(QStringLiteral("C:\\p"), QString::fromUtf8(GetParam().pattern));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value().join(u','), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FileListing,
    ::testing::Values(ListCase { "Bitmaps", "*.BMP;*.RLE", "A.BMP,b.bmp,c.Rle,Zz.bMp" },
        ListCase { "AllFiles", "*.*", "A.BMP,ab.bmpx,b.bmp,c.Rle,d.txt,noext,Zz.bMp" },
        ListCase { "QuestionMark", "?.bmp", "A.BMP,b.bmp" }, ListCase { "NoExtension", "*.", "noext" },
        ListCase { "ExactName", "D.TXT", "d.txt" }, ListCase { "Nothing", "*.gif", "" },
        ListCase { "BlanksAroundParts", " *.txt ; noext ", "d.txt,noext" }),
    [](const auto& info) { return std::string(info.param.name); });

// The order is the upper-cased name's, then the name itself, whatever the
// directory's order; a link lists as what it leads to.
TEST_F(FilesTest, ListingOrderAndWhatLinksAre)
{
    // Worked order: SEA.BMP, Sea.bmp and sea.bmp share one upper-cased name, so the names
    // themselves break the tie, capitals first; the non-Latin names come after every Latin one.
    const QString dir = prefix.driveC() + QStringLiteral("/Order");
    for (const char* name : { "sea.bmp", "SEA.BMP", "Sea.bmp", "海.bmp", "ｶﾓﾒ.BMP", "あ.bmp", "b.bmp", "A.bmp" })
        prefix.writeFile(QStringLiteral("prefix/drive_c/Order/") + QString::fromUtf8(name), "x");
    QDir().mkpath(dir + QStringLiteral("/Real"));
    // linked.bmp leads to a file and lists as one, LinkedDir lists among the directories, while
    // the dangling link and the named pipe appear in neither list.
    QFile::link(dir + QStringLiteral("/b.bmp"), dir + QStringLiteral("/linked.bmp"));
    QFile::link(dir + QStringLiteral("/Real"), dir + QStringLiteral("/LinkedDir"));
    QFile::link(dir + QStringLiteral("/none.bmp"), dir + QStringLiteral("/dangling.bmp"));
    ::mkfifo(QFile::encodeName(dir + QStringLiteral("/pipe.bmp")).constData(), 0644);
    EXPECT_EQ(files->listFiles(QStringLiteral("C:\\ORDER"), QStringLiteral("*.BMP")).value().join(u','),
        QString::fromUtf8("A.bmp,b.bmp,linked.bmp,SEA.BMP,Sea.bmp,sea.bmp,あ.bmp,海.bmp,ｶﾓﾒ.BMP"));
    EXPECT_EQ(files->listDirectories(QStringLiteral("C:\\ORDER")).value().join(u','), QStringLiteral("LinkedDir,Real"));
}

// The folder listed last is kept while it is unchanged: what changes in it
// shows at once, and a link shows what it leads to now.
TEST_F(FilesTest, AFolderListedAgainShowsItsChanges)
{
    const QString dir = prefix.driveC() + QStringLiteral("/Kept");
    prefix.writeFile(QStringLiteral("prefix/drive_c/Kept/a.bmp"), "x");
    prefix.writeFile(QStringLiteral("prefix/drive_c/Kept/Real/target"), "x");
    QFile::link(dir + QStringLiteral("/Real/target"), dir + QStringLiteral("/link.bmp"));
    // Joins files and directories as files|directories, so one string shows on which side each
    // name sits.
    const auto listing = [&] {
        return files->listFiles(QStringLiteral("C:\\KEPT"), QStringLiteral("*.*")).value().join(u',') + u'|'
            + files->listDirectories(QStringLiteral("C:\\KEPT")).value().join(u',');
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // settled: now it is kept
    EXPECT_EQ(listing(), QStringLiteral("a.bmp,link.bmp|Real"));
    EXPECT_EQ(listing(), QStringLiteral("a.bmp,link.bmp|Real"));

    // The link's target becomes a folder; the listed folder is unchanged.
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/Real/target")));
    // link.bmp must now list among the directories, so a kept listing cannot keep what a link used
    // to be.
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Real/target")));
    EXPECT_EQ(listing(), QStringLiteral("a.bmp|link.bmp,Real"));
    // A file added right after a listing must show at the next one.
    prefix.writeFile(QStringLiteral("prefix/drive_c/Kept/new.bmp"), "x");
    EXPECT_EQ(listing(), QStringLiteral("a.bmp,new.bmp|link.bmp,Real"));
    // Waits until the folder is kept again; the removal that follows must still show.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/a.bmp")));
    EXPECT_EQ(listing(), QStringLiteral("new.bmp|link.bmp,Real"));
    // Another folder in between, then the first again.
    EXPECT_EQ(files->listDirectories(QStringLiteral("C:\\P")).value().join(u','), QStringLiteral("another,Sub"));
    EXPECT_EQ(listing(), QStringLiteral("new.bmp|link.bmp,Real"));
}

// Each failure is an error, not an empty list: a missing folder, a drive with no link, and an
// unreadable folder, whose error names its DOS path.
TEST_F(FilesTest, DirectoriesAndErrors)
{
    EXPECT_EQ(files->listDirectories(QStringLiteral("C:\\P")).value().join(u','), QStringLiteral("another,Sub"));
    EXPECT_FALSE(files->listFiles(QStringLiteral("C:\\missing"), QStringLiteral("*.*")).ok());
    EXPECT_FALSE(files->listFiles(QStringLiteral("Q:\\"), QStringLiteral("*.*")).ok());
    // Skipped as root, which can read the folder whatever its mode.
    if (geteuid() != 0) {
        QDir().mkpath(prefix.driveC() + QStringLiteral("/locked"));
        ::chmod(QFile::encodeName(prefix.driveC() + QStringLiteral("/locked")).constData(), 0);
        platform::Result<QStringList> r = files->listFiles(QStringLiteral("C:\\locked"), QStringLiteral("*.*"));
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("C:\\locked")));
    }
}

// Worked round trip: writeLines ends each line with CR LF in UTF-8, so [A] takes 3+2 bytes and 表=ソ
// takes 3+1+3+2, 14 in all.
TEST_F(FilesTest, ReadWriteDeleteRoundTrip)
{
    const QString path = QStringLiteral("C:\\P\\NEW.INI");
    ASSERT_TRUE(files->writeLines(path, { QStringLiteral("[A]"), QStringLiteral("表=ソ") }).ok());
    EXPECT_EQ(files->readBytes(path).value(), QStringLiteral("[A]\r\n表=ソ\r\n").toUtf8());
    EXPECT_EQ(files->length(path).value(), 14);
    EXPECT_EQ(files->readLines(path).value(), (QStringList { QStringLiteral("[A]"), QStringLiteral("表=ソ") }));
    prefix.writeFile(QStringLiteral("prefix/drive_c/P/mixed.txt"), "a\rb\nc\r\n\r\nd");
    // CR, LF and CR LF all end a line: the mixed file gives a, b, c, a blank line, and d without a
    // final line end.
    EXPECT_EQ(files->readLines(QStringLiteral("C:\\P\\MIXED.TXT")).value().join(u'|'), QStringLiteral("a|b|c||d"));
    ASSERT_TRUE(files->remove(path).ok());
    EXPECT_FALSE(files->exists(path));
    // A second remove fails, and remove refuses a folder, leaving it in place.
    EXPECT_FALSE(files->remove(path).ok());
    EXPECT_FALSE(files->readBytes(path).ok());
    EXPECT_FALSE(files->remove(QStringLiteral("C:\\P\\Sub")).ok());
    EXPECT_TRUE(files->exists(QStringLiteral("C:\\P\\Sub")));
}

// big.bmp is 300 MiB: readBytes refuses it whole, but readHead returns its first 6 bytes, and on
// the 4-byte d.txt a request for 26 returns all 4.
TEST_F(FilesTest, HeadOfAFileWhateverItsSizeButNeverOfAFifoOrDevice)
{
    // Larger than a whole read allows; sparse, so it costs nothing.
    const QString big = prefix.driveC() + QStringLiteral("/P/big.bmp");
    prefix.writeFile(QStringLiteral("prefix/drive_c/P/big.bmp"), "BM0123456789");
    ASSERT_TRUE(QFile::resize(big, qint64(300) * 1024 * 1024));
    EXPECT_FALSE(files->readBytes(QStringLiteral("C:\\P\\BIG.BMP")).ok());
    EXPECT_EQ(files->readHead(QStringLiteral("C:\\P\\BIG.BMP"), 6).valueOr({}), QByteArray("BM0123"));
    EXPECT_EQ(files->readHead(QStringLiteral("C:\\P\\d.txt"), 26).valueOr({}), QByteArray("data"));

    const QByteArray fifo = QFile::encodeName(prefix.driveC()) + "/P/pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    // A FIFO, a device, a folder and a missing file are each refused, each error naming the DOS
    // path as given.
    for (const char* refused : { "C:\\P\\PIPE.BMP", "Z:\\dev\\zero", "C:\\P\\Sub", "C:\\P\\gone.bmp" }) {
        const platform::Result<QByteArray> head = files->readHead(QString::fromUtf8(refused), 26);
        EXPECT_FALSE(head.ok()) << refused;
        EXPECT_TRUE(head.error().contains(QString::fromUtf8(refused))) << head.error().toStdString();
    }
}

TEST_F(FilesTest, WriteIsAtomicAndKeepsTheOldFileOnFailure)
{
    const QString path = QStringLiteral("C:\\P\\d.txt");
    const QString dir = prefix.driveC() + QStringLiteral("/P");
    // Root writes whatever the folder's mode, so the write could not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores directory permissions";
    ::chmod(QFile::encodeName(dir).constData(), 0555);
    platform::Status s = files->writeBytes(path, "new");
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    EXPECT_FALSE(s.ok());
    // The failed write leaves d.txt holding its old data and no .tmp file behind.
    EXPECT_EQ(files->readBytes(path).value(), QByteArray("data"));
    EXPECT_EQ(QDir(dir).entryList({ QStringLiteral("*.tmp") }, QDir::Files).size(), 0);
}

TEST_F(FilesTest, WriteReplacesALinkInsteadOfFollowingIt)
{
    prefix.writeFile(QStringLiteral("outside.txt"), "keep");
    QFile::link(prefix.root() + QStringLiteral("/outside.txt"), prefix.driveC() + QStringLiteral("/P/link.txt"));
    // Writing through a link replaces the link itself: the outside file it led to keeps its
    // contents.
    ASSERT_TRUE(files->writeBytes(QStringLiteral("C:\\P\\link.txt"), "new").ok());
    QFile outside(prefix.root() + QStringLiteral("/outside.txt"));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), QByteArray("keep"));
}

TEST_F(FilesTest, AttributesReadOnlyHiddenSystem)
{
    const QString path = QStringLiteral("C:\\P\\A.BMP");
    platform::FileAttributes a;
    a.readOnly = true;
    a.hidden = true;
    platform::Status s = files->setAttributes(path, a);
    // Skipped only where the error says the file system keeps no extended attributes.
    if (!s.ok() && s.error().contains(QStringLiteral("not supported")))
        GTEST_SKIP() << "the file system keeps no extended attributes: " << s.error().toStdString();
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    platform::FileAttributes read = files->attributes(path).value();
    EXPECT_TRUE(read.readOnly);
    EXPECT_TRUE(read.hidden);
    EXPECT_FALSE(read.system);
    EXPECT_TRUE(files->exists(path));
    // A hidden file still exists and still lists by its name.
    EXPECT_TRUE(
        files->listFiles(QStringLiteral("C:\\P"), QStringLiteral("A.BMP")).value().contains(QStringLiteral("A.BMP")));
    ASSERT_TRUE(files->clearAttributes(path).ok());
    read = files->attributes(path).value();
    EXPECT_FALSE(read.readOnly || read.hidden || read.system);
}

TEST_F(FilesTest, ExecutablesAsDosNamesThem)
{
    prefix.writeFile(QStringLiteral("prefix/drive_c/BIN/gedit"), "#!");
    prefix.writeFile(QStringLiteral("prefix/drive_c/BIN/tool.exe"), "#!");
    // A DOS name ending in .EXE reaches a host file without that ending, like gedit, or with it,
    // like tool.exe.
    EXPECT_EQ(files->findExecutable(QStringLiteral("C:\\BIN\\GEDIT.EXE")).value(),
        prefix.driveC() + QStringLiteral("/BIN/gedit"));
    EXPECT_EQ(files->findExecutable(QStringLiteral("C:\\bin\\TOOL.EXE")).value(),
        prefix.driveC() + QStringLiteral("/BIN/tool.exe"));
    EXPECT_FALSE(files->findExecutable(QStringLiteral("C:\\BIN\\NONE.EXE")).ok());
    // Reporting goes the other way: the DOS path upper-cased with .EXE added, as /usr/bin/env
    // becomes Z:\USR\BIN\ENV.EXE.
    EXPECT_EQ(files->reportExecutable(prefix.driveC() + QStringLiteral("/BIN/gedit")).value(),
        QStringLiteral("C:\\BIN\\GEDIT.EXE"));
    EXPECT_EQ(files->reportExecutable(QStringLiteral("/usr/bin/env")).value(), QStringLiteral("Z:\\USR\\BIN\\ENV.EXE"));
}

struct LinesCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

VMX_PRINTS_AS_NAME(LinesCase)

class ReadingLines : public FilesTest, public ::testing::WithParamInterface<LinesCase>
{
};

TEST_P(ReadingLines, OneRowPerLine)
{
    prefix.writeFile(QStringLiteral("prefix/drive_c/P/TEXT.DOC"), GetParam().bytes);
    platform::Result<QStringList> r = files->readLines(QStringLiteral("C:\\P\\TEXT.DOC"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), GetParam().lines);
    // At most two: the same first lines, and whether there were more.
    bool cut = false;
    // Asked for at most two lines, readLines returns the first two and sets cut only if any line
    // was left out.
    r = files->readLines(QStringLiteral("C:\\P\\TEXT.DOC"), 2, &cut);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), GetParam().lines.mid(0, 2));
    EXPECT_EQ(cut, GetParam().lines.size() > 2);
}

// Bytes that are not UTF-8 are read as code page 932, where a second byte of 0x5C belongs to its
// character; a UTF-8 byte order mark is dropped even when it is the whole file; blank lines stay;
// in the last case only the third line is not UTF-8.
INSTANTIATE_TEST_SUITE_P(Table, ReadingLines,
    ::testing::Values(LinesCase { "Utf8CrLf", "一行目\r\n二行目\r\n", { "一行目", "二行目" } },
        LinesCase { "Utf8ByteOrderMarkDropped", "\xEF\xBB\xBF表\r\nソ\r\n", { "表", "ソ" } },
        // 表示 and ソフト: second bytes of 0x5C, which is also the backslash.
        LinesCase { "CodePage932", "\x95\x5C\x8E\xA6\r\n\x83\x5C\x83\x74\x83\x67\r\n", { "表示", "ソフト" } },
        LinesCase { "LineFeeds", "a\nb\n", { "a", "b" } }, LinesCase { "CarriageReturns", "a\rb\r", { "a", "b" } },
        LinesCase { "NoFinalLineEnd", "a\r\nb", { "a", "b" } },
        LinesCase { "BlankLinesKept", "\r\n\r\nx\r\n", { "", "", "x" } }, LinesCase { "Empty", "", {} },
        LinesCase { "OnlyAByteOrderMark", "\xEF\xBB\xBF", {} },
        LinesCase { "MoreThanTwo",
            "\xEF\xBB\xBF"
            "1\r\n2\r\n3",
            { "1", "2", "3" } },
        LinesCase { "CodePage932AfterTheKeptLines", "a\nb\n\x95\x5C\n", { "a", "b", "表" } }),
    [](const auto& info) { return std::string(info.param.name); });

// A file of nothing but line ends costs its own size, not an object per
// line, when only the first lines are wanted.
TEST_F(FilesTest, TheFirstLinesOfAFileOfLineEndsInBoundedMemory)
{
    if (testsupport::kSanitized)
        GTEST_SKIP() << "the sanitizers' address space reservation leaves no room for a memory limit";
    // 67,108,864 line ends, each an empty line: asking for 32767 must stop there with cut set, in
    // a child allowed three times the file's size in extra memory and 20 CPU seconds.
    constexpr qsizetype kBytes = 64 * 1024 * 1024;
    prefix.writeFile(QStringLiteral("prefix/drive_c/P/ENDS.DOC"), QByteArray(kBytes, '\n'));
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] {
            bool cut = false;
            const platform::Result<QStringList> r = files->readLines(QStringLiteral("C:\\P\\ENDS.DOC"), 32767, &cut);
            // The child passes only with exactly 32767 lines and cut set.
            return r && r->size() == 32767 && cut ? 0 : 1;
        },
        { .extraMemory = 3 * kBytes, .cpuSeconds = 20 });
    EXPECT_TRUE(outcome.ok()) << outcome.describe().toStdString();
}

// A named pipe or a directory where a file is expected is refused at once;
// nothing waits for a writer that never comes.
TEST_F(FilesTest, ANamedPipeOrDirectoryIsRefusedWithoutWaiting)
{
    const QString fifo = prefix.driveC() + QStringLiteral("/P/PIPE.DOC");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& path : { QStringLiteral("C:\\P\\PIPE.DOC"), QStringLiteral("C:\\P\\Sub") }) {
        // Reading on another thread turns a read that blocks opening the pipe into a timeout
        // instead of a hung test.
        auto read = std::async(std::launch::async, [&] { return files->readLines(path); });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Release the reader so the test can end, then fail.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
            FAIL() << path.toStdString() << ": the read waits";
        }
        platform::Result<QStringList> r = read.get();
        ASSERT_FALSE(r.ok()) << path.toStdString();
        // Each refusal names the DOS path that was refused.
        EXPECT_TRUE(r.error().contains(path)) << r.error().toStdString();
    }
}

} // namespace
