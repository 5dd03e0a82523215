// SPDX-License-Identifier: MIT
// The automatic change's walk through each source, through the real
// program with the fake clock and desktop backend and the real archiver
// library.
#include "platform/registrystrings.h"
#include "programfixture.h"
#include "settings/profilestrings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// An unopenable host file gives empty bytes, so a missing fixture becomes an empty file on the
// drive rather than stopping the setup.
QByteArray readHost(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Selection : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The archiver library is copied from the build into the drive's SYSTEM32.
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"),
            readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL")));
        // The three pictures hold only the "BM" signature. The walks here are checked by path, not
        // by pixels.
        for (const char* name : { "A.BMP", "B.BMP", "C.BMP" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), "BM");
    }
    // Takes the archive from the test data's lzh directory and stores it under C:\ARCS with the
    // given name.
    void putArchive(const QString& name, const char* fixture)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARCS/") + name,
            readHost(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/") + QLatin1String(fixture)));
    }
    void startWith(const QByteArray& lines)
    {
        writeSettings(lines);
        program().start();
        // A fatal assertion inside a helper only returns from the helper. The calling test goes on
        // after a failed start.
        ASSERT_FALSE(program().ended());
    }
    // The pictures the next n changes put on the desktop, as their paths.
    QStringList walk(int n)
    {
        // Each step moves the clock one second and then calls the change directly. It records
        // LastAppliedPath, so the list holds the paths in the order they were applied.
        QStringList shown;
        for (int i = 0; i < n; ++i) {
            clock.advance(1);
            program().context.ChangeWallpaper();
            shown << program().state.LastAppliedPath;
        }
        return shown;
    }
    QString tile() const
    {
        return platform::RegReadString(
            *registry, QStringLiteral("Control Panel\\desktop"), QStringLiteral("TileWallPaper"));
    }
    QStringList leftInTemp() const
    {
        return QDir(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP")).entryList(QDir::Files);
    }
    // One run of "vellumax /C", as vmx_uty starts it: the picture the
    // desktop shows afterwards (an archive picture by its LastLzhWall) and
    // the boxes the run showed, each answered OK.
    struct Run {
        QString shown;
        QStringList boxes;
    };
    Run changeOnce(int boxes)
    {
        // One OK answer is queued per expected box before the run. A run that shows fewer boxes
        // leaves answers queued for the next one.
        for (int i = 0; i < boxes; ++i)
            ui.answer(toolkit::kAnswerOk);
        // Counting the boxes shown so far limits the collected titles to those of this run.
        const qsizetype before = ui.shown().size();
        clock.advance(61);
        env.line = QStringLiteral("/C");
        {
            shell::MainProgram run(*services);
            run.start();
            EXPECT_TRUE(run.ended());
        }
        Run result;
        result.shown = vellumaxKey("LastLzhWall");
        // An empty LastLzhWall means the run left a plain picture, which is named by the WIN.INI
        // Desktop Wallpaper key instead.
        if (result.shown.isEmpty())
            result.shown
                = settings::ReadProfileStringCut(*profile, QStringLiteral("Desktop"), QStringLiteral("Wallpaper"));
        for (qsizetype i = before; i < ui.shown().size(); ++i)
            result.boxes << ui.shown()[i].title;
        return result;
    }
};

TEST_F(Selection, DirectoryModeWalksInOrderAndWraps)
{
    startWith("[READDIR]=C:\\PICS\r\n");
    // Four changes over three pictures give A, B and C, then A again.
    EXPECT_EQ(walk(4),
        (QStringList { u"C:\\PICS\\A.BMP"_qs, u"C:\\PICS\\B.BMP"_qs, u"C:\\PICS\\C.BMP"_qs, u"C:\\PICS\\A.BMP"_qs }));
    EXPECT_EQ(program().form1.File1->fileName(), QStringLiteral("A.BMP")) << "the user sees which picture is up";
}

