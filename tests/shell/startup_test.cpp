// SPDX-License-Identifier: MIT
// Start-up of the main program: run modes, the first start, the existing
// settings, a second instance, the font guard, an unreadable settings file.
#include "mainwindow/archiver.h"
#include "platform/picturenames.h"
#include "platform/registrystrings.h"
#include "programfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

// These two prompts are shown on a first start, in this order.
const QString kThanks = QStringLiteral("インストールご苦労様でした。");
const QString kFontAdvice = QStringLiteral(
    "表示文字がおかしい場合は、オプションの表示フォント\r\n設定をクリックしてフォントの設定を行って下さい。");

// A settings file as a later start finds it, with five keys. Any extra bytes are appended after
// them.
QByteArray normalSettings(const QByteArray& extra = {})
{
    return QByteArray("[FONTSET]=09\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\r\n"
                      "[TIMEGAP]=5\r\n[FILEMOD]=ON\r\n[LZHMODE]=OFF\r\n[READDIR]=C:\\WINDOWS\r\n")
        + extra;
}

class StartupTest : public ProgramFixture
{
protected:
    // Reads TileWallPaper from the desktop key of the registry.
    QString tileValue() const
    {
        return platform::RegReadString(
            *registry, QStringLiteral("Control Panel\\desktop"), QStringLiteral("TileWallPaper"));
    }
};

TEST_F(StartupTest, FirstStartShowsTwoMessagesAndWritesTheFile)
{
    // Two OK answers are queued for the two first-start boxes. A pendingAnswers of 0 at the end
    // shows that both were used.
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    program().start();
    EXPECT_EQ(ui.prompts(), (QStringList { kThanks, kFontAdvice }));
    EXPECT_FALSE(program().ended());
    // Splitting on LF leaves one empty piece after the last line ending, which is why the count is
    // one more than the number of lines.
    const QList<QByteArray> lines = settingsBytes().split('\n');
    EXPECT_EQ(lines.size(), 38); // 37 lines, each ended by CR LF
    EXPECT_TRUE(settingsBytes().startsWith(QStringLiteral("[FONTSET]=09ＭＳ Ｐゴシック\r\n").toUtf8()));
    EXPECT_TRUE(settingsBytes().contains("[READDIR]=C:\\WINDOWS\r\n"));
    EXPECT_TRUE(settingsBytes().contains("[WAVEDIT]=SNDREC32.EXE\r\n"));
    // A first start writes TitleDisp ON, Start_Err OK and ArcWindow ON to the profile.
    EXPECT_EQ(vellumaxKey("TitleDisp"), QStringLiteral("ON"));
    EXPECT_EQ(vellumaxKey("Start_Err"), QStringLiteral("OK"));
    EXPECT_EQ(vellumaxKey("ArcWindow"), QStringLiteral("ON"));
    EXPECT_EQ(program().state.StartupState, QStringLiteral("OK"));
    EXPECT_EQ(program().form1.caption(), QStringLiteral("Vellumator 32"));
    EXPECT_TRUE(program().form1.Option1[0]->value());
    // The desktop's TileWallPaper is "0": the tile box stays unchecked.
    EXPECT_EQ(program().form1.Check1->value(), 0);
    EXPECT_FALSE(program().form1.Option1[2]->enabled()) << "no archiver library in the Windows directories";
    EXPECT_EQ(ui.pendingAnswers(), 0);
}

