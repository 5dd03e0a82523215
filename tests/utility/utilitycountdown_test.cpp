// SPDX-License-Identifier: MIT
// The countdown tick and the starts of the main program, with the fake
// clock and the fake launcher.
#include "platform/desktop.h"
#include "utilityfixture.h"

#include <functional>

namespace
{

using utility::kOn;
using utility::kStoppedText;

class Countdown : public UtilityFixture
{
protected:
    // A running countdown of this interval, begun at the clock's time.
    void startCounting(const QString& timeGap, const QString& unit = QStringLiteral("Min"))
    {
        writeSettings(
            { QStringLiteral("CountOn=ON"), QStringLiteral("TgapMod=") + unit, QStringLiteral("TimeGap=") + timeGap });
        started();
        ASSERT_FALSE(program().ended());
        ASSERT_EQ(launcher.count(), 0);
    }
    int changeRuns() const
    {
        int n = 0;
        for (const auto& s : launcher.starts)
            n += s.arguments == QStringList { QStringLiteral("/C") } ? 1 : 0;
        return n;
    }
};

TEST_F(Countdown, OneMinuteCountsDownAndTheTickShowingZeroStartsTheChange)
{
    startCounting(QStringLiteral("1"));
    EXPECT_EQ(tick(), remaining("00:01:00"));
    clock.advance(59);
    EXPECT_EQ(tick(), remaining("00:00:01"));
    EXPECT_EQ(changeRuns(), 0);
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:00"));
    ASSERT_EQ(changeRuns(), 1);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("C:\\VELLUMAX\\vellumax.exe"));
    // The hourglass while it starts, then the default pointer.
    EXPECT_EQ(ui.pointerHistory().mid(ui.pointerHistory().size() - 2),
        (QList<int> { toolkit::kPointerHourglass, toolkit::kPointerDefault }));
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:59"));
    clock.advance(59);
    tick();
    EXPECT_EQ(changeRuns(), 2);
}

TEST_F(Countdown, StoppedShowsTheStoppedTextAndStartsNothing)
{
    startCounting(QStringLiteral("1"));
    form1().Option4->setValue(true);
    EXPECT_FALSE(form1().Timer1->enabled());
    clock.advance(3600);
    EXPECT_EQ(tick(), kStoppedText);
    EXPECT_EQ(changeRuns(), 0);
    // Without the countdown's tick, the half-second timer keeps the save
    // button; with it, that tick does, and nothing else wakes the program.
    EXPECT_TRUE(form1().Timer3->running());
    form1().Option3->setValue(true);
    EXPECT_TRUE(form1().Timer1->enabled());
    EXPECT_EQ(form1().Label1->caption(), remaining("00:01:00"));
    EXPECT_FALSE(form1().Timer3->running());
    form1().Command2->setEnabled(false);
    state().SettingsChanged = QStringLiteral("ON");
    form1().Timer1->fire();
    EXPECT_TRUE(form1().Command2->enabled());
}

TEST_F(Countdown, APauseResumesTwoSecondsLonger)
{
    startCounting(QStringLiteral("5"));
    clock.advance(60);
    EXPECT_EQ(tick(), remaining("00:04:00"));
    windows.windows = { { platform::kScreenSaverWindow, QStringLiteral("WindowsScreenSaverClass"), QString() } };
    EXPECT_EQ(tick(), kStoppedText);
    clock.advance(600);
    EXPECT_EQ(tick(), kStoppedText);
    EXPECT_EQ(changeRuns(), 0);
    windows.windows.clear();
    EXPECT_EQ(tick(), remaining("00:04:02"));
}

TEST_F(Countdown, APauseFromTheFirstSecondOfAnIntervalDoesNotEndIt)
{
    // The pause's two seconds put the start ahead of now; that is no turn
    // of the day, and nothing is started when the pause ends.
    startCounting(QStringLiteral("5"));
    windows.windows = { { 9, QStringLiteral("Viewer"), QStringLiteral("Big"), false, true } };
    windows.foreground = 9;
    EXPECT_EQ(tick(), kStoppedText);
    clock.advance(100);
    tick();
    windows.foreground = 0;
    EXPECT_EQ(tick(), remaining("00:05:02"));
    EXPECT_EQ(changeRuns(), 0);
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:05:01"));
}

TEST_F(Countdown, ThirtyMinutesAcrossMidnightRunOnWithoutAJump)
{
    clock.setTime(23, 50, 0);
    startCounting(QStringLiteral("30"));
    EXPECT_EQ(tick(), remaining("00:30:00"));
    clock.advance(10 * 60);
    EXPECT_EQ(tick(), remaining("00:20:00"));
    clock.advance(19 * 60 + 59);
    EXPECT_EQ(tick(), remaining("00:00:01"));
    EXPECT_EQ(changeRuns(), 0);
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:00"));
    EXPECT_EQ(changeRuns(), 1);
    EXPECT_EQ(state().StartTime, 20 * 60);
}

