// SPDX-License-Identifier: MIT
// The main window's handlers: the interval box, the unit switch, the
// menus, the save button, the tray icon, minimising and the exit.
#include "toolkit/qtui.h"
#include "utilityfixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace
{

using utility::kOff;
using utility::kOn;

// Each Window test starts from a settings file holding CountOn=ON and TimeGap=10, and from a
// started program that has not ended; the settings are written before started() so the program
// reads them at start.
class Window : public UtilityFixture
{
protected:
    void SetUp() override
    {
        writeSettings({ QStringLiteral("CountOn=ON"), QStringLiteral("TimeGap=10") });
        started();
        // A fatal failure here stops googletest from running the test body, so no test runs
        // against an ended program.
        ASSERT_FALSE(program().ended());
    }
};

TEST_F(Window, TheIntervalBoxKeepsItsRangeAndSaysSo)
{
    // One row per typed text: the unit it is typed in, the expected message and the TimeGap left
    // afterwards.
    const struct {
        const char* typed;
        const char* unit;
        const char* shown; // "" for no message
        // The value after clamping or truncation: "abc" and "-3" fall to 1, "2000" in minutes is
        // cut to 1439, and "7.9" becomes 7 with no message.
        int timeGap;
    } cases[] = {
        { "45", "Min", "", 45 },
        { "abc", "Min", "切替え間隔は、 1～ 1439です。", 1 },
        { "-3", "Min", "切替え間隔は、 1～ 1439です。", 1 },
        { "2000", "Min", "切替え間隔は、 1～ 1439です。", 1439 },
        { "7.9", "Min", "", 7 },
        { "40000", "Sec", "切替え間隔は、 1～ 32760です。", 32760 },
    };
    // All rows share one program, so state carries from row to row; only the last row is typed in
    // seconds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Option2 switches the unit to seconds, which raises the upper bound to 32760; since it is
        // the last row, the rows before it stay in minutes.
        if (QLatin1String(c.unit) == QLatin1String("Sec"))
            form1().Option2->setValue(true);
        // Clearing the flag shows that each edit sets it again, rather than it being left over
        // from the row before.
        state().SettingsChanged = kOff;
        // Moving the clock on makes the StartTime check below tell a restarted countdown from the
        // previous start.
        clock.advance(7);
        const qsizetype before = ui.shown().size();
        // The Ok answer is queued before the edit so that the message box raised by the edit gets
        // it; rows with no message queue nothing.
        if (*c.shown)
            ui.answer(toolkit::kAnswerOk);
        form1().Text1->setText(QLatin1String(c.typed));
        if (*c.shown) {
            ASSERT_EQ(ui.shown().size(), before + 1);
            EXPECT_EQ(ui.shown().last().prompt, QString::fromUtf8(c.shown));
            EXPECT_EQ(ui.shown().last().style, 64);
            EXPECT_EQ(ui.shown().last().title, QStringLiteral("切替え間隔設定"));
            // After a message the box is rewritten with the clamped number.
            EXPECT_EQ(form1().Text1->text(), QString::number(c.timeGap));
        } else {
            EXPECT_EQ(ui.shown().size(), before);
        }
        EXPECT_EQ(state().TimeGap, c.timeGap);
        EXPECT_EQ(form1().VScroll1->value(), c.timeGap);
        EXPECT_EQ(state().SettingsChanged, kOn);
        EXPECT_EQ(state().StartTime, program().context.nowSecond()) << "a new interval restarts the countdown";
    }
}

// The number is kept across the switch and read in the new unit: 100 seconds after "30" was typed,
// 00:00:30 remains, so the switch restarts the countdown at 30 seconds.
TEST_F(Window, TheUnitSwitchKeepsTheNumber)
{
    form1().Text1->setText(QStringLiteral("30"));
    clock.advance(100);
    form1().Option2->setValue(true);
    EXPECT_EQ(state().TgapMod, QStringLiteral("Sec"));
    EXPECT_EQ(state().TimeGap, 30);
    EXPECT_EQ(tick(), remaining("00:00:30"));

    // Back to minutes: a number of seconds beyond the minutes' range is cut
    // by the scroll bar's new range, without a message.
    form1().Text1->setText(QStringLiteral("2000"));
    // Going back to minutes, 2000 is cut to the scroll bar's new maximum of 1439, and no message
    // is raised.
    form1().Option1->setValue(true);
    EXPECT_EQ(state().TimeGap, 1439);
    EXPECT_EQ(form1().Text1->text(), QStringLiteral("1439"));
    EXPECT_EQ(form1().VScroll1->maximum(), 1439);
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Moving the scroll bar writes both the box and TimeGap.
TEST_F(Window, TheScrollBarWritesTheBox)
{
    form1().VScroll1->setValue(25);
    EXPECT_EQ(form1().Text1->text(), QStringLiteral("25"));
    EXPECT_EQ(state().TimeGap, 25);
}

TEST_F(Window, TogglesMarkTheSettingsChanged)
{
    const struct {
        toolkit::Menu* item;
        // A pointer to a QString member of UtilityState lets one loop check each menu's own flag.
        QString utility::UtilityState::*flag;
    } toggles[] = {
        { form1().ICONST, &utility::UtilityState::Icon_ST },
        { form1().HIDEICO, &utility::UtilityState::HideIco },
        { form1().MAXWIN, &utility::UtilityState::Max_Chg },
    };
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.item->name().toStdString());
        state().SettingsChanged = kOff;
        // The first choice turns the flag and the check mark on; the second turns both off again.
        t.item->choose();
        EXPECT_EQ(state().*t.flag, kOn);
        EXPECT_TRUE(t.item->checked());
        EXPECT_EQ(state().SettingsChanged, kOn);
        t.item->choose();
        EXPECT_EQ(state().*t.flag, kOff);
        EXPECT_FALSE(t.item->checked());
    }
    // The save button follows within one Timer3 tick.
    EXPECT_FALSE(form1().Command2->enabled());
    form1().Timer3->onTimer();
    EXPECT_TRUE(form1().Command2->enabled());
}