TEST_F(StartupTest, FirstStartWithoutTileValueChecksTheTileBoxALaterStartDoesNot)
{
    // Opens the desktop key under HKEY_CURRENT_USER, deletes TileWallPaper and closes the key. A
    // failed ASSERT inside the lambda leaves only the lambda.
    const auto removeTileValue = [this] {
        platform::HKEY key = 0;
        ASSERT_EQ(
            registry->RegOpenKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key), 0);
        EXPECT_EQ(registry->RegDeleteValueA(key, QStringLiteral("TileWallPaper")), 0);
        registry->RegCloseKey(key);
    };
    removeTileValue();
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    program().start();
    // Without the value, a first start checks the tile box.
    EXPECT_EQ(program().form1.Check1->value(), 1);
    // The tile box's handling runs as for a click: the desktop, whose tile
    // value read as 0, is redrawn tiled at once.
    ASSERT_EQ(backend.shown.size(), 1);
    EXPECT_EQ(backend.shown.last().screen.pixel(0, 0), qRgb(0, 128, 128)) << "still without a wallpaper";
    EXPECT_EQ(tileValue(), QStringLiteral("1"));
    EXPECT_EQ(program().state.AppliedTileValue, 1);
    EXPECT_EQ(program().state.CurrentTile, QStringLiteral("1"));
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("OFF")) << "saved at the end of the start-up";

    // A second start over the same services, with the value removed again and the settings file
    // now written, leaves the box unchecked and draws nothing more.
    removeTileValue();
    shell::MainProgram second(*services);
    second.start();
    EXPECT_EQ(second.form1.Check1->value(), 0);
    EXPECT_EQ(backend.shown.size(), 1) << "the box stays as it was: nothing to redraw";
}

TEST_F(StartupTest, ALaterStartSetsTheTileBoxFromTheDesktopWithoutRedrawing)
{
    writeSettings(normalSettings());
    ASSERT_TRUE(platform::RegWriteString(
        *registry, QStringLiteral("Control Panel\\desktop"), QStringLiteral("TileWallPaper"), QStringLiteral("1")));
    // Both a plain start and change-once mode "/C" take the tile box from TileWallPaper "1",
    // without marking the settings changed.
    for (const char* commandLine : { "", "/C" }) {
        env.line = QString::fromLatin1(commandLine);
        shell::MainProgram started(*services);
        started.start();
        EXPECT_EQ(started.form1.Check1->value(), 1) << commandLine;
        EXPECT_EQ(started.state.TileChecked, QStringLiteral("ON")) << commandLine;
        EXPECT_EQ(started.state.CurrentTile, QStringLiteral("1")) << commandLine;
        EXPECT_EQ(started.state.AppliedTileValue, 1) << commandLine;
        EXPECT_EQ(started.state.SettingsChanged, QStringLiteral("OFF")) << commandLine;
    }
    // Neither start redrew the desktop or showed a box.
    EXPECT_TRUE(backend.shown.isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());
}

// One command-line case: a name for the test, the command line, the expected CommandMode, and
// whether start ends the program.
struct ModeCase {
    const char* name;
    const char* commandLine;
    const char* mode;
    bool ends;
};
VMX_PRINTS_AS_NAME(ModeCase)

