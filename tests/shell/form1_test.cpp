// SPDX-License-Identifier: MIT
// The built main window against its layout, the display font, and the
// resize and closing handling.
#include "mainwindow/applyformfont.h"
#include "mainwindow/form1layout.h"
#include "programfixture.h"

#include <QApplication>

namespace
{

using Form1Test = ProgramFixture;

TEST_F(Form1Test, BuiltAsTheLayoutSays)
{
    mainwindow::Form1& form = program().form1;
    for (const mainwindow::ControlSpec& c : mainwindow::form1Controls()) {
        if (c.kind == mainwindow::ControlKind::Frame || c.kind == mainwindow::ControlKind::Line)
            continue;
        toolkit::Control* control = form.find(c.name, c.index);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->left(), c.left) << c.name;
        EXPECT_EQ(control->top(), c.top) << c.name;
        EXPECT_EQ(control->width(), c.width) << c.name;
        EXPECT_EQ(control->height(), c.height) << c.name;
        EXPECT_EQ(control->visible(), c.visible) << c.name;
    }
    EXPECT_EQ(form.caption(), QStringLiteral("Vellumator"));
    EXPECT_EQ(form.Command3->caption(), QStringLiteral("設定保存"));
    EXPECT_EQ(form.Timer2->interval(), 1000);
    EXPECT_EQ(form.OPTMENU.count(), 5);
    EXPECT_FALSE(form.DROPOK->visible());
}

// ApplyFormFont is given System at size 11. Buttons and lists take it, while the drive box keeps
// the font it had before the call. The heights of Text2, Label10 and Picture1 are checked against
// fixed values afterwards.
TEST_F(Form1Test, ApplyFormFontSkipsTheKindsWithoutAFont)
{
    mainwindow::Form1& form = program().form1;
    // The font is read before the call so that the later comparison shows it was left untouched,
    // whatever font the form started with.
    const QString before = form.Drive1->fontName();
    mainwindow::ApplyFormFont(form, QStringLiteral("System"), 11);
    EXPECT_EQ(form.Command1->fontName(), QStringLiteral("System"));
    EXPECT_EQ(form.Command1->fontSize(), 11);
    EXPECT_EQ(form.List1->fontName(), QStringLiteral("System"));
    EXPECT_EQ(form.Text2->height(), 285);
    EXPECT_EQ(form.Label10->height(), 220);
    EXPECT_EQ(form.Drive1->fontName(), before);
    EXPECT_EQ(form.Picture1->height(), 1870);
}

// Every closing test starts from a running program that read TIMEGAP 5 and READDIR C:\WINDOWS. If
// start ends the program, the fixture fails before the test body runs.
class ClosingTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The settings lines end in CR LF, the same form the later checks on settingsBytes look
        // for.
        writeSettings("[TIMEGAP]=5\r\n[READDIR]=C:\\WINDOWS\r\n");
        program().start();
        ASSERT_FALSE(program().ended());
    }
    // These helpers only change the window state; the tests observe whatever the form does in
    // response.
    void minimise() { program().form1.setWindowState(toolkit::WindowState::Minimized); }
    void restore() { program().form1.setWindowState(toolkit::WindowState::Normal); }
};

// With a change pending, minimising sets the short caption and clears the changed flag, and
// restoring sets the long caption. Closing afterwards still shows one question, which is answered
// No, and the program ends.
TEST_F(ClosingTest, ChangeMinimiseRestoreCloseAsks)
{
    program().state.SettingsChanged = QStringLiteral("ON");
    minimise();
    EXPECT_EQ(program().form1.caption(), QStringLiteral("VELMAX32"));
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("OFF"));
    restore();
    EXPECT_EQ(program().form1.caption(), QStringLiteral("Vellumator 32"));
    // The answer is queued before unload so the message the form shows takes it. ui.shown()
    // records the prompt and style of each message shown.
    ui.answer(toolkit::kAnswerNo);
    EXPECT_TRUE(program().form1.unload());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt, QStringLiteral("終了前に、設定を保存し直しますか？"));
    EXPECT_EQ(ui.shown()[0].style, 35);
    EXPECT_TRUE(program().ended());
}