TEST_F(Countdown, AHeldCountdownRisesToFiveSecondsAndStays)
{
    startCounting(QStringLiteral("1"));
    clock.advance(57);
    EXPECT_EQ(tick(), remaining("00:00:03"));
    state().CountdownHold = kOn;
    for (const char* expected : { "00:00:04", "00:00:05", "00:00:05", "00:00:05" }) {
        clock.advance(1);
        EXPECT_EQ(tick(), remaining(expected));
    }
    state().CountdownHold = utility::kOff;
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:04"));
    EXPECT_EQ(changeRuns(), 0);
}

TEST_F(Countdown, NoSecondChangeRunWhileTheFirstStillRuns)
{
    launcher.childrenKeepRunning = true;
    startCounting(QStringLiteral("5"), QStringLiteral("Sec"));
    EXPECT_FALSE(program().countdown.changeRunning());
    clock.advance(5);
    tick();
    EXPECT_EQ(changeRuns(), 1);
    EXPECT_TRUE(program().countdown.changeRunning());
    // The first run hangs: each interval counts as done, and says so; the
    // line tells that the run waits.
    for (int i = 0; i < 3; ++i) {
        clock.advance(1);
        EXPECT_EQ(tick(), i == 0 ? remaining("00:00:04") : QStringLiteral("VELLUMAX の応答待ち  00:00:04"));
        clock.advance(4);
        EXPECT_EQ(tick(), utility::kStillChangingText);
        EXPECT_EQ(changeRuns(), 1);
    }
    launcher.endAll();
    EXPECT_FALSE(program().countdown.changeRunning());
    clock.advance(5);
    tick();
    EXPECT_EQ(changeRuns(), 2);
    // The plain start is the user's own and is never held back.
    form1().Command3->press();
    EXPECT_EQ(launcher.starts.last().arguments, QStringList());
    EXPECT_EQ(launcher.starts.last().program, QStringLiteral("C:\\VELLUMAX\\vellumax.exe"));
}

// A change-once run that ends without the picture on the desktop is shown
// on the status line and in the tray tip, with why, until a run shows one;
// a run that goes on waiting (on a message box) says so while it waits.
TEST_F(Countdown, AFailedChangeIsShownUntilAChangeSucceeds)
{
    startCounting(QStringLiteral("5"), QStringLiteral("Sec"));
    ASSERT_EQ(tray.icons.value(1), QStringLiteral("VMX_UTY 32"));
    struct Ending {
        int status;
        const char* line;
        const char* tip;
    };
    for (const Ending& e : { Ending { platform::kChangeRefused, "変更失敗：デスクトップが拒否  ",
                                 "VMX_UTY 32：壁紙変更失敗 デスクトップが壁紙を受け付けません" },
             Ending { platform::kChangeHidden, "変更失敗：他の画面が覆う  ",
                 "VMX_UTY 32：壁紙変更失敗 他のプログラムのデスクトップ画面が壁紙を隠しています" },
             Ending { -1, "変更失敗：異常終了  ", "VMX_UTY 32：壁紙変更失敗 VELLUMAX が異常終了しました" } }) {
        launcher.exitStatuses.insert(static_cast<platform::Launcher::Child>(launcher.count() + 1), e.status);
        clock.advance(5);
        tick();
        clock.advance(1);
        EXPECT_EQ(tick(), QString::fromUtf8(e.line) + QStringLiteral("00:00:04"));
        EXPECT_EQ(tray.icons.value(1), QString::fromUtf8(e.tip));
        clock.advance(1);
        EXPECT_EQ(tick(), QString::fromUtf8(e.line) + QStringLiteral("00:00:03")) << "it stays";
    }
    // A run still going after five seconds waits for someone.
    launcher.childrenKeepRunning = true;
    clock.advance(3);
    tick();
    clock.advance(4);
    EXPECT_EQ(tick(), QString::fromUtf8("変更失敗：異常終了  00:00:01"));
    clock.advance(1);
    EXPECT_EQ(tick(), utility::kStillChangingText);
    EXPECT_EQ(tray.icons.value(1), QStringLiteral("VMX_UTY 32：壁紙切替えが VELLUMAX の応答を待っています"));
    clock.advance(1);
    EXPECT_EQ(tick(), QStringLiteral("VELLUMAX の応答待ち  00:00:04"));
    // It ends well: everything is as before.
    launcher.endAll();
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:03"));
    EXPECT_EQ(tray.icons.value(1), QStringLiteral("VMX_UTY 32"));
}