class RunMode : public ProgramFixture, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(RunMode, FromTheCommandLine)
{
    // Every case uses a normal settings file and expects no box to be shown.
    writeSettings(normalSettings());
    env.line = QString::fromUtf8(GetParam().commandLine);
    program().start();
    EXPECT_EQ(program().state.CommandMode, QString::fromUtf8(GetParam().mode));
    EXPECT_EQ(program().ended(), GetParam().ends);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A C in either case, after / or -, gives mode C and ends the run, and with both s and c present C
// wins. An S alone, even inside a word, gives S and keeps running. Any other text becomes the mode
// upper-cased. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Table, RunMode,
    ::testing::Values(ModeCase { "Empty", "", "", false }, ModeCase { "ChangeOnce", "/C", "C", true },
        ModeCase { "LowerDashC", "-c", "C", true }, ModeCase { "BothChangeWins", "/s /c", "C", true },
        ModeCase { "SilentKeepsCounting", "/S", "S", false }, ModeCase { "ExactlyS", "S", "S", false },
        ModeCase { "SwitchInsideAWord", "x/sy", "S", false }, ModeCase { "OtherText", "hello", "HELLO", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, SilentRunWithoutIntervalEndsQuietly)
{
    // Silent mode with an interval of 0 ends the program and leaves the mouse pointer at the
    // default.
    writeSettings(normalSettings().replace("[TIMEGAP]=5", "[TIMEGAP]=0"));
    env.line = QStringLiteral("/s");
    program().start();
    EXPECT_TRUE(program().ended());
    EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);
}

TEST_F(StartupTest, ChangeOnceRewritesAHandEditedFileWithoutAQuestion)
{
    // A hand-edited file with a negative interval, ST_CHNG OFF, an unknown key and only PAPER02.
    // Change-once rewrites it with TIMEGAP 0, ST_CHNG ON and PAPER01 inserted before PAPER02,
    // drops JUNK, and leaves 39 lines.
    writeSettings("[TIMEGAP]=-1\r\n[ST_CHNG]=OFF\r\n[JUNK]=x\r\n[PAPER02]=-C:\\A.BMP\r\n");
    env.line = QStringLiteral("/C");
    otherInstance = true; // a change-once run never looks for another instance
    program().start();
    EXPECT_TRUE(program().ended());
    EXPECT_TRUE(ui.shown().isEmpty());
    // No window was raised, which matches a run that skips the instance check.
    EXPECT_TRUE(windows.raised.isEmpty());
    const QByteArray bytes = settingsBytes();
    EXPECT_TRUE(bytes.contains("[TIMEGAP]=0\r\n"));
    EXPECT_TRUE(bytes.contains("[ST_CHNG]=ON\r\n"));
    EXPECT_TRUE(bytes.contains("[PAPER01]=+\r\n[PAPER02]=-C:\\A.BMP\r\n"));
    EXPECT_FALSE(bytes.contains("JUNK"));
    EXPECT_EQ(bytes.count('\n'), 39);
}

TEST_F(StartupTest, SecondInstance)
{
    writeSettings(normalSettings());
    otherInstance = true;
    // The first instance behind another window comes to the front.
    windows.windows = { { 11, mainwindow::kWindowClass, QStringLiteral("Vellumator 32") } };
    // The foreground window 99 is not the found window 11, so window 11 is raised without a
    // question.
    windows.foreground = 99;
    program().start();
    EXPECT_TRUE(program().ended());
    EXPECT_EQ(windows.raised, (QList<platform::Hwnd> { 11 }));

    // Minimised (and maybe hidden): restored, brought forward.
    windows.windows = { { 12, mainwindow::kWindowClass, QStringLiteral("VELMAX32") } };
    shell::MainProgram minimised(*services);
    minimised.start();
    EXPECT_TRUE(minimised.ended());
    // The last show call on window 12 uses SW_SHOWNORMAL.
    EXPECT_EQ(windows.shown.last(), (QPair<platform::Hwnd, int>(12, platform::SW_SHOWNORMAL)));

    // In front already: asked, and No ends this one.
    windows.windows = { { 13, mainwindow::kWindowClass, QStringLiteral("Vellumator 32") } };
    windows.foreground = 13;
    ui.answer(toolkit::kAnswerNo);
    shell::MainProgram asked(*services);
    asked.start();
    EXPECT_TRUE(asked.ended());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().style, 36);
    EXPECT_EQ(ui.shown().first().title, QStringLiteral("Vellumator"));
    EXPECT_EQ(ui.shown().first().prompt,
        QStringLiteral("既に、VELLUMAX.EXE が起動されています！\r\nそれでも強行に起動しますか？"));
}

TEST_F(StartupTest, SplashSwitchAndArchiveKeys)
{
    // With Start_Err ERR before the start, TitleDisp becomes OFF and Start_Err is reset to OK.
    // ArcWindow OFF leaves ARCDISP unchecked. ArcOption comes back with its surrounding spaces
    // trimmed.
    writeSettings(normalSettings());
    ASSERT_TRUE(
        profile->WriteProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("Start_Err"), QStringLiteral("ERR"))
            .ok());
    ASSERT_TRUE(
        profile->WriteProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("ArcWindow"), QStringLiteral("OFF"))
            .ok());
    ASSERT_TRUE(
        profile->WriteProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("ArcOption"), QStringLiteral("  -x1  "))
            .ok());
    program().start();
    EXPECT_EQ(vellumaxKey("TitleDisp"), QStringLiteral("OFF"));
    EXPECT_EQ(vellumaxKey("Start_Err"), QStringLiteral("OK"));
    EXPECT_EQ(vellumaxKey("ArcWindow"), QStringLiteral("OFF"));
    EXPECT_EQ(vellumaxKey("ArcOption"), QStringLiteral("-x1"));
    EXPECT_FALSE(program().form1.ARCDISP->checked());
}