// After 60 of the 600 seconds, 00:09:00 remains.
TEST_F(Window, TheCountdownDisplaySwitchTellsAndLosesNoTime)
{
    clock.advance(60);
    EXPECT_EQ(tick(), remaining("00:09:00"));
    // The answer callback moves the clock on 30 seconds while the message is open; the remaining
    // time still reads 00:09:00, so time spent in the message is not taken from the countdown.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(30); });
    form1().JIKAN->choose();
    EXPECT_EQ(state().IcoTime, kOn);
    EXPECT_TRUE(form1().JIKAN->checked());
    EXPECT_EQ(
        ui.shown().last().prompt, QStringLiteral("アイコン化されているときに残り\r\n時間を表示するようにします。"));
    EXPECT_EQ(ui.shown().last().style, 48);
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("残り時間表示"));
    EXPECT_EQ(tick(), remaining("00:09:00"));
    // The second choice turns IcoTime off and raises a different prompt.
    ui.answer(toolkit::kAnswerOk);
    form1().JIKAN->choose();
    EXPECT_EQ(state().IcoTime, kOff);
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("アイコン化されているときに\r\n残り時間を表示しません。"));
}

// One menu item hides or shows tray icon 1 and the taskbar entry together; after two choices both
// are back and the settings count as changed.
TEST_F(Window, TheTrayEntryToggleTakesIconAndTaskbarEntryTogether)
{
    form1().wintask->choose();
    EXPECT_EQ(state().MainWin, kOff);
    EXPECT_FALSE(tray.hasIcon(1));
    EXPECT_FALSE(windowShell.taskbarEntryVisible(form1().window()));
    form1().wintask->choose();
    EXPECT_EQ(state().MainWin, kOn);
    EXPECT_TRUE(tray.hasIcon(1));
    EXPECT_TRUE(windowShell.taskbarEntryVisible(form1().window()));
    EXPECT_EQ(state().SettingsChanged, kOn);
}

// Typing 20 restarts the countdown at 20 minutes, so 60 seconds later 00:19:00 remains; the 45
// seconds spent in the confirmation are not counted.
TEST_F(Window, SavingConfirmsWritesAndLosesNoTime)
{
    form1().Check1->setValue(1);
    form1().Text1->setText(QStringLiteral("20"));
    clock.advance(60);
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(45); });
    // The button is enabled by the next Timer3 tick.
    form1().Timer3->onTimer();
    form1().Command2->press();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("設定を保存しました。"));
    EXPECT_EQ(ui.shown().last().style, 64);
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("設定保存"));
    EXPECT_EQ(setting(QStringLiteral("StartCH")), kOn);
    EXPECT_EQ(setting(QStringLiteral("TimeGap")), QStringLiteral("20"));
    EXPECT_EQ(state().SettingsChanged, kOff);
    EXPECT_EQ(state().CountdownHold, kOff);
    EXPECT_EQ(tick(), remaining("00:19:00"));
    // With SettingsChanged cleared by the save, the next Timer3 tick disables the button again.
    form1().Timer3->onTimer();
    EXPECT_FALSE(form1().Command2->enabled());
}

TEST_F(Window, ASaveThatFailsSaysSoAndKeepsTheChangesUnsaved)
{
    const QString file = prefix.driveC() + QStringLiteral("/VELLUMAX/VMX_UTY.INI");
    // A directory put in place of the settings file makes the write fail.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    form1().Text1->setText(QStringLiteral("20"));
    ui.answer(toolkit::kAnswerOk);
    form1().Timer3->onTimer();
    form1().Command2->press();
    ASSERT_EQ(ui.shown().size(), 1);
    // Only the start of the prompt is checked; the text after the line break is not fixed.
    EXPECT_TRUE(ui.shown()[0].prompt.startsWith(QStringLiteral("設定を保存できませんでした。\r\n")));
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(state().SettingsChanged, kOn);
}