TEST_F(Selection, ListModeSkipsEntriesWithoutAPathAndTakesEachFlag)
{
    // PAPER02 has a flag but no path and is passed over. The "+" on A gives tile "1" and the "-"
    // on C gives "0". The later walk of two again goes from C past PAPER02 to A, then C.
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\A.BMP\r\n[PAPER02]=+\r\n[PAPER03]=-C:\\PICS\\C.BMP\r\n");
    program().context.ChangeWallpaper();
    EXPECT_EQ(program().state.LastAppliedPath, QStringLiteral("C:\\PICS\\A.BMP"));
    EXPECT_EQ(tile(), QStringLiteral("1"));
    program().context.ChangeWallpaper();
    EXPECT_EQ(program().state.LastAppliedPath, QStringLiteral("C:\\PICS\\C.BMP"));
    EXPECT_EQ(tile(), QStringLiteral("0"));
    EXPECT_EQ(walk(2), (QStringList { u"C:\\PICS\\A.BMP"_qs, u"C:\\PICS\\C.BMP"_qs }));
}

TEST_F(Selection, AListWithoutAnyPathEndsWithoutAChange)
{
    // Both rows lack a path, so no entry can be applied.
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+\r\n[PAPER02]=-\r\n");
    const QString before = program().state.LastAppliedPath;
    program().context.ChangeWallpaper();
    EXPECT_EQ(program().state.LastAppliedPath, before);
    // The flag is back to "OFF" after a change that found nothing.
    EXPECT_EQ(program().state.ChangeInProgress, QStringLiteral("OFF"));
}