// No key takes every format; "OFF" only bitmaps, in the listing too. A
// start does not write the key.
TEST_F(StartupTest, WithoutTheFormatsKeyEveryFormatIsTaken)
{
    writeSettings(normalSettings());
    program().start();
    EXPECT_EQ(program().state.AllFormats, QStringLiteral("ON"));
    EXPECT_TRUE(program().form1.ALLFMT->checked());
    EXPECT_EQ(program().form1.File1->pattern(), platform::picturePattern(true));
    EXPECT_EQ(program().form1.Label4->caption(), QStringLiteral("ファイル (BMP･JPG･PNG他)"));
    EXPECT_EQ(vellumaxKey("AllFormats"), QString());
}

TEST_F(StartupTest, TheFormatsKeyOffTakesBitmapsOnly)
{
    writeSettings(normalSettings());
    ASSERT_TRUE(
        profile->WriteProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("AllFormats"), QStringLiteral("OFF"))
            .ok());
    program().start();
    EXPECT_EQ(program().state.AllFormats, QStringLiteral("OFF"));
    EXPECT_FALSE(program().form1.ALLFMT->checked());
    EXPECT_EQ(program().form1.File1->pattern(), QStringLiteral("*.BMP;*.RLE"));
    EXPECT_EQ(program().form1.Label4->caption(), QStringLiteral("ファイル (BMP･RLE)"));
}

TEST_F(StartupTest, TempDirAndTheArchiverLibrary)
{
    writeSettings(normalSettings());
    // With TMP set to C:\TEMP, TempDir gets a trailing backslash. Any file named UNLHA32.DLL in
    // SYSTEM32, even one holding "x", enables Option1[2].
    env.variables.insert(QStringLiteral("TMP"), QStringLiteral("C:\\TEMP"));
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"), "x");
    program().start();
    EXPECT_EQ(program().state.TempDir, QStringLiteral("C:\\TEMP\\"));
    EXPECT_TRUE(program().form1.Option1[2]->enabled());

    // With neither TMP nor TEMP set, TempDir falls back to C:\VELLUMAX\.
    env.variables.remove(QStringLiteral("TMP"));
    env.variables.remove(QStringLiteral("TEMP"));
    shell::MainProgram second(*services);
    second.start();
    EXPECT_EQ(second.state.TempDir, QStringLiteral("C:\\VELLUMAX\\"));
}

TEST_F(StartupTest, TheLibraryBesideTheProgramIsCopiedIntoSystem32)
{
    writeSettings(normalSettings());
    // The copy in SYSTEM32 becomes archiverLibrary and enables Option1[2]. Loading it fails
    // because "beside" is not a library, which leaves archiver() null and sets an error text.
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/UNLHA32.DLL"), "beside");
    program().start();
    EXPECT_EQ(files->readBytes(QStringLiteral("C:\\WINDOWS\\SYSTEM32\\UNLHA32.DLL")).valueOr({}), QByteArray("beside"));
    EXPECT_EQ(program().context.archiverLibrary, QStringLiteral("C:\\WINDOWS\\SYSTEM32\\UNLHA32.DLL"));
    EXPECT_TRUE(program().form1.Option1[2]->enabled());
    EXPECT_EQ(program().context.archiver(), nullptr) << "not a library";
    EXPECT_FALSE(program().context.archiverError().isEmpty());

    // A copy already there is kept.
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/UNLHA32.DLL"), "newer");
    shell::MainProgram second(*services);
    second.start();
    // The SYSTEM32 copy still holds "beside", although the source now holds "newer".
    EXPECT_EQ(files->readBytes(QStringLiteral("C:\\WINDOWS\\SYSTEM32\\UNLHA32.DLL")).valueOr({}), QByteArray("beside"));
}

