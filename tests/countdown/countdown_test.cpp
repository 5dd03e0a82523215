// SPDX-License-Identifier: MIT
#include "countdown/countdown.h"
#include "mainwindow/contextfixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

using countdown::Countdown;

// The countdown over the main window with a directory of pictures shown in
// File1, and the change it would make counted.
class CountdownTest : public ContextFixture
{
protected:
    // The hook counts each wallpaper change and sets StartTime to the clock's current second, so
    // the tick after a change counts a fresh interval from there. Three files give File1 more than
    // one candidate to change between.
    void SetUp() override
    {
        for (const char* name : { "A.BMP", "B.BMP", "C.BMP" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), "BM");
        countdown::connect(context());
        context().hooks.ChangeWallpaper = [this] {
            ++changes;
            state.StartTime = context().nowSecond();
        };
        // setPath reports success through ok(); asserting here stops every test at once if C:\PICS
        // cannot be listed.
        ASSERT_TRUE(form1->File1->setPath(QStringLiteral("C:\\PICS")).ok());
        form1->Option1[0]->setValue(true);
        // The interval is in minutes: "15" makes the first tick show 00:15:00, that is 900
        // seconds.
        form1->Text2->setText(QStringLiteral("15"));
        // Editing the interval box marks the settings changed, so the flag is put back to OFF
        // afterwards to let tests see only what they do themselves.
        state.SettingsChanged = QStringLiteral("OFF");
    }
    // Fires Timer2 once and returns Label10, the line that shows the time left or why nothing
    // counts.
    QString tick()
    {
        form1->Timer2->onTimer();
        return form1->Label10->caption();
    }
    static QString remaining(const char* time) { return QStringLiteral("壁紙変更までの時間 ") + QLatin1String(time); }

    // Number of calls to the ChangeWallpaper hook so far.
    int changes = 0;
};

// Traced: 900 s interval, after 899 s one second is left; at 900 s the change runs once and the
// label reads 00:00:00; the hook restarted StartTime, so one second later 899 s remain, shown as
// 00:14:59.
TEST_F(CountdownTest, CountsDownToTheChangeAndStartsAgain)
{
    EXPECT_EQ(tick(), remaining("00:15:00"));
    clock.advance(899);
    EXPECT_EQ(tick(), remaining("00:00:01"));
    EXPECT_EQ(changes, 0);
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:00"));
    EXPECT_EQ(changes, 1);
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:14:59"));
    EXPECT_EQ(changes, 1);
}

TEST_F(CountdownTest, TheDateAndTimeShowWhileTheWindowIsNormal)
{
    // 13*3600 + 5*60 + 9 = 47109 s is 13:05:09, shown on a 12-hour clock as 01:05:09 pm; second 0
    // is 12 am and 43200 is 12 pm.
    clock.set(QDate(2026, 3, 7), 13 * 3600 + 5 * 60 + 9);
    tick();
    EXPECT_EQ(form1->Label8->caption(), QStringLiteral("03-07-2026  01:05:09 pm"));
    EXPECT_EQ(Countdown::dateTimeText(12, 31, 2026, 0), QStringLiteral("12-31-2026  12:00:00 am"));
    EXPECT_EQ(Countdown::dateTimeText(1, 2, 2027, 12 * 3600), QStringLiteral("01-02-2027  12:00:00 pm"));
}

TEST_F(CountdownTest, APauseStopsTheTimeAndResumesTwoSecondsLonger)
{
    // The entry is padded with spaces yet matches "My Notes - editor", so it is compared trimmed.
    // After 60 s the label reads 14:00; the 300 s in front do not count, and resuming adds 2 s:
    // 14:00 becomes 14:02.
    state.StopWindows[3] = QStringLiteral("  Notes  ");
    windows.windows = { { 7, QStringLiteral("Editor"), QStringLiteral("My Notes - editor") } };
    tick();
    clock.advance(60);
    EXPECT_EQ(tick(), remaining("00:14:00"));
    windows.foreground = 7;
    EXPECT_EQ(tick(), QStringLiteral("タイムカウントダウン停止中！"));
    EXPECT_EQ(state.Paused, QStringLiteral("ON"));
    clock.advance(300);
    EXPECT_EQ(tick(), QStringLiteral("タイムカウントダウン停止中！"));
    windows.foreground = 0;
    EXPECT_EQ(tick(), remaining("00:14:02"));
    EXPECT_EQ(state.Paused, QStringLiteral("OFF"));
    EXPECT_EQ(changes, 0);
}

