// SPDX-License-Identifier: MIT
// Start-up: the settings file's reading rules, the file every start
// writes, the main program's search and a second instance.
#include "utility/utilitysettings.h"
#include "utilityfixture.h"

#include <functional>

namespace
{

using utility::kOff;
using utility::kOn;

class Startup : public UtilityFixture
{
};

// No VMX_UTY.INI exists here, since the fixture writes only the main program file, so every value
// comes from the defaults, and the start must then write all of them back.
TEST_F(Startup, AFirstStartComesUpStoppedAndWritesEveryKeyInOrder)
{
    // started() builds the program on first use and runs its start(). Every expectation below
    // reads state left by that single call.
    started();
    EXPECT_FALSE(program().ended());
    EXPECT_EQ(form1().Label1->caption(), QStringLiteral("タイムカウントダウン停止中！"));
    EXPECT_TRUE(form1().Option4->value());
    EXPECT_FALSE(form1().Timer1->enabled());
    EXPECT_EQ(form1().Text1->text(), QStringLiteral("1"));
    EXPECT_TRUE(form1().Option1->value());
    EXPECT_TRUE(tray.hasIcon(1));
    EXPECT_EQ(tray.icons.value(1), QStringLiteral("VMX_UTY 32"));
    EXPECT_FALSE(form1().popup->visible());
    EXPECT_EQ(state().LoadPhase, utility::Phase::Running);
    EXPECT_EQ(state().SettingsChanged, kOff);
    EXPECT_EQ(form1().Text1->height(), 285);
    EXPECT_EQ(form1().Label1->fontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_TRUE(ui.shown().isEmpty());
    // The expected file uses CRLF line ends and a fixed key order. Keys with no value are still
    // written, with nothing after the equals sign. Fnt_Set is written with a two-digit size (09)
    // before the font name.
    EXPECT_EQ(settingsFile(),
        QStringLiteral("[Preference]\r\nFnt_Set=09ＭＳ ゴシック\r\nVMX_Dir=C:\\VELLUMAX\\\r\nStartCH=OFF\r\n"
                       "CountOn=OFF\r\nMax_Chg=OFF\r\nTgapMod=Min\r\nTimeGap=1\r\nIcon_ST=OFF\r\nHideIco=OFF\r\n"
                       "IcoTime=OFF\r\nMainWin=ON\r\nWin95IC=\r\nStpWin1=\r\nStpWin2=\r\nStpWin3=\r\nStpWin4=\r\n"
                       "StpWin5=\r\n")
            .toUtf8());
    // The key table's size must match the 17 lines of the expected file above. A key added to the
    // table without updating that text fails one of the two checks.
    EXPECT_EQ(utility::savedKeys().size(), 17);
}

// Each reading rule of the key table, read by a real start-up from a real
// file.
struct KeyCase {
    // Used as the gtest case name by the lambda passed to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // Written one per line under [Preference] before the start.
    QStringList lines;
    // Gets the fixture as well as the program, so a check can look at the fakes (tray,
    // windowShell) and reread the file.
    std::function<void(UtilityFixture&, utility::UtilityProgram&)> check;
};

VMX_PRINTS_AS_NAME(KeyCase)

class KeyTable : public Startup, public ::testing::WithParamInterface<KeyCase>
{
public:
    // Passes the fixture itself, so the lambdas see the same fakes the program was built over.
    void check() { GetParam().check(*this, program()); }
};

TEST_P(KeyTable, ReadsAsTheRuleSays)
{
    // The file must be in place before started(), because the program reads it only during
    // start-up.
    writeSettings(GetParam().lines);
    started();
    // ASSERT rather than EXPECT: if the program ended, its form holds nothing worth checking.
    ASSERT_FALSE(program().ended());
    // No key is ever reported: any message box fails the test.
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
    check();
}

// A read interval must agree in four places: the stored value, its unit, the text box and the
// scroll bar's position.
void expectInterval(utility::UtilityProgram& p, int timeGap, const QString& unit)
{
    EXPECT_EQ(p.state.TimeGap, timeGap);
    EXPECT_EQ(p.state.TgapMod, unit);
    EXPECT_EQ(p.form1.Text1->text(), QString::number(timeGap));
    EXPECT_EQ(p.form1.VScroll1->value(), timeGap);
}

// A missing unit means minutes: TimeGap=2000 is cut to 1439 without a message. Only an exact "Min"
// keeps minutes, so "min" switches to seconds, where 2000 fits under 32760. Fractions round half
// to even (12.5 gives 12). Zero, negatives and letters all give 1.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable,
    ::testing::Values(
        KeyCase { "LowerCaseMinSelectsSeconds", { QStringLiteral("TgapMod=min"), QStringLiteral("TimeGap=2000") },
            [](auto&, auto& p) {
                // The seconds unit also raises the scroll bar's maximum, checked in both the state
                // and the control.
                expectInterval(p, 2000, QStringLiteral("Sec"));
                EXPECT_TRUE(p.form1.Option2->value());
                EXPECT_EQ(p.state.IntervalMax, 32760);
                EXPECT_EQ(p.form1.VScroll1->maximum(), 32760);
            } },
        KeyCase { "TimeGapAboveTheMinutesIsCutQuietly", { QStringLiteral("TimeGap=2000") },
            [](auto&, auto& p) { expectInterval(p, 1439, QStringLiteral("Min")); } },
        KeyCase { "TimeGapInExponentForm", { QStringLiteral("TimeGap=1e9") },
            [](auto&, auto& p) { expectInterval(p, 1439, QStringLiteral("Min")); } },
        KeyCase { "TimeGapHalfRoundsToEven", { QStringLiteral("TimeGap=12.5") },
            [](auto&, auto& p) { expectInterval(p, 12, QStringLiteral("Min")); } },
        KeyCase { "TimeGapZero", { QStringLiteral("TimeGap=0") },
            [](auto&, auto& p) { expectInterval(p, 1, QStringLiteral("Min")); } },
        KeyCase { "TimeGapNegative", { QStringLiteral("TimeGap=-5") },
            [](auto&, auto& p) { expectInterval(p, 1, QStringLiteral("Min")); } },
        KeyCase { "TimeGapLetters", { QStringLiteral("TimeGap=abc") },
            [](auto&, auto& p) { expectInterval(p, 1, QStringLiteral("Min")); } },
        KeyCase { "TwoDigitFontSize", { QStringLiteral("Fnt_Set=12Arial") },
            [](auto&, auto& p) {
                EXPECT_EQ(p.state.FontSize, 12);
                EXPECT_EQ(p.state.FontName, QStringLiteral("Arial"));
                EXPECT_EQ(p.form1.Command1->fontSize(), 12);
            } },
        KeyCase { "OneDigitFontSizeTakesALetterOfTheName", { QStringLiteral("Fnt_Set=5Arial") },
            [](auto&, auto& p) {
                // Only a two-digit size is read. With "5Arial" the size falls back to 9, the
                // default seen in the first start's Fnt_Set=09, and the name loses its first
                // letter.
                EXPECT_EQ(p.state.FontSize, 9);
                EXPECT_EQ(p.state.FontName, QStringLiteral("rial"));
            } },
        KeyCase { "FontSizeWithoutName", { QStringLiteral("Fnt_Set=10") },
            [](auto&, auto& p) {
                EXPECT_EQ(p.state.FontSize, 10);
                // A size with nothing after it keeps the default font name.
                EXPECT_EQ(p.state.FontName, QStringLiteral("ＭＳ ゴシック"));
            } },
        KeyCase { "MainWinMissingGivesTheTrayIcon", {},
            [](auto& f, auto& p) {
                // With no MainWin key the program behaves as if it were ON: a tray icon, the menu
                // item checked and a taskbar entry.
                EXPECT_TRUE(f.tray.hasIcon(1));
                EXPECT_TRUE(p.form1.wintask->checked());
                EXPECT_TRUE(f.windowShell.taskbarEntryVisible(p.form1.window()));
            } },
        KeyCase { "MainWinOtherTextGivesTheTrayIcon", { QStringLiteral("MainWin=off") },
            [](auto& f, auto& p) {
                // Only the exact text "OFF" turns MainWin off; "off" reads as ON.
                EXPECT_EQ(p.state.MainWin, kOn);
                EXPECT_TRUE(f.tray.hasIcon(1));
            } },
        KeyCase { "MainWinOffHidesIconAndTaskbarEntry", { QStringLiteral("MainWin=OFF") },
            [](auto& f, auto& p) {
                EXPECT_FALSE(f.tray.hasIcon(1));
                EXPECT_FALSE(p.form1.wintask->checked());
                EXPECT_FALSE(f.windowShell.taskbarEntryVisible(p.form1.window()));
            } },
        KeyCase { "FlagsAreOnOnlyForExactlyOn",
            { QStringLiteral("CountOn=on"), QStringLiteral("Max_Chg=ON"), QStringLiteral("HideIco=yes"),
                QStringLiteral("IcoTime=ON"), QStringLiteral("Icon_ST=On") },
            [](auto&, auto& p) {
                // Each flag is ON only for exactly "ON". So CountOn=on leaves the countdown
                // stopped (Option4 selected), HideIco=yes stays off, and Icon_ST=On starts the
                // window normal rather than minimised.
                EXPECT_EQ(p.state.CountOn, kOff);
                EXPECT_TRUE(p.form1.Option4->value());
                EXPECT_EQ(p.state.Max_Chg, kOn);
                EXPECT_TRUE(p.form1.MAXWIN->checked());
                EXPECT_EQ(p.state.HideIco, kOff);
                EXPECT_EQ(p.state.IcoTime, kOn);
                EXPECT_TRUE(p.form1.JIKAN->checked());
                EXPECT_EQ(p.state.Icon_ST, kOff);
                EXPECT_EQ(p.form1.windowState(), toolkit::WindowState::Normal);
            } },
        KeyCase { "MainDirGetsItsBackslashAndIsWrittenBack", { QStringLiteral("VMX_Dir=C:\\VELLUMAX") },
            [](auto& f, auto& p) {
                // The missing trailing backslash is added in memory and also saved, as the reread
                // value shows.
                EXPECT_EQ(p.state.MainDir, QStringLiteral("C:\\VELLUMAX\\"));
                EXPECT_EQ(f.setting(QStringLiteral("VMX_Dir")), QStringLiteral("C:\\VELLUMAX\\"));
            } },
        KeyCase { "StopEntriesLoseTheirBlanks",
            { QStringLiteral("StpWin2=\"  Notes  \""), QStringLiteral("StpWin5=gedit.exe") },
            [](auto& f, auto& p) {
                // StopEntries is zero-based, so StpWin2 lands at index 1. Quotes and surrounding
                // blanks are dropped, and the trimmed text is what gets saved.
                EXPECT_EQ(p.state.StopEntries[1], QStringLiteral("Notes"));
                EXPECT_EQ(p.state.StopEntries[4], QStringLiteral("gedit.exe"));
                EXPECT_EQ(f.setting(QStringLiteral("StpWin2")), QStringLiteral("Notes"));
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// Icon_ST=ON starts minimised: the short caption, the window hidden and the mini window opened.
TEST_F(Startup, StartsMinimisedWithTheMinimiseHandlingOnceShown)
{
    writeSettings({ QStringLiteral("Icon_ST=ON"), QStringLiteral("HideIco=ON"), QStringLiteral("IcoTime=ON"),
        QStringLiteral("CountOn=ON"), QStringLiteral("Ico_top=abc"), QStringLiteral("Ico_lft=120.5") });
    started();
    EXPECT_TRUE(form1().ICONST->checked());
    EXPECT_EQ(form1().windowState(), toolkit::WindowState::Minimized);
    EXPECT_EQ(form1().caption(), QStringLiteral("VMXuty32"));
    EXPECT_FALSE(form1().visible());
    EXPECT_EQ(mini.calls.value(0), QStringLiteral("open"));
    // Letters in Ico_top read as 0, unlike TimeGap, where letters give 1. A fraction in Ico_lft is
    // kept as it is.
    EXPECT_EQ(state().MiniTop, 0);
    EXPECT_EQ(state().MiniLeft, 120.5);
    EXPECT_TRUE(form1().popresize->enabled());
}

// StartCH=ON runs the main program with /C once at start-up, even though CountOn is left at its
// default OFF.
TEST_F(Startup, StartChangeStartsTheMainProgramOnceEvenWithTheCountdownOff)
{
    writeSettings({ QStringLiteral("StartCH=ON"), QStringLiteral("TgapMod=Sec"), QStringLiteral("TimeGap=1") });
    started();
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("C:\\VELLUMAX\\vellumax.exe"));
    EXPECT_EQ(launcher.starts[0].arguments, QStringList { QStringLiteral("/C") });
    // Check1 holds an int, so it is compared against 1 rather than tested as a bool.
    EXPECT_TRUE(form1().Check1->value() == 1);
    EXPECT_EQ(setting(QStringLiteral("StartCH")), kOn);
}

TEST_F(Startup, NoTickDuringStartUpStartsTheMainProgram)
{
    // The start-up ticks find the interval long over (StartTime is still 0),
    // and even so start nothing.
    writeSettings({ QStringLiteral("StartCH=ON"), QStringLiteral("CountOn=ON"), QStringLiteral("TgapMod=Sec"),
        QStringLiteral("TimeGap=1") });
    started();
    // The single launch is the StartCH one; the label still shows the full one-second interval.
    EXPECT_EQ(launcher.count(), 1);
    EXPECT_EQ(form1().Label1->caption(), remaining("00:00:01"));
}

// A missing main program shows two message boxes in order and ends with exit code 1. VMX_Dir is
// still saved with its backslash, and neither the tray icon nor the window appears.
TEST_F(Startup, MainProgramMissingIsReportedTwiceAndEnds)
{
    writeSettings({ QStringLiteral("VMX_Dir=Q:\\TOOLS"), QStringLiteral("CountOn=ON"), QStringLiteral("StartCH=ON") });
    // One queued OK answer is needed for each of the two boxes; answer() returns the ScriptedUi so
    // the calls chain.
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    started();
    EXPECT_TRUE(program().ended());
    EXPECT_EQ(program().exitCode(), 1);
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(
        ui.shown()[0].prompt, QStringLiteral("Q:\\TOOLS\\ ディレクトリ内に VELLUMAX.EXE が\r\n見つかりませんでした。"));
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("VELLUMAX START"));
    EXPECT_EQ(ui.shown()[1].prompt, QStringLiteral("起動ディレクトリの VMX_UTY.INI を確認\r\nおよび修正して下さい。"));
    EXPECT_EQ(ui.shown()[1].title, QStringLiteral("VMX_UTY START"));
    EXPECT_EQ(setting(QStringLiteral("VMX_Dir")), QStringLiteral("Q:\\TOOLS\\"));
    EXPECT_FALSE(tray.hasIcon(1));
    EXPECT_FALSE(form1().visible());
}

TEST_F(Startup, AFileOrAFolderOfTheMainProgramsNameIsNoMainProgram)
{
    // Writing a file inside "vellumax" makes it a folder in the place where the fixture normally
    // puts the program file. A folder of that name must not count as the program.
    prefix.writeFile(QStringLiteral("prefix/drive_c/TOOLS/vellumax/README"), "a folder, not a program");
    writeSettings({ QStringLiteral("VMX_Dir=C:\\TOOLS") });
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    started();
    EXPECT_EQ(program().exitCode(), 1);
    // The first prompt begins with the directory, already given its backslash.
    EXPECT_EQ(ui.shown().value(0).prompt.left(11), QStringLiteral("C:\\TOOLS\\ デ"));
}

TEST_F(Startup, AMainDirThatIsAFileIsNoDirectory)
{
    // A path that names an existing file is rejected like a missing directory.
    writeSettings({ QStringLiteral("VMX_Dir=C:\\WINDOWS\\WIN.INI") });
    ui.answer(toolkit::kAnswerOk).answer(toolkit::kAnswerOk);
    started();
    EXPECT_EQ(program().exitCode(), 1);
}

// A second start: which first window it finds decides what it does.
struct SecondCase {
    const char* name;
    QString caption;
    bool inFront;
    // Zero also means no answer is queued, so any box shown in that case goes unanswered.
    int answer; // 0: no question
    // Expected value of program().ended() after the start.
    bool ends;
};

VMX_PRINTS_AS_NAME(SecondCase)

class SecondInstance : public Startup, public ::testing::WithParamInterface<SecondCase>
{
};

TEST_P(SecondInstance, HandsOverToTheFirstOrAsks)
{
    const SecondCase& c = GetParam();
    // Read by the Services lambda the fixture builds, which reports that another instance exists.
    anotherInstance = true;
    // A single other window with handle 5. foreground 0 means it is not the window in front.
    windows.windows = { { 5, QStringLiteral("VmxUty"), c.caption } };
    windows.foreground = c.inFront ? 5 : 0;
    if (c.answer != 0)
        ui.answer(c.answer);
    started();
    EXPECT_EQ(program().ended(), c.ends);
    if (c.answer != 0) {
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown()[0].prompt,
            QStringLiteral("既に、VMX_UTY.EXE が起動されています！\r\nそれでも強行に起動しますか？"));
        EXPECT_EQ(ui.shown()[0].style, 36);
        EXPECT_EQ(ui.shown()[0].title, QStringLiteral("VELLUMAX Utility"));
    } else {
        EXPECT_TRUE(ui.shown().isEmpty());
        // With no question asked, the first instance's window is raised instead.
        EXPECT_EQ(windows.raised, QList<platform::Hwnd> { 5 });
    }
    if (c.caption == QStringLiteral("VMXuty32")) {
        // The caption "VMXuty32" is the one a minimised start sets, so that window is also
        // restored to normal.
        EXPECT_EQ(windows.shown, (QList<QPair<platform::Hwnd, int>> { { 5, platform::SW_SHOWNORMAL } }));
    }
    // Nothing of the first instance's file is touched by a second that ends.
    EXPECT_EQ(settingsFile().isEmpty(), c.ends);
}

// A window that is behind others or minimised is handed over without a question. One already in
// front triggers the question: No ends this start, and Yes lets it run alongside the first.
INSTANTIATE_TEST_SUITE_P(Cases, SecondInstance,
    ::testing::Values(SecondCase { "BehindOthers", QStringLiteral("VELLUMAX Utility 32"), false, 0, true },
        SecondCase { "Minimised", QStringLiteral("VMXuty32"), false, 0, true },
        SecondCase { "InFrontAnsweredNo", QStringLiteral("VELLUMAX Utility 32"), true, toolkit::kAnswerNo, true },
        SecondCase { "InFrontAnsweredYes", QStringLiteral("VELLUMAX Utility 32"), true, toolkit::kAnswerYes, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