TEST_F(StartupTest, OurScreenSaverIsCopiedIntoTheWindowsDirectoryStillExecutable)
{
    writeSettings(normalSettings());
    const QString beside = prefix.driveC() + QStringLiteral("/VELLUMAX/BLANK.SCR");
    const QString copied = prefix.driveC() + QStringLiteral("/WINDOWS/BLANK.SCR");
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/BLANK.SCR"), "#!/bin/sh\n");
    // The source gets owner read, write and execute, so isExecutable on the copy shows that the
    // permission came along.
    ASSERT_TRUE(QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    program().start();
    EXPECT_EQ(files->readBytes(QStringLiteral("C:\\WINDOWS\\BLANK.SCR")).valueOr({}), QByteArray("#!/bin/sh\n"));
    EXPECT_TRUE(QFileInfo(copied).isExecutable());

    // The user's own file of that name stays.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/BLANK.SCR"), "mine");
    shell::MainProgram second(*services);
    second.start();
    EXPECT_EQ(files->readBytes(QStringLiteral("C:\\WINDOWS\\BLANK.SCR")).valueOr({}), QByteArray("mine"));
}

TEST_F(StartupTest, TheBuiltLibraryLoads)
{
    writeSettings(normalSettings());
    // The real UNLHA32.DLL from the build output is placed beside the program. The archiver then
    // loads and UnlhaGetRunning returns 0.
    QFile built(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << "UNLHA32.DLL is not built";
    prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/UNLHA32.DLL"), built.readAll());
    program().start();
    ASSERT_NE(program().context.archiver(), nullptr) << program().context.archiverError().toStdString();
    EXPECT_EQ(program().context.archiver()->UnlhaGetRunning(), 0);
}

TEST_F(StartupTest, MissingReadDirStartsInTheWindowsDirectory)
{
    // A READDIR naming a missing directory falls back to C:\WINDOWS, and Text1 shows the same path
    // as Dir1.
    writeSettings(normalSettings().replace("C:\\WINDOWS", "C:\\GONE"));
    program().start();
    EXPECT_EQ(program().state.ReadDir, QStringLiteral("C:\\WINDOWS"));
    EXPECT_EQ(program().form1.Text1->text(), program().form1.Dir1->path());
}

TEST_F(StartupTest, MissingFontFallsBackToSystemAndIsSaved)
{
    // Replacing the size prefix puts text before the stored name, so no installed family matches
    // it. Start reports this, falls back to System, shows the font advice and writes FONTSET as
    // 10System.
    writeSettings(normalSettings().replace("[FONTSET]=09", "[FONTSET]=10No Such Font Here "));
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    program().start();
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[0].prompt,
        QStringLiteral("ﾌｫﾝﾄ No Such Font Here ＭＳ ゴシック が見つかりません！\r\nSystem ﾌｫﾝﾄ に設定します。"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("フォント設定"));
    EXPECT_EQ(ui.shown()[1].prompt, kFontAdvice);
    EXPECT_TRUE(settingsBytes().startsWith("[FONTSET]=10System\r\n"));
    EXPECT_EQ(program().state.StartupState, QStringLiteral("OK"));
}

TEST_F(StartupTest, UnreadableSettingsFileIsReportedAndKept)
{
    QDir().mkpath(settingsHostPath()); // a directory where the file belongs
    // In change-once mode, start shows one box naming VELLUMAX.INI, ends the program and leaves
    // the directory in place.
    env.line = QStringLiteral("/C");
    ui.answer(toolkit::kAnswerOk);
    program().start();
    EXPECT_TRUE(program().ended());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown()[0].prompt.contains(QStringLiteral("VELLUMAX.INI"))) << ui.shown()[0].prompt.toStdString();
    EXPECT_TRUE(QFileInfo(settingsHostPath()).isDir());
}

} // namespace