// Answering No ends the program without writing: the file bytes match the snapshot and tray icon 1
// is gone.
TEST_F(Window, LeavingWithUnsavedChangesAsksAndNoKeepsTheFile)
{
    const QByteArray before = settingsFile();
    form1().Text1->setText(QStringLiteral("20"));
    ui.answer(toolkit::kAnswerNo);
    form1().popexit->choose();
    EXPECT_TRUE(program().ended());
    EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("終了前に、設定を保存し直しますか？"));
    EXPECT_EQ(ui.shown().last().style, 36);
    EXPECT_EQ(ui.shown().last().title, QStringLiteral("VELLUMAX Utility"));
    EXPECT_EQ(settingsFile(), before);
    EXPECT_FALSE(tray.hasIcon(1));
}

// Answering Yes on unload saves with no further confirmation, so the question is the only message
// shown.
TEST_F(Window, LeavingWithYesSavesWithoutConfirming)
{
    form1().Text1->setText(QStringLiteral("20"));
    ui.answer(toolkit::kAnswerYes);
    form1().unload();
    EXPECT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(setting(QStringLiteral("TimeGap")), QStringLiteral("20"));
    EXPECT_EQ(program().exitCode(), 0);
}

// HIDEICO is chosen before minimising; minimising hides the window, changes the caption and
// enables popresize.
TEST_F(Window, MinimisingAndRestoring)
{
    form1().HIDEICO->choose();
    const double width = form1().width();
    const double height = form1().height();
    form1().setWindowState(toolkit::WindowState::Minimized);
    EXPECT_EQ(form1().caption(), QStringLiteral("VMXuty32"));
    EXPECT_FALSE(form1().visible());
    EXPECT_TRUE(form1().popresize->enabled());
    // The mini window stays closed without IcoTime.
    EXPECT_TRUE(mini.calls.isEmpty());
    // The window is resized while minimised; restoring brings back the size it had before
    // minimising.
    form1().move(form1().left(), form1().top(), width + 600, height + 600);
    form1().popresize->choose();
    EXPECT_EQ(form1().windowState(), toolkit::WindowState::Normal);
    EXPECT_EQ(form1().caption(), QStringLiteral("VELLUMAX Utility 32"));
    EXPECT_TRUE(form1().visible());
    EXPECT_EQ(form1().width(), width);
    EXPECT_EQ(form1().height(), height);
    EXPECT_FALSE(form1().popresize->enabled());
}

TEST_F(Window, TheFrameAroundLabel1FollowsItsWidth)
{
    // A short caption and the stopped text doubled show that the lines follow the label's width.
    for (const QString& text : { QStringLiteral("短い"), utility::kStoppedText + utility::kStoppedText }) {
        form1().Label1->setCaption(text);
        // The frame's right edge is 40 beyond the label's right edge.
        const double right = form1().Label1->left() + form1().Label1->width() + 40;
        EXPECT_EQ(form1().Line1->x2(), right);
        EXPECT_EQ(form1().Line3->x2(), right);
        EXPECT_EQ(form1().Line4->x1(), right);
        EXPECT_EQ(form1().Line4->x2(), right);
    }
}

TEST_F(Window, ALeftClickOnTheTrayIconOpensThePopup)
{
    // The callback runs while the popup is open: Timer2 must be running at 3000 ms then.
    ui.popup([this](toolkit::Menu& menu) {
        EXPECT_EQ(menu.name(), QStringLiteral("popup"));
        EXPECT_TRUE(form1().Timer2->running());
        EXPECT_EQ(form1().Timer2->interval(), 3000);
        menu.closePopup();
    });
    // A mouse move over the tray icon opens nothing; only a left button press does.
    press(platform::WM_MOUSEMOVE);
    EXPECT_TRUE(ui.popups().isEmpty());
    press(platform::WM_LBUTTONDOWN);
    EXPECT_EQ(ui.popups(), QStringList { QStringLiteral("popup") });
    form1().Timer2->fire();
    // Firing Timer2 stops it by setting its interval to 0.
    EXPECT_EQ(form1().Timer2->interval(), 0);
    // Exit from the popup.
    ui.popup([](toolkit::Menu&) {});
    press(platform::WM_LBUTTONDOWN);
    form1().popexit->choose();
    EXPECT_TRUE(program().ended());
}

// The watchdog on a real context menu: a menu left standing closes by
// itself.
class TrayMenu : public UtilityFixture
{
};

// With the real Qt UI, the menu opened by the press must close by itself, with Timer2 left at 0.
TEST_F(TrayMenu, AMenuLeftStandingClosesByItself)
{
    toolkit::QtUi qtUi;
    program(&qtUi).start();
    ASSERT_FALSE(program().ended());
    bool closedByTheTest = false;
    // The 20-second safety timer records whether the menu is still open and closes it, so a
    // failing run ends instead of hanging.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        closedByTheTest = form1().popup->popupOpen();
        form1().popup->closePopup();
    });
    safety.start(20000);
    press(platform::WM_LBUTTONDOWN);
    EXPECT_FALSE(closedByTheTest) << "the menu stayed open";
    EXPECT_FALSE(form1().popup->popupOpen());
    EXPECT_EQ(form1().Timer2->interval(), 0);
}

} // namespace