TEST_F(Selection, OneArchiveEntryWalksItsMembersAndWraps)
{
    putArchive(QStringLiteral("TWO.LZH"), "blanks.lzh");
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\ARCS\\TWO.LZH\r\n");
    const QString temp = QStringLiteral("C:\\WINDOWS\\TEMP\\");
    // blanks.lzh holds two members, the first with blanks in its name. Each is extracted into
    // C:\WINDOWS\TEMP, and the third change comes back to the first.
    EXPECT_EQ(walk(3),
        (QStringList { temp + u"my wall paper.bmp"_qs, temp + u"paper.bmp"_qs, temp + u"my wall paper.bmp"_qs }));
    // The extracted files are gone after the walk. A failure lists whatever remains.
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(Selection, AnArchiveThenABitmap)
{
    putArchive(QStringLiteral("TWO.LZH"), "blanks.lzh");
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\ARCS\\TWO.LZH\r\n[PAPER02]=-C:\\PICS\\B.BMP\r\n");
    // Row 0 is the archive and List2 at -1 chooses no member. The walk therefore takes both
    // members, moves on to B.BMP, then wraps to the archive's first member.
    program().form1.List1->setListIndex(0);
    program().form1.List2->setListIndex(-1);
    const QString temp = QStringLiteral("C:\\WINDOWS\\TEMP\\");
    EXPECT_EQ(walk(4),
        (QStringList { temp + u"my wall paper.bmp"_qs, temp + u"paper.bmp"_qs, u"C:\\PICS\\B.BMP"_qs,
            temp + u"my wall paper.bmp"_qs }));
}

TEST_F(Selection, TheOnlyArchiveAmongEmptyRowsWalksRoundAndThePanesShowEachPick)
{
    putArchive(QStringLiteral("TWO.LZH"), "blanks.lzh");
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\ARCS\\TWO.LZH\r\n[PAPER02]=+\r\n");
    mainwindow::Form1& form1 = program().form1;
    // The empty second row sends every change back to the archive's row 0. After each change List2
    // and Text3 must name the member just applied.
    for (const QString& member : { u"my wall paper.bmp"_qs, u"paper.bmp"_qs, u"my wall paper.bmp"_qs }) {
        clock.advance(1);
        program().context.ChangeWallpaper();
        EXPECT_EQ(program().state.LastAppliedPath, QStringLiteral("C:\\WINDOWS\\TEMP\\") + member);
        EXPECT_EQ(form1.List1->listIndex(), 0);
        EXPECT_TRUE(form1.List2->visible());
        EXPECT_EQ(form1.List2->text(), member);
        EXPECT_EQ(form1.Text3->text(), member);
    }
}

TEST_F(Selection, AMissingArchiveRowIsNamedOncePerChange)
{
    ui.answer(toolkit::kAnswerOk); // start-up looks for the picture shown in the archive
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\ARCS\\GONE.LZH\r\n[PAPER02]=-C:\\PICS\\B.BMP\r\n");
    // Row 1 is B.BMP, so the next change goes on to row 0, the missing GONE.LZH.
    program().form1.List1->setListIndex(1);
    const qsizetype before = ui.shown().size();
    ui.answer(toolkit::kAnswerOk);
    program().context.ChangeWallpaper();
    // The second queued OK answers the single box this change shows.
    ASSERT_EQ(ui.shown().size(), before + 1);
    EXPECT_EQ(ui.shown().constLast().title, QStringLiteral("LZH 解凍"));
    EXPECT_EQ(program().form1.List1->listIndex(), 0) << "the row stays selected for the user to mend";
    // The following change moves past the missing archive to B.BMP.
    program().context.ChangeWallpaper();
    EXPECT_EQ(program().state.LastAppliedPath, QStringLiteral("C:\\PICS\\B.BMP"));
}

TEST_F(Selection, ArchiveDirectoryModeTakesTheNextArchiveWhenTheMembersAreUsedUp)
{
    putArchive(QStringLiteral("ONE.LZH"), "blanks.lzh");
    putArchive(QStringLiteral("TWO.LZH"), "corrupt.lzh");
    // The directory holds ONE.LZH and then TWO.LZH. Option1[2] is the radio button that LZHMODE=ON
    // selects.
    startWith("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n");
    ASSERT_TRUE(program().form1.Option1[2]->value());
    const QString temp = QStringLiteral("C:\\WINDOWS\\TEMP\\");
    // corrupt.lzh's second member fails its check: the change says so and
    // the walk goes on from there.
    ui.answer(toolkit::kAnswerOk);
    // Trace: ONE's two members come first, then TWO's first.bmp. Next is TWO's damaged second
    // member: its box takes the queued OK and first.bmp stays on the desktop. The walk then wraps
    // to ONE's first member.
    EXPECT_EQ(walk(5),
        (QStringList { temp + u"my wall paper.bmp"_qs, temp + u"paper.bmp"_qs, temp + u"first.bmp"_qs,
            temp + u"first.bmp"_qs, temp + u"my wall paper.bmp"_qs }));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(Selection, ARandomPickOfThePictureShownChangesNothingAndLeavesNoFile)
{
    putArchive(QStringLiteral("ONE.LZH"), "blanks.lzh");
    // Check2 follows RNDMODE=ON.
    startWith("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n[RNDMODE]=ON\r\n");
    ASSERT_EQ(program().form1.Check2->value(), 1);
    QSet<QString> seen;
    // Twelve random picks, seven seconds apart, over one two-member archive. A pick equal to the
    // picture already shown must leave StartTime as it was. No extracted file may remain after any
    // pick.
    for (int i = 0; i < 12; ++i) {
        const int before = program().state.StartTime;
        const QString shown = program().state.LastAppliedPath;
        clock.advance(7);
        program().context.ChangeWallpaper();
        if (program().state.LastAppliedPath == shown)
            EXPECT_EQ(program().state.StartTime, before) << "no restart after a pick of the same picture";
        seen << program().state.LastAppliedPath;
        EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
    }
    EXPECT_EQ(seen.size(), 2) << "both members come up";
}

TEST_F(Selection, AMissingPictureIsNamedAndACallFromInsideTheBoxChangesNothing)
{
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\GONE.BMP\r\n[PAPER02]=-C:\\PICS\\B.BMP\r\n");
    program().form1.List1->setListIndex(1);
    const QString before = program().state.LastAppliedPath;
    // The callback runs while the box is open and calls the change again. Only one box is shown,
    // and LastAppliedPath is unchanged, so that nested call applies nothing and shows nothing.
    ui.answer(toolkit::kAnswerOk, [this] { program().context.ChangeWallpaper(); });
    program().context.ChangeWallpaper();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(
        ui.shown()[0].prompt, QStringLiteral("C:\\PICS\\GONE.BMP がありません！\r\n設定ファイルを確認して下さい。"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("壁紙変更"));
    EXPECT_EQ(program().state.LastAppliedPath, before);
    program().context.ChangeWallpaper();
    EXPECT_EQ(program().state.LastAppliedPath, QStringLiteral("C:\\PICS\\B.BMP"))
        << "the next call takes the next entry";
}

// Each change-once run starts from what the desktop shows; a pick that
// failed (a missing file, a text, a damaged member, an archive that lists
// nothing) must not be picked again by every later run. Each step is one
// run: the picture shown afterwards and the titles of the boxes it showed.
struct OnceStep {
    // This is the picture expected after the run. The number of box titles also sets how many OK
    // answers changeOnce queues for that run.
    QString shown;
    QStringList boxes;
};

TEST_F(Selection, ChangeOnceRunsOfTheListWalkPastWhatFailed)
{
    putArchive(QStringLiteral("BAD.LZH"), "corrupt.lzh");
    prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/NOTE.TXT"), "text");
    writeSettings("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\A.BMP\r\n[PAPER02]=-C:\\PICS\\GONE.BMP\r\n"
                  "[PAPER03]=-C:\\PICS\\NOTE.TXT\r\n[PAPER04]=-C:\\ARCS\\BAD.LZH\r\n[PAPER05]=-C:\\PICS\\B.BMP\r\n");
    const QString temp = QStringLiteral("C:\\WINDOWS\\TEMP\\");
    // Every run starts from what the desktop shows. A failed pick therefore leaves that picture in
    // place, and the next run must begin past the failed row. Row 3 is a text file and shows no
    // box. BAD.LZH gives first.bmp, then a box for its damaged second member. B.BMP follows, and
    // the seventh run wraps to A.
    const QList<OnceStep> steps {
        { u"C:\\PICS\\A.BMP"_qs, {} },
        { u"C:\\PICS\\A.BMP"_qs, { u"壁紙変更"_qs } }, // GONE.BMP is named
        { u"C:\\PICS\\A.BMP"_qs, {} }, // NOTE.TXT is passed over
        { temp + u"first.bmp"_qs, {} },
        { temp + u"first.bmp"_qs, { u"LZH 表示"_qs } }, // second.bmp is damaged
        { u"C:\\PICS\\B.BMP"_qs, {} },
        { u"C:\\PICS\\A.BMP"_qs, {} },
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Run run = changeOnce(static_cast<int>(steps[i].boxes.size()));
        EXPECT_EQ(run.shown, steps[i].shown) << "run " << i + 1;
        EXPECT_EQ(run.boxes, steps[i].boxes) << "run " << i + 1;
    }
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(Selection, ChangeOnceRunsOfTheArchivesWalkPastWhatFailed)
{
    putArchive(QStringLiteral("BAD.LZH"), "corrupt.lzh");
    putArchive(QStringLiteral("MIXED.LZH"), "mixed.lzh");
    putArchive(QStringLiteral("ONE.LZH"), "blanks.lzh");
    putArchive(QStringLiteral("TEXT.LZH"), "not_an_archive.lzh");
    writeSettings("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n");
    const QString temp = QStringLiteral("C:\\WINDOWS\\TEMP\\");
    const QString listing = QStringLiteral("LZH 表示");
    // TEXT.LZH is listed, and reported, once by every start. A start finds
    // "my wall paper.bmp" on the desktop by its member "paper.bmp" too (the
    // last match wins), so the walk goes on from there.
    const QList<OnceStep> steps {
        { temp + u"first.bmp"_qs, { listing } },
        { temp + u"first.bmp"_qs, { listing, listing } }, // second.bmp is damaged
        { temp + u"first.bmp"_qs, { listing } }, // readme.txt is passed over
        { temp + u"sea.bmp"_qs, { listing } }, { temp + u"my wall paper.bmp"_qs, { listing } },
        { temp + u"my wall paper.bmp"_qs, { listing, listing } }, // the walk reaches TEXT.LZH
        { temp + u"first.bmp"_qs, { listing } }, // past it, without listing it again
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Run run = changeOnce(static_cast<int>(steps[i].boxes.size()));
        EXPECT_EQ(run.shown, steps[i].shown) << "run " << i + 1;
        EXPECT_EQ(run.boxes, steps[i].boxes) << "run " << i + 1;
    }
    // readme.txt is never left recorded as the archive picture shown.
    EXPECT_EQ(vellumaxKey("LastLzhWall").endsWith(u"readme.txt"_qs), false);
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(Selection, AMemberThatIsNotAPictureNeverBecomesTheWallpaper)
{
    putArchive(QStringLiteral("MIXED.LZH"), "mixed.lzh");
    putArchive(QStringLiteral("ONE.LZH"), "blanks.lzh");
    // Both random off and random on go through sixteen changes, each on a new MainProgram started
    // with no command-line switch.
    for (const char* random : { "OFF", "ON" }) {
        writeSettings(QByteArray("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n[RNDMODE]=") + random + "\r\n");
        env.line.clear();
        shell::MainProgram running(*services);
        running.start();
        QSet<QString> seen;
        for (int i = 0; i < 16; ++i) {
            clock.advance(7);
            running.context.ChangeWallpaper();
            seen << vellumaxKey("LastLzhWall");
            EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
        }
        // The text member is never applied, while MIXED's picture member is reached in both modes.
        EXPECT_FALSE(seen.contains(u"C:\\WINDOWS\\TEMP\\readme.txt"_qs)) << random;
        EXPECT_TRUE(seen.contains(u"C:\\WINDOWS\\TEMP\\sea.bmp"_qs)) << random;
    }
}

TEST_F(Selection, ATileChoiceWaitingInTheArchiveModeIsDroppedBySwitchingToTheList)
{
    putArchive(QStringLiteral("ONE.LZH"), "blanks.lzh");
    startWith("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n[PAPER01]=-C:\\PICS\\A.BMP\r\n[PAPER02]=+C:\\PICS\\B.BMP\r\n");
    mainwindow::Form1& form1 = program().form1;
    // The archive mode starts with the tile box clear. Ticking it only stores PendingTile "1",
    // after the box is answered.
    ASSERT_EQ(form1.Check1->value(), 0);
    ui.answer(toolkit::kAnswerOk); // "この設定は次回壁紙変更時より有効です。"
    form1.Check1->setValue(1);
    ASSERT_EQ(program().state.PendingTile, QStringLiteral("1"));
    // Option1[1] switches to the list. Pressing the button with row 0, the "-" entry A.BMP,
    // applies that entry's flag, so the waiting "1" is not used.
    form1.Option1[1]->setValue(true);
    (void)form1.List1->setListIndex(0);
    form1.Command1->setEnabled(true);
    form1.Command1->press();
    EXPECT_EQ(program().state.LastAppliedPath, QStringLiteral("C:\\PICS\\A.BMP"));
    EXPECT_EQ(tile(), QStringLiteral("0")) << "the entry's own flag places it";
}

TEST_F(Selection, TheRandomSwitchIsSavedWithTheSettings)
{
    startWith("[READDIR]=C:\\PICS\r\n");
    // Ticking Check2 marks the settings as changed, so the random switch is stored with them.
    program().form1.Check2->setValue(1);
    EXPECT_EQ(program().state.RandomMode, QStringLiteral("ON"));
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("ON"));
}

} // namespace