// Each condition that holds the countdown, and the near misses that do not.
struct PauseCase {
    // Shown as the test's name.
    const char* name;
    // Changes the fakes and settings on top of the base arrangement in the test body.
    std::function<void(fakes::FakeWindowService&, fakes::FakeProcessService&, settings::AppState&)> arrange;
    // Whether the countdown should show its paused text.
    bool paused;
};

VMX_PRINTS_AS_NAME(PauseCase)

class Pauses : public CountdownTest, public ::testing::WithParamInterface<PauseCase>
{
};

TEST_P(Pauses, HoldTheCountdownExactlyWhenTheyShould)
{
    // The base arrangement alone does not pause: window 7 is in front, titled "report.txt - Gedit"
    // and owned by process 70, whose executable is GEDIT.EXE.
    windows.windows = { { 7, QStringLiteral("Editor"), QStringLiteral("report.txt - Gedit"), false, false, 70 } };
    windows.foreground = 7;
    processes.executables[70] = QStringLiteral("Z:\\USR\\BIN\\GEDIT.EXE");
    state.OsKind = QStringLiteral("95");
    GetParam().arrange(windows, processes, state);
    EXPECT_EQ(tick() == QStringLiteral("タイムカウントダウン停止中！"), GetParam().paused);
}

// Title entries match case-sensitively from position 1 up, and blank ones are skipped. A program
// entry matches the executable regardless of case, but only with OsKind 95. A maximised front
// window pauses unless ChangeWhenMaximized is ON. A full-screen terminal in front pauses, and so
// does a screen saver window even when it is not in front.
INSTANTIATE_TEST_SUITE_P(Conditions, Pauses,
    ::testing::Values(PauseCase { "Nothing", [](auto&, auto&, auto&) {}, false },
        PauseCase { "TitleEntry", [](auto&, auto&, auto& s) { s.StopWindows[1] = QStringLiteral("report"); }, true },
        PauseCase {
            "TitleEntryOtherCase", [](auto&, auto&, auto& s) { s.StopWindows[1] = QStringLiteral("REPORT"); }, false },
        PauseCase { "PositionZeroIsNotChecked",
            [](auto&, auto&, auto& s) { s.StopWindows[0] = QStringLiteral("report"); }, false },
        PauseCase { "BlankEntry", [](auto&, auto&, auto& s) { s.StopWindows[2] = QStringLiteral("   "); }, false },
        PauseCase {
            "ProgramOn95", [](auto&, auto&, auto& s) { s.StopWindows[5] = QStringLiteral("gedit.exe"); }, true },
        PauseCase { "ProgramOnNt",
            [](auto&, auto&, auto& s) {
                s.StopWindows[5] = QStringLiteral("gedit.exe");
                s.OsKind = QStringLiteral("NT");
            },
            false },
        PauseCase { "Maximised", [](auto& w, auto&, auto&) { w.windows[0].zoomed = true; }, true },
        PauseCase { "MaximisedAllowed",
            [](auto& w, auto&, auto& s) {
                w.windows[0].zoomed = true;
                s.ChangeWhenMaximized = QStringLiteral("ON");
            },
            false },
        PauseCase { "FullScreenTerminal",
            [](auto& w, auto&, auto&) {
                w.windows.append({ platform::kFullScreenTerminal, QStringLiteral("tty"), QString(), true });
                w.foreground = platform::kFullScreenTerminal;
            },
            true },
        PauseCase { "ScreenSaver",
            [](auto& w, auto&, auto&) {
                w.windows.append(
                    { platform::kScreenSaverWindow, QStringLiteral("WindowsScreenSaverClass"), QString() });
            },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownTest, AMessageOpenForAMinuteCostsNoTimeAlsoAcrossMidnight)
{
    // Starts 30 s before midnight with a 5 minute interval; the message box stays open 60 s,
    // across midnight, yet the time left is still 00:05:00 afterwards.
    clock.set(QDate(2026, 12, 13), 86400 - 30);
    form1->Text2->setText(QStringLiteral("5"));
    EXPECT_EQ(tick(), remaining("00:05:00"));
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(60); });
    context().MsgBoxShifted(QStringLiteral("p"), 64, QStringLiteral("t"));
    EXPECT_EQ(tick(), remaining("00:05:00"));
}