// The mini countdown window comes with the minimise when the countdown is
// to show on the icon and there is an interval, and goes with the restore.
TEST_F(ClosingTest, TheMiniWindowComesAndGoesWithTheMinimise)
{
    // The lambda looks for Form17 among all top-level widgets by object name and counts it only
    // while it is visible, because a hidden window can still exist.
    const auto miniShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("Form17") && w->isVisible())
                return true;
        return false;
    };
    program().state.CountdownOnIcon = QStringLiteral("ON");
    minimise();
    EXPECT_TRUE(miniShown());
    restore();
    EXPECT_FALSE(miniShown());
    // With an interval of 0 in Text2 there is no countdown, so the next minimise must not bring up
    // the mini window.
    program().form1.Text2->setText(QStringLiteral("0"));
    minimise();
    EXPECT_FALSE(miniShown());
}

// Closing through popexit while minimised ends the program without any message, although a change
// was pending before the minimise.
TEST_F(ClosingTest, ChangeMinimiseCloseDoesNotAsk)
{
    program().state.SettingsChanged = QStringLiteral("ON");
    minimise();
    program().form1.popexit->choose();
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_TRUE(program().ended());
}

// A change made while minimised is cleared by the restore, so choosing ULD afterwards shows
// nothing.
TEST_F(ClosingTest, ChangeWhileMinimisedDoesNotCountAfterRestoring)
{
    minimise();
    program().state.SettingsChanged = QStringLiteral("ON");
    restore();
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("OFF"));
    program().form1.ULD->choose();
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Cancel makes unload return false and leaves both the program and the flag as they were. A Yes
// then writes the settings, with ChangeInterval 7 stored as TIMEGAP.
TEST_F(ClosingTest, CancelKeepsRunningYesSavesSilently)
{
    program().state.SettingsChanged = QStringLiteral("ON");
    ui.answer(toolkit::kAnswerCancel);
    EXPECT_FALSE(program().form1.unload());
    EXPECT_FALSE(program().ended());
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("ON"));

    program().state.ChangeInterval = 7;
    ui.answer(toolkit::kAnswerYes);
    EXPECT_TRUE(program().form1.unload());
    EXPECT_EQ(ui.shown().size(), 2); // the question, and no confirmation
    EXPECT_TRUE(settingsBytes().contains("[TIMEGAP]=7\r\n"));
    EXPECT_TRUE(program().ended());
}

// The second queued OK moves the clock by 4 while the confirmation is open. StartTime ending at
// before + 4 shows that it is set only after the confirmation is dismissed.
TEST_F(ClosingTest, SaveButtonConfirmsAndKeepsReadDirInListMode)
{
    ui.answer(toolkit::kAnswerOk); // the list is empty
    program().form1.Option1[1]->setValue(true);
    program().state.ReadDir = QStringLiteral("C:\\KEEP");
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(4); });
    const int before = program().state.StartTime;
    program().Command3_Click();
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[1].prompt, QStringLiteral("設定を保存しました。"));
    EXPECT_EQ(ui.shown()[1].style, 64);
    EXPECT_EQ(program().state.StartTime, before + 4);
    // READDIR keeps C:\KEEP even though the list mode is on.
    EXPECT_TRUE(settingsBytes().contains("[READDIR]=C:\\KEEP\r\n"));
}

TEST_F(ClosingTest, SaveThatFailsNamesTheFileAndKeepsTheChangedFlag)
{
    // A folder now stands at the settings path, so the write fails. The single message names
    // VELLUMAX.INI and the changed flag stays ON.
    QFile::remove(settingsHostPath());
    QDir().mkpath(settingsHostPath());
    program().state.SettingsChanged = QStringLiteral("ON");
    ui.answer(toolkit::kAnswerOk);
    program().Command3_Click();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.shown()[0].prompt.contains(QStringLiteral("VELLUMAX.INI")));
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("ON"));
}

} // namespace

// The TIMEGAP value of 5 reaches Text2 and the scroll bar. With two bitmaps in C:\WINDOWS for
// File1, a minimise and restore runs a tick, and the label shows the interval as 00:05:00.
TEST_F(ClosingTest, RestoringTheWindowRunsATickThatCountsTheInterval)
{
    // The interval read at start-up reached the box, its scroll bar and the
    // countdown.
    EXPECT_EQ(program().form1.Text2->text(), QStringLiteral("5"));
    EXPECT_EQ(program().form1.VScroll1->value(), 5);
    // Each file holds only the two bytes BM.
    for (const char* name : { "ONE.BMP", "TWO.BMP" })
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/") + QLatin1String(name), "BM");
    ASSERT_TRUE(program().form1.File1->setPath(QStringLiteral("C:\\WINDOWS")).ok());
    minimise();
    restore();
    EXPECT_EQ(program().form1.Label10->caption(), QStringLiteral("壁紙変更までの時間 00:05:00"));
}