// A main program that cannot be started is the one thing that stops every
// change: the status line and the tray tip say so until a start succeeds,
// while the countdown goes on and tries again at each interval.
TEST_F(Countdown, AFailedStartIsShownUntilAStartSucceedsAndTheCountdownGoesOn)
{
    startCounting(QStringLiteral("5"), QStringLiteral("Sec"));
    ASSERT_EQ(tray.icons.size(), 1);
    const QString tip = tray.icons.first();
    launcher.failure = QStringLiteral("C:\\VELLUMAX\\vellumax.exe: Permission denied");
    clock.advance(5);
    EXPECT_EQ(tick(), utility::kStartFailedText);
    EXPECT_EQ(tray.icons.first(), tip + u'\n' + utility::kStartFailedText);
    for (int i = 0; i < 3; ++i) {
        clock.advance(1);
        EXPECT_EQ(tick(), utility::kStartFailedText) << "tick " << i;
    }
    EXPECT_EQ(program().state.Remaining, 2) << "the countdown goes on";
    form1().Command3->press();
    EXPECT_EQ(form1().Label1->caption(), utility::kStartFailedText);
    EXPECT_FALSE(program().ended());

    launcher.failure.clear();
    clock.advance(2);
    tick();
    EXPECT_EQ(changeRuns(), 2) << "the failed run and this one";
    clock.advance(1);
    EXPECT_EQ(tick(), remaining("00:00:04"));
    EXPECT_EQ(tray.icons.first(), tip);
}

TEST_F(Countdown, TheChangeButtonStartsAtOnceAndRestartsTheInterval)
{
    startCounting(QStringLiteral("1"));
    clock.advance(40);
    form1().Command1->press();
    EXPECT_EQ(changeRuns(), 1);
    EXPECT_EQ(tick(), remaining("00:01:00"));
}

TEST_F(Countdown, WhileMinimisedTheMiniWindowGetsTheTime)
{
    writeSettings({ QStringLiteral("CountOn=ON"), QStringLiteral("IcoTime=ON") });
    started();
    mini.calls.clear();
    form1().setWindowState(toolkit::WindowState::Minimized);
    clock.advance(1);
    tick();
    EXPECT_EQ(mini.calls, (QStringList { QStringLiteral("open"), QStringLiteral("00:00:59") }));
    EXPECT_EQ(form1().Label1->caption(), remaining("00:00:59"));
    form1().setWindowState(toolkit::WindowState::Normal);
    tick();
    EXPECT_EQ(mini.calls.last(), QStringLiteral("close"));
}

// Each condition that pauses the countdown, and the near misses.
struct PauseCase {
    const char* name;
    std::function<void(fakes::FakeWindowService&, utility::UtilityState&)> arrange;
    bool paused;
};

VMX_PRINTS_AS_NAME(PauseCase)

class Pauses : public Countdown, public ::testing::WithParamInterface<PauseCase>
{
};

TEST_P(Pauses, HoldExactlyWhenTheyShould)
{
    startCounting(QStringLiteral("5"));
    windows.windows = { { 7, QStringLiteral("Editor"), QStringLiteral("report.txt - Gedit"), false, false, 70 } };
    windows.foreground = 7;
    processes.executables[70] = QStringLiteral("Z:\\USR\\BIN\\GEDIT.EXE");
    GetParam().arrange(windows, state());
    EXPECT_EQ(tick() == kStoppedText, GetParam().paused);
}

INSTANTIATE_TEST_SUITE_P(Conditions, Pauses,
    ::testing::Values(PauseCase { "Nothing", [](auto&, auto&) {}, false },
        PauseCase { "TitleEntry", [](auto&, auto& s) { s.StopEntries[0] = QStringLiteral("report"); }, true },
        PauseCase { "TitleEntryOtherCase", [](auto&, auto& s) { s.StopEntries[0] = QStringLiteral("REPORT"); }, false },
        PauseCase { "FifthEntry", [](auto&, auto& s) { s.StopEntries[4] = QStringLiteral(" Gedit "); }, true },
        PauseCase { "BlankEntry", [](auto&, auto& s) { s.StopEntries[2] = QStringLiteral("   "); }, false },
        PauseCase { "ProgramOn95", [](auto&, auto& s) { s.StopEntries[1] = QStringLiteral("gedit.exe"); }, true },
        PauseCase { "ProgramOnNt",
            [](auto&, auto& s) {
                s.StopEntries[1] = QStringLiteral("gedit.exe");
                s.OsKind = QStringLiteral("NT");
            },
            false },
        PauseCase { "Maximised", [](auto& w, auto&) { w.windows[0].zoomed = true; }, true },
        PauseCase { "MaximisedAllowed",
            [](auto& w, auto& s) {
                w.windows[0].zoomed = true;
                s.Max_Chg = kOn;
            },
            false },
        PauseCase { "FullScreenTerminal",
            [](auto& w, auto&) {
                w.windows.append({ platform::kFullScreenTerminal, QStringLiteral("tty"), QString(), true });
                w.foreground = platform::kFullScreenTerminal;
            },
            true },
        PauseCase { "TerminalNotInFront",
            [](auto& w, auto&) {
                w.windows.append({ platform::kFullScreenTerminal, QStringLiteral("tty"), QString(), true });
            },
            false },
        PauseCase { "ScreenSaver",
            [](auto& w, auto&) {
                w.windows.append(
                    { platform::kScreenSaverWindow, QStringLiteral("WindowsScreenSaverClass"), QString() });
            },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
