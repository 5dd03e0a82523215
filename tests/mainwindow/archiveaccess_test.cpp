// SPDX-License-Identifier: MIT
#include "mainwindow/archiveaccess.h"
#include "mainwindow/archiver.h"

#include "fakes/fakearchiver.h"
#include "fakes/fakeenvironment.h"
#include "fakes/scriptedui.h"
#include "platform/dosfiles.h"
#include "platform/sharedlibrary.h"
#include "settings/appstate.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "toolkit/form.h"
#include "toolkit/listbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace
{

// Prompts expected by exact comparison with what the Ui records: the listing failure, the
// extraction failure and the member limit.
const QString kListFailed
    = QStringLiteral("書庫内ファイル表示（解凍）に失敗しました。\r\n環境変数 TMP or TEMP を確認して下さい。");
const QString kExtractFailed
    = QStringLiteral("書庫内ファイルの解凍に失敗しました。\r\n環境変数 TMP or TEMP を確認して下さい。");
const QString kLimit = QStringLiteral("ＬＺＨ書庫内には、５００以上の\r\nファイルを格納しないで下さい。");

// A missing or unreadable file gives an empty array, which SetUp takes to mean the library was not
// built.
QByteArray readHost(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Each test gets a fresh prefix with the built UNLHA32.DLL in C:\WINDOWS\SYSTEM32, the real
// library loaded through the host loader, and a ListBox named List2 on Form1 for listings.
class ArchiveAccessTest : public ::testing::Test
{
protected:
    // Order matters: the library must be in the prefix before findArchiverLibrary searches, and
    // loading must succeed before access gets its archiver; the WINDOWS\TEMP directory is where
    // extractions without a directory land here.
    void SetUp() override
    {
        world = &prefix.world();
        files = std::make_unique<platform::DosFiles>(*world);
        const QByteArray library = readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"));
        ASSERT_FALSE(library.isEmpty()) << "UNLHA32.DLL is not built";
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"), library);
        const auto found = mainwindow::findArchiverLibrary(*files, env);
        ASSERT_TRUE(found.has_value());
        auto loaded = loadArchiver(*found);
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
        archiver = std::move(loaded.value());
        access.archiver = archiver.get();
        QDir().mkpath(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP"));
    }

    // Each call makes its own host loader over the test's world, so a failed load here does not
    // touch the archiver SetUp loaded.
    platform::Result<std::unique_ptr<mainwindow::Archiver>> loadArchiver(const QString& dosPath) const
    {
        platform::HostLibraryLoader loader(*world);
        return mainwindow::Archiver::load(loader, dosPath);
    }

    // Copies a fixture (or a host file) to C:\ARC\ and returns its DOS path.
    QString putArchive(const QString& hostPath)
    {
        // Only the file name is kept, so two fixtures of the same name overwrite each other under
        // C:\ARC.
        const QString name = QFileInfo(hostPath).fileName();
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARC/") + name, readHost(hostPath));
        return QStringLiteral("C:\\ARC\\") + name;
    }
    QString fixture(const QString& name) { return putArchive(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/") + name); }
    QString tempHost(const QString& name) const { return prefix.driveC() + QStringLiteral("/WINDOWS/TEMP/") + name; }

    testsupport::TempPrefix prefix;
    platform::DosWorld* world = nullptr;
    std::unique_ptr<platform::DosFiles> files;
    fakes::FakeEnvironment env;
    fakes::ScriptedUi ui;
    toolkit::Form form { ui, QStringLiteral("Form1") };
    toolkit::ListBox* List2 = form.add<toolkit::ListBox>(QStringLiteral("List2"));
    settings::AppState state;
    std::unique_ptr<mainwindow::Archiver> archiver;
    // The access gets the test's state, environment and Ui and no window; its msgBox goes through
    // form.MsgBox, so every prompt lands in ui and must be scripted there.
    mainwindow::ArchiveAccess access { state, nullptr, env, ui,
        [this](const QString& prompt, int style, const QString& title) { return form.MsgBox(prompt, style, title); } };
};

// ListCommand puts the switches between two single spaces, so empty switches give a double space
// before the quoted archive. ExtractCommand adds -n unless the dialog setting is exactly ON,
// quotes only the archive, and passes directory and member unquoted even with blanks.
TEST(ArchiveCommands, SpacingOfBothCommandLines)
{
    const QString arc = QStringLiteral("C:\\PIC S\\A.LZH");
    EXPECT_EQ(mainwindow::ListCommand(QString(), arc), QStringLiteral("v  \"C:\\PIC S\\A.LZH\""));
    EXPECT_EQ(mainwindow::ListCommand(QStringLiteral("-x1"), arc), QStringLiteral("v -x1 \"C:\\PIC S\\A.LZH\""));
    const QString dir = QStringLiteral("C:\\MY TEMP\\");
    const QString member = QStringLiteral("my wall.bmp");
    EXPECT_EQ(mainwindow::ExtractCommand(QStringLiteral("OFF"), QString(), arc, dir, member),
        QStringLiteral("e -n  \"C:\\PIC S\\A.LZH\" C:\\MY TEMP\\ my wall.bmp"));
    EXPECT_EQ(mainwindow::ExtractCommand(QStringLiteral("ON"), QString(), arc, dir, member),
        QStringLiteral("e  \"C:\\PIC S\\A.LZH\" C:\\MY TEMP\\ my wall.bmp"));
    EXPECT_EQ(mainwindow::ExtractCommand(QStringLiteral("ON"), QStringLiteral("-x1"), arc, dir, member),
        QStringLiteral("e -x1 \"C:\\PIC S\\A.LZH\" C:\\MY TEMP\\ my wall.bmp"));
    EXPECT_EQ(mainwindow::ExtractCommand(QStringLiteral("on"), QStringLiteral("-x1"), arc, dir, member),
        QStringLiteral("e -n -x1 \"C:\\PIC S\\A.LZH\" C:\\MY TEMP\\ my wall.bmp"))
        << "only the exact text ON shows the dialog";
}

// The expected lines show the rules: bytes after the first NUL are ignored, lines end at LF with
// CR and trailing blanks dropped but leading blanks kept, heading, dashed and empty lines are
// dropped, and the rest is lower-cased.
TEST(ArchiveListing, LinesAreCutAtLineFeedsAndFiltered)
{
    const char output[] = "Listing of archive C:\\A.LZH\r\n"
                          "  Name          Original\r\n"
                          "--------------------------\r\n"
                          "Sea.BMP   \r\n"
                          "  100 50.0% 98-01-02 12:34:56 -lh5- 1A2B\r\n"
                          "\r\n"
                          "表紙.bmp\n"
                          "  200\r\n"
                          "--------------------------\r\n"
                          "  300 total\0hidden.bmp\r\n  1\r\n";
    EXPECT_EQ(mainwindow::KeptListingLines(QByteArray(output, sizeof(output) - 1)),
        QStringList({ "sea.bmp", "  100 50.0% 98-01-02 12:34:56 -lh5- 1a2b", "表紙.bmp", "  200", "  300 total" }));
    // Names are the first, third and so on of the kept lines, up to the count given: 2 yields both
    // names, 5 on a one-name listing yields the one, and -1 yields none.
    EXPECT_EQ(mainwindow::MemberNamesFromListing(QByteArray(output, sizeof(output) - 1), 2),
        QStringList({ "sea.bmp", "表紙.bmp" }));
    EXPECT_EQ(mainwindow::MemberNamesFromListing("only.bmp\n", 5), QStringList({ "only.bmp" }))
        << "a short listing yields what it has";
    EXPECT_TRUE(mainwindow::MemberNamesFromListing("a.bmp\n", -1).isEmpty());

    // 2000 lines exceed the room for kept lines, so exactly kListingLineRoom are kept.
    QByteArray longer;
    for (int i = 0; i < 2000; ++i)
        longer += "line\n";
    EXPECT_EQ(mainwindow::KeptListingLines(longer).size(), mainwindow::kListingLineRoom);
}

// The count is the number just before "files" on the dashed totals line, even when it exceeds the
// members shown (501); no such line, no number there or empty output gives nullopt, and bytes
// after a NUL are ignored.
TEST(ArchiveListing, TheCountIsTheTotalsLine)
{
    struct Case {
        const char* name;
        QByteArray output;
        std::optional<int> count;
    };
    const QByteArray head = "Listing of archive : C:\\A.LZH\r\n  Name ...\r\n-------------- -------- ----\r\n";
    const QList<Case> cases = {
        { "two members",
            head + "a.bmp\r\n  1 1\r\nb.bmp\r\n  1 1\r\n--------------        2        2 100.0%     2 files\r\n", 2 },
        { "empty", head + "--------------        0        0 ******     0 files\r\n", 0 },
        { "more than the buffer showed", head + "a.bmp\r\n  1 1\r\n-------------- 9 9 100.0%   501 files\r\n", 501 },
        { "text after the zero", QByteArray("-------------- 1 1 100.0% 1 files\r\n\0", 36) + "more", 1 },
        { "no totals line", head + "a.bmp\r\n  1 1\r\n", std::nullopt },
        { "no number before files", head + "-------------- sizes unknown files\r\n", std::nullopt },
        { "nothing", QByteArray(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainwindow::MemberCountFromListing(c.output), c.count) << c.name;
}

// A library that counts its calls and answers a listing given by the test.
struct ListingLibrary {
    // Static because the entries are captureless lambdas that convert to plain function pointers;
    // every Archiver built from them shares these counters and this listing.
    static inline int countCalls = 0;
    static inline int listCalls = 0;
    static inline QByteArray listing;
    static inline int count = 0;

    // Resets both counters and installs the listing and count, so call it once per case before
    // building the Archiver.
    static mainwindow::Archiver::Entries entries(const QByteArray& text, int members)
    {
        countCalls = listCalls = 0;
        listing = text;
        count = members;
        mainwindow::Archiver::Entries e;
        e.getRunning = [] { return 0; };
        e.setBackGroundMode = [](int) { return 1; };
        e.setCursorMode = [](int) { return 1; };
        e.getFileCount = [](const char*) { return ++countCalls, count; };
        // Copies at most size-1 bytes of the listing into the caller's buffer and terminates it; a
        // 30-byte listing into a 16-byte buffer gives 15 bytes and a NUL. It always reports
        // success.
        e.unlha = [](void*, const char*, char* output, std::uint32_t size) {
            ++listCalls;
            const qsizetype n = std::min<qsizetype>(listing.size(), qsizetype(size) - 1);
            std::memcpy(output, listing.constData(), size_t(n));
            output[n] = '\0';
            return 0;
        };
        return e;
    }
};

// One library call per archive: the count comes from the listing; only a
// listing without its totals line costs a second call.
TEST_F(ArchiveAccessTest, TheListingAloneGivesTheMemberCount)
{
    const QByteArray members = "a.bmp\r\n  1\r\nb.bmp\r\n  1\r\n";
    struct Case {
        const char* name;
        QByteArray listing;
        int libraryCount;
        int result;
        QStringList items;
        int countCalls;
    };
    // With a totals line the library count is never asked (99 and 0 go unused) and 501 refuses;
    // without one the library count decides, so 1 keeps only a.bmp and 501 refuses.
    const QList<Case> cases = {
        { "totals", members + "-------------- 2 2 100.0% 2 files\r\n", 99, 0, { "a.bmp", "b.bmp" }, 0 },
        { "totals over the limit", members + "-------------- 2 2 100.0% 501 files\r\n", 0, -1, { "old" }, 0 },
        { "no totals: the library counts", members, 1, 0, { "a.bmp" }, 1 },
        { "no totals, too many", members, 501, -1, { "old" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainwindow::Archiver library(ListingLibrary::entries(c.listing, c.libraryCount));
        access.archiver = &library;
        List2->clear();
        List2->addItem(QStringLiteral("old"));
        // Each refusal shows one limit box, which must be scripted before the call.
        if (c.result != 0)
            ui.answer(toolkit::kAnswerOk);
        // A refusal returns -1 and leaves the list holding just "old".
        EXPECT_EQ(mainwindow::ListArchiveMembers(access, QStringLiteral("C:\\A.LZH"), *List2), c.result);
        EXPECT_EQ(List2->items(), c.items);
        EXPECT_EQ(ListingLibrary::listCalls, 1);
        EXPECT_EQ(ListingLibrary::countCalls, c.countCalls);
    }
    // Two refusals over the four cases give exactly two limit boxes.
    EXPECT_EQ(ui.prompts(), QStringList({ kLimit, kLimit }));
}

// Each file written takes over from the last found, so the search order is WINDOWS\SYSTEM, then
// WINDOWS, then WINDOWS\SYSTEM32; a file stored as unlha32.dll is returned by the upper-case name,
// and once WINDIR points to C:\OTHER none is found.
TEST_F(ArchiveAccessTest, TheLibraryIsFoundInTheOrderStartUpSearches)
{
    EXPECT_EQ(mainwindow::findArchiverLibrary(*files, env), QStringLiteral("C:\\WINDOWS\\SYSTEM32\\UNLHA32.DLL"));
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/UNLHA32.DLL"), "x");
    EXPECT_EQ(mainwindow::findArchiverLibrary(*files, env), QStringLiteral("C:\\WINDOWS\\UNLHA32.DLL"));
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM/unlha32.dll"), "x");
    EXPECT_EQ(mainwindow::findArchiverLibrary(*files, env), QStringLiteral("C:\\WINDOWS\\SYSTEM\\UNLHA32.DLL"));
    env.variables.insert(QStringLiteral("WINDIR"), QStringLiteral("C:\\OTHER"));
    EXPECT_EQ(mainwindow::findArchiverLibrary(*files, env), std::nullopt);
}

// A missing file's error names its path; a file that is not a library says it cannot be loaded.
TEST_F(ArchiveAccessTest, AMissingOrBrokenLibraryFailsClearly)
{
    const auto missing = loadArchiver(QStringLiteral("C:\\WINDOWS\\SYSTEM\\UNLHA32.DLL"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("C:\\WINDOWS\\SYSTEM\\UNLHA32.DLL")))
        << missing.error().toStdString();
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/UNLHA32.DLL"), "not a library");
    const auto broken = loadArchiver(QStringLiteral("C:\\WINDOWS\\UNLHA32.DLL"));
    ASSERT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("cannot be loaded"))) << broken.error().toStdString();

    // Without a library, both operations say that they failed.
    access.archiver = nullptr;
    const QString arc = fixture(QStringLiteral("blanks.lzh"));
    // Two answers, one per operation, since with no archiver both show their failure message.
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    EXPECT_EQ(mainwindow::ListArchiveMembers(access, arc, *List2), -1);
    EXPECT_EQ(mainwindow::ExtractArchiveMember(access, arc, QString(), QStringLiteral("paper.bmp")), -1);
    EXPECT_EQ(ui.prompts(), QStringList({ kListFailed, kExtractFailed }));
}

// Names are lower-cased, replace what the list held, and the first listing sets the hourglass then
// the default pointer once each.
TEST_F(ArchiveAccessTest, ListsMembersInLowerCaseWithTheHourglass)
{
    List2->addItem(QStringLiteral("old"));
    ASSERT_EQ(mainwindow::ListArchiveMembers(access, fixture(QStringLiteral("sjis_levels.lzh")), *List2), 0);
    EXPECT_EQ(List2->items(), QStringList({ "表.bmp", "ソ.bmp", "表紙ソ.bmp" }));
    EXPECT_EQ(ui.pointerHistory(), QList<int>({ toolkit::kPointerHourglass, toolkit::kPointerDefault }));

    ASSERT_EQ(mainwindow::ListArchiveMembers(access, fixture(QStringLiteral("skipped_names.lzh")), *List2), 0);
    EXPECT_EQ(List2->items(), QStringList({ "good.bmp", "trail.bmp" }));

    ASSERT_EQ(mainwindow::ListArchiveMembers(access, fixture(QStringLiteral("jlha_folders_h1_lh5.lzh")), *List2), 0);
    EXPECT_EQ(List2->items(), QStringList({ "a.bmp", "b.bmp" }));
    // No answers were scripted, so none of the three listings may show a box.
    EXPECT_TRUE(ui.shown().isEmpty());
}

// 500 is the largest count accepted; 501 shows the limit box and returns -1 before the list is
// touched.
TEST_F(ArchiveAccessTest, FiveHundredMembersAreListedFiveHundredAndOneRefused)
{
    ASSERT_EQ(mainwindow::ListArchiveMembers(access, fixture(QStringLiteral("members500.lzh")), *List2), 0);
    ASSERT_EQ(List2->listCount(), 500);
    EXPECT_EQ(List2->list(0), QStringLiteral("wallpaper_0000_photo.bmp"));
    EXPECT_EQ(List2->list(499), QStringLiteral("wallpaper_0499_photo.bmp"));

    ui.answer(toolkit::kAnswerOk);
    EXPECT_EQ(mainwindow::ListArchiveMembers(access, fixture(QStringLiteral("members501.lzh")), *List2), -1);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt, kLimit);
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("VELLUMAX32 LZH書庫制限"));
    EXPECT_EQ(List2->listCount(), 500) << "the list is left as it was";
}

// A non-archive, a truncated header, an empty file and a path never written all give the same
// listing message, style and title, and leave List2 as it was.
TEST_F(ArchiveAccessTest, AFailedListingShowsItsMessageAndLeavesTheList)
{
    List2->addItem(QStringLiteral("old"));
    for (const QString& name : { QStringLiteral("not_an_archive.lzh"), QStringLiteral("truncated_header.lzh"),
             QStringLiteral("zero_length.lzh"), QStringLiteral("missing.lzh") }) {
        SCOPED_TRACE(name.toStdString());
        ui.answer(toolkit::kAnswerOk);
        const QString arc
            = name == QStringLiteral("missing.lzh") ? QStringLiteral("C:\\ARC\\MISSING.LZH") : fixture(name);
        EXPECT_EQ(mainwindow::ListArchiveMembers(access, arc, *List2), -1);
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().last().prompt, kListFailed);
        EXPECT_EQ(ui.shown().last().style, 48);
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("LZH 表示"));
        EXPECT_EQ(List2->items(), QStringList({ "old" }));
    }
}

TEST_F(ArchiveAccessTest, ExtractsAMemberIntoTheTemporaryDirectory)
{
    const QString arc = fixture(QStringLiteral("blanks.lzh"));
    // Listing first gives the member names exactly as the extraction calls below take them, blanks
    // included.
    ASSERT_EQ(mainwindow::ListArchiveMembers(access, arc, *List2), 0);
    ASSERT_EQ(List2->items(), QStringList({ "my wall paper.bmp", "paper.bmp" }));

    // "" means TMP, else TEMP: here C:\WINDOWS\TEMP, without a trailing backslash given.
    state.ArchiveDialog = QStringLiteral("OFF");
    EXPECT_EQ(mainwindow::ExtractArchiveMember(access, arc, QString(), List2->list(0)), 0);
    EXPECT_EQ(readHost(tempHost(QStringLiteral("my wall paper.bmp"))), QByteArray("blank name"));

    // A directory with a blank, the dialog on, and a switch the library ignores.
    QDir().mkpath(prefix.driveC() + QStringLiteral("/MY TEMP"));
    state.ArchiveDialog = QStringLiteral("ON");
    state.ArchiveOptions = QStringLiteral("-x1");
    // The member goes to the directory given, here one with a blank in its name.
    EXPECT_EQ(mainwindow::ExtractArchiveMember(access, arc, QStringLiteral("C:\\MY TEMP"), List2->list(1)), 0);
    EXPECT_EQ(readHost(prefix.driveC() + QStringLiteral("/MY TEMP/paper.bmp")), QByteArray("plain"));
    // Neither extraction shows a box through the Ui.
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(ArchiveAccessTest, AFailedExtractionShowsItsMessageAndLeavesNoFile)
{
    // The damaged second member by the name the listing gives it, and a name
    // the archive does not hold.
    struct Case {
        QString archive;
        QString member;
    };
    const QList<Case> cases = { { fixture(QStringLiteral("corrupt.lzh")), QString() },
        { fixture(QStringLiteral("blanks.lzh")), QStringLiteral("absent.bmp") } };
    // Each case is a copy so the member name found by listing can be filled in.
    for (Case c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        if (c.member.isEmpty()) {
            ASSERT_EQ(mainwindow::ListArchiveMembers(access, c.archive, *List2), 0);
            ASSERT_GE(List2->listCount(), 1);
            c.member = List2->list(List2->listCount() - 1);
        }
        ui.answer(toolkit::kAnswerOk);
        EXPECT_EQ(mainwindow::ExtractArchiveMember(access, c.archive, QString(), c.member), -1);
        ASSERT_FALSE(ui.shown().isEmpty());
        EXPECT_EQ(ui.shown().last().prompt, kExtractFailed);
        EXPECT_EQ(ui.shown().last().style, 48);
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("LZH 表示"));
        // Hidden files count too, so nothing at all may be left in the temp directory after a
        // failed extraction.
        EXPECT_TRUE(QDir(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP")).isEmpty(QDir::Files | QDir::Hidden))
            << "no partial file is left";
    }
}

// A library that reports itself running makes both operations return -1 at once: no counted
// library call, no box, no pointer change and List2 untouched.
TEST_F(ArchiveAccessTest, WhileTheLibraryIsBusyNothingIsCalledOrShown)
{
    mainwindow::Archiver busy(fakes::BusyArchiver::entries());
    access.archiver = &busy;
    List2->addItem(QStringLiteral("old"));
    EXPECT_EQ(mainwindow::ListArchiveMembers(access, QStringLiteral("C:\\A.LZH"), *List2), -1);
    EXPECT_EQ(
        mainwindow::ExtractArchiveMember(access, QStringLiteral("C:\\A.LZH"), QString(), QStringLiteral("a.bmp")), -1);
    EXPECT_EQ(fakes::BusyArchiver::calls, 0);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_TRUE(ui.pointerHistory().isEmpty());
    EXPECT_EQ(List2->items(), QStringList({ "old" }));
}

// Every archive of the shared corpus: listed when the library can count its
// members, refused with the listing message when it cannot; the first
// member extracts, or says that it failed, leaving no file.
TEST_F(ArchiveAccessTest, CorpusArchivesListAndExtract)
{
    const QString corpus = QStringLiteral(VELLUMAX_CORPUS_DIR);
    // Skipped, not failed, when the corpus is absent.
    if (!QDir(corpus).exists())
        GTEST_SKIP() << "the LZH corpus is not at " << corpus.toStdString();
    QStringList prompts;
    // Collecting prompts replaces scripting, since the corpus decides how many boxes appear.
    access.msgBox = [&prompts](const QString& prompt, int, const QString&) {
        prompts << prompt;
        return toolkit::kAnswerOk;
    };
    const QDir temp(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP"));
    QDirIterator it(corpus,
        { QStringLiteral("*.lzh"), QStringLiteral("*.lha"), QStringLiteral("*.lzs"), QStringLiteral("*.pma") },
        QDir::Files, QDirIterator::Subdirectories);
    int archives = 0;
    while (it.hasNext()) {
        const QString host = it.next();
        SCOPED_TRACE(host.toStdString());
        ++archives;
        prompts.clear();
        const QString arc = putArchive(host);
        // The real library's own count is the oracle the listing is checked against.
        const int count = archiver->UnlhaGetFileCount(arc);
        const int listed = mainwindow::ListArchiveMembers(access, arc, *List2);
        // A count the library cannot give, or above 500, must be refused with exactly one box.
        if (count < 0 || count > 500) {
            EXPECT_EQ(listed, -1);
            EXPECT_EQ(prompts.size(), 1);
            continue;
        }
        ASSERT_EQ(listed, 0);
        EXPECT_EQ(List2->listCount(), count);
        EXPECT_TRUE(prompts.isEmpty());
        if (count == 0)
            continue;
        const QString member = List2->list(0);
        // A damaged member may fail; then only the extraction message appears and no file of that
        // name is left.
        if (mainwindow::ExtractArchiveMember(access, arc, QString(), member) == 0) {
            EXPECT_TRUE(files->exists(QStringLiteral("C:\\WINDOWS\\TEMP\\") + member)) << member.toStdString();
        } else {
            EXPECT_EQ(prompts, QStringList({ kExtractFailed }));
            EXPECT_FALSE(files->exists(QStringLiteral("C:\\WINDOWS\\TEMP\\") + member));
        }
        // Emptying the temp directory stops one archive's extracted file from passing the next
        // archive's exists check.
        for (const QString& name : temp.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(temp.filePath(name));
    }
    // Guards against a corpus directory that exists but holds too few archives to test much.
    EXPECT_GT(archives, 20);
}

} // namespace