TEST_F(CountdownTest, MidnightStartsTheIntervalAfresh)
{
    // 100 s before midnight plus 150 s lands 50 s past it: instead of 15:00 less 150 s, that is
    // 12:30, the full 00:15:00 shows again.
    clock.set(QDate(2026, 12, 13), 86400 - 100);
    tick();
    clock.advance(150);
    EXPECT_EQ(tick(), remaining("00:15:00"));
}

TEST_F(CountdownTest, WhileHeldTheTimeStandsStillAndClimbsBackToFive)
{
    // 897 of 900 s leaves 3; held, six ticks bring the time left up to 5 s, and it stays at 5 on
    // the next tick.
    clock.advance(897);
    EXPECT_EQ(tick(), remaining("00:00:03"));
    state.CountdownHold = QStringLiteral("ON");
    for (int i = 0; i < 6; ++i) {
        clock.advance(1);
        tick();
    }
    EXPECT_EQ(form1->Label10->caption(), remaining("00:00:05"));
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:05"));
    EXPECT_EQ(changes, 0);
}

TEST_F(CountdownTest, TheIntervalBoxKeepsToItsRange)
{
    // 2000 is over 1439 and is cut to 1439, -5 is raised to 0; each pass queues one OK for the
    // single message it raises.
    for (const auto& [typed, kept] : { std::pair { "2000", 1439 }, std::pair { "-5", 0 } }) {
        ui.answer(toolkit::kAnswerOk);
        form1->Text2->setText(QString::fromLatin1(typed));
        EXPECT_EQ(ui.prompts().last(), QStringLiteral("切替え間隔は、0 ～ 1439 です。"));
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("切替え間隔設定"));
        EXPECT_EQ(form1->Text2->text(), QString::number(kept));
        EXPECT_EQ(state.ChangeInterval, kept);
        EXPECT_EQ(form1->VScroll1->value(), kept);
    }
    // One message per out-of-range entry. Moving the bar to 30 writes 30 into the box, which then
    // restarts the countdown.
    EXPECT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(state.SettingsChanged, QStringLiteral("ON"));
    form1->VScroll1->setValue(30);
    EXPECT_EQ(form1->Text2->text(), QStringLiteral("30"));
    EXPECT_EQ(tick(), remaining("00:30:00")) << "every edit restarts the countdown";
    EXPECT_TRUE(form1->Command3->enabled()) << "unsaved settings enable the save button";
}

TEST_F(CountdownTest, WithoutTwoCandidatesOrAnIntervalNothingChanges)
{
    // With Option1[1] the candidates come from List1; one entry is not enough to change, a second
    // starts the countdown, and an interval of 0 stops it again.
    form1->Option1[1]->setValue(true);
    form1->List1->addItem(QStringLiteral("+C:\\PICS\\A.BMP"));
    EXPECT_EQ(tick(), QStringLiteral("自動壁紙変更はしません。"));
    EXPECT_EQ(form1->List1->listIndex(), 0) << "the one entry is selected";
    form1->List1->addItem(QStringLiteral("+C:\\PICS\\B.BMP"));
    EXPECT_EQ(tick(), remaining("00:15:00"));
    form1->Text2->setText(QStringLiteral("0"));
    EXPECT_EQ(tick(), QStringLiteral("自動壁紙変更はしません。"));
    // With StartupChange ON the same state names the change made at startup instead.
    state.StartupChange = QStringLiteral("ON");
    EXPECT_EQ(tick(), QStringLiteral("Vellumax 起動時に切替えます。"));
    EXPECT_EQ(changes, 0);
}

TEST_F(CountdownTest, WhileMinimisedTheTimeGoesToTheMiniWindow)
{
    QStringList handed;
    // Records each text handed to the mini window; with CountdownOnIcon ON and the window
    // minimised, only the time left, 00:14:59, goes there.
    context().hooks.updateMiniWindow = [&](const QString& text) { handed << text; };
    state.CountdownOnIcon = QStringLiteral("ON");
    tick();
    const QString shown = form1->Label10->caption();
    form1->setWindowState(toolkit::WindowState::Minimized);
    clock.advance(1);
    tick();
    EXPECT_EQ(handed, QStringList { QStringLiteral("00:14:59") });
    EXPECT_EQ(form1->Label10->caption(), shown) << "the main window is not painted while minimised";
}

} // namespace
