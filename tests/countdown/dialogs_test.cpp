// SPDX-License-Identifier: MIT
// The countdown's settings dialogs, run from their menu items with scripted
// modal forms: what each box shows and stores, and the countdown held.
#include "countdown/countdown.h"
#include "countdown/form14.h"
#include "countdown/form16.h"
#include "countdown/form18.h"
#include "mainwindow/contextfixture.h"
#include "platform/registrystrings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{

// Settings store their switches as these strings.
const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

class DialogsTest : public ContextFixture
{
protected:
    // Each test starts with no unsaved settings, so SettingsChanged only turns ON through the
    // dialog.
    void SetUp() override
    {
        countdown::connect(context());
        state.SettingsChanged = kOff;
    }
    // Registers the script for the next modal form and opens it from the menu item. While the
    // dialog is open the countdown must be held, and once choose returns it must run again.
    template <class Dialog> void run(toolkit::Menu* item, std::function<void(Dialog&)> script)
    {
        ui.modal([this, script](toolkit::Form& form) {
            EXPECT_EQ(state.CountdownHold, kOn);
            script(static_cast<Dialog&>(form));
        });
        item->choose();
        EXPECT_EQ(state.CountdownHold, kOff);
    }
    // Reads WallpaperOriginX or WallpaperOriginY from the desktop key as a string.
    QString origin(const char* axis)
    {
        return platform::RegReadString(
            registry, platform::kDesktopKey, QStringLiteral("WallpaperOrigin") + QLatin1String(axis));
    }
};

TEST_F(DialogsTest, SizeBoxesFollowTheirBarsAndStoreWhatIsTyped)
{
    // Text typed into the width box, what the box then shows, the bar's value, the width stored on
    // 設定, and whether the settings are marked changed.
    struct Case {
        const char* typed;
        const char* shown;
        int bar;
        int stored;
        bool changed;
    };
    // The bar starts at 10; a number past its end moves it there once, and
    // again at the end the text stays as typed.
    const Case cases[] = {
        { "40000", "32000", 32000, 32000, true },
        { "-5", "0", 0, 0, true },
        { "abc", "0", 0, 0, true },
        { "12.5", "12", 12, 12, true }, // the bar writes its whole number back
        { "10", "10", 10, 10, false },
        { "1e400", "32000", 32000, 32000, true },
    };
    // Each pass starts from a width of 10 and no unsaved settings, so the box opens showing 10.
    // Typing 10 again stores the same width and marks nothing changed.
    for (const Case& c : cases) {
        state.MinWidth = 10;
        state.MinHeight = 20;
        state.SettingsChanged = kOff;
        run<countdown::Form14>(form1->SIZESET, [&](countdown::Form14& d) {
            EXPECT_EQ(d.caption(), QStringLiteral("サイズ設定"));
            EXPECT_EQ(d.Text1->text(), QStringLiteral("10"));
            EXPECT_EQ(d.VScroll1->value(), 10);
            d.Text1->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(d.Text1->text(), QString::fromUtf8(c.shown)) << c.typed;
            EXPECT_EQ(d.VScroll1->value(), c.bar) << c.typed;
            d.Command1->press();
        });
        EXPECT_EQ(state.MinWidth, c.stored) << c.typed;
        EXPECT_EQ(state.MinHeight, 20);
        EXPECT_EQ(state.SettingsChanged, c.changed ? kOn : kOff) << c.typed;
    }
    // Typed past the end while the bar already stands there: kept as typed.
    state.MinWidth = 32000;
    // The bar already stands at 32000, so 40000 does not move it and the box keeps 40000, which is
    // stored. The height bar moves from 20 to 32000 once, and 32000 is stored.
    run<countdown::Form14>(form1->SIZESET, [](countdown::Form14& d) {
        d.Text1->setText(QStringLiteral("40000"));
        EXPECT_EQ(d.Text1->text(), QStringLiteral("40000"));
        d.Text2->setText(QStringLiteral("99999999999"));
        d.Command1->press();
    });
    EXPECT_EQ(state.MinWidth, 40000);
    EXPECT_EQ(state.MinHeight, 32000);
}

TEST_F(DialogsTest, TheRuleTakesEffectAtOnceAndCancelPutsItBack)
{
    // The rule takes effect as soon as an option is chosen; Command2 restores the rule the dialog
    // opened with.
    state.TileRule = QStringLiteral("OR");
    run<countdown::Form14>(form1->SIZESET, [this](countdown::Form14& d) {
        EXPECT_TRUE(d.Option2->value());
        d.Option1->setValue(true);
        EXPECT_EQ(state.TileRule, QStringLiteral("AND"));
        d.Command2->press();
    });
    EXPECT_EQ(state.TileRule, QStringLiteral("OR"));
    EXPECT_EQ(state.SettingsChanged, kOff);
    // Closed by the close box: the rule chosen stays, nothing marked.
    run<countdown::Form14>(form1->SIZESET, [](countdown::Form14& d) {
        d.Option1->setValue(true);
        d.Text1->setText(QStringLiteral("77"));
    });
    EXPECT_EQ(state.TileRule, QStringLiteral("AND"));
    EXPECT_EQ(state.MinWidth, 0);
    EXPECT_EQ(state.SettingsChanged, kOff);
    // 設定 with another rule marks the settings changed.
    run<countdown::Form14>(form1->SIZESET, [](countdown::Form14& d) {
        EXPECT_TRUE(d.Option1->value());
        d.Option2->setValue(true);
        d.Command1->press();
    });
    EXPECT_EQ(state.TileRule, QStringLiteral("OR"));
    EXPECT_EQ(state.SettingsChanged, kOn);
}

TEST_F(DialogsTest, StopEntriesAreStoredAsTypedAndShownTrimmed)
{
    // The pointer is the default while the dialog is open and shows the hourglass at some point
    // while it saves. Box Text1[i] is stored in StopWindows[i + 1].
    run<countdown::Form16>(form1->STPWIN, [this](countdown::Form16& d) {
        EXPECT_EQ(d.caption(), QStringLiteral("ﾀｲﾑｶｳﾝﾄﾀﾞｳﾝ 停止設定"));
        EXPECT_EQ(ui.mousePointer(), toolkit::kPointerDefault);
        d.Text1[0]->setText(QStringLiteral("  メモ帳  "));
        d.Text1[4]->setText(QStringLiteral("GAME.EXE"));
        // A pasted line break would start another settings line.
        QGuiApplication::clipboard()->setText(QStringLiteral("Mail\r\n[TIMEGAP]=0"));
        // The pasted text is cut at its line break, so only "Mail" reaches the box.
        static_cast<QLineEdit*>(d.Text1[2]->widget())->paste();
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("Mail"));
        d.Command1->press();
    });
    EXPECT_TRUE(ui.pointerHistory().contains(toolkit::kPointerHourglass));
    EXPECT_EQ(state.StopWindows[1], QStringLiteral("  メモ帳  "));
    EXPECT_EQ(state.StopWindows[5], QStringLiteral("GAME.EXE"));
    EXPECT_EQ(state.StopWindows[3], QStringLiteral("Mail"));
    EXPECT_EQ(state.SettingsChanged, kOn);
    // Reopened, the stored "  メモ帳  " shows trimmed; Cancel drops the "gone" typed into the second
    // box.
    run<countdown::Form16>(form1->STPWIN, [](countdown::Form16& d) {
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("メモ帳"));
        d.Text1[1]->setText(QStringLiteral("gone"));
        d.Command2->press();
    });
    EXPECT_TRUE(state.StopWindows[2].isEmpty());
}

TEST_F(DialogsTest, OriginZeroMeansCentredAndIsWrittenAtOnce)
{
    // Nothing in the registry: both 0 and centred; 設定 writes "0" twice.
    ui.answer(toolkit::kAnswerOk);
    // With no registry values both axes open as 0 and centred, and the X box is disabled. 設定
    // raises one message, style 48, and writes "0" for both axes; the settings stay unmarked since
    // the values go to the registry.
    run<countdown::Form18>(form1->WPORIGIN, [](countdown::Form18& d) {
        EXPECT_EQ(d.Text1->text(), QStringLiteral("0"));
        EXPECT_EQ(d.Check1->value(), 1);
        EXPECT_EQ(d.Check2->value(), 1);
        EXPECT_FALSE(d.Text1->enabled());
        d.Command1->press();
    });
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt, QStringLiteral("この設定は次回壁紙切り替え\r\nから有効となります。"));
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("壁紙位置変更"));
    EXPECT_EQ(origin("X"), QStringLiteral("0"));
    EXPECT_EQ(origin("Y"), QStringLiteral("0"));
    EXPECT_EQ(state.SettingsChanged, kOff);
}

TEST_F(DialogsTest, OriginBoxesCheckBoxesAndBarsStayInStep)
{
    // Only X is stored, so X opens as 120 and not centred, while Y opens centred.
    ASSERT_TRUE(platform::RegWriteString(
        registry, platform::kDesktopKey, QStringLiteral("WallpaperOriginX"), QStringLiteral("120")));
    ui.answer(toolkit::kAnswerOk);
    // Unchecking the centre box brings back the last value, 120, and re-enables the box. A Y value
    // far below the range stores -32000, the bar's end.
    run<countdown::Form18>(form1->WPORIGIN, [](countdown::Form18& d) {
        EXPECT_EQ(d.Text1->text(), QStringLiteral("120"));
        EXPECT_EQ(d.Check1->value(), 0);
        EXPECT_EQ(d.VScroll1->value(), 120);
        // Centred, and back.
        d.Check1->setValue(1);
        EXPECT_EQ(d.Text1->text(), QStringLiteral("0"));
        EXPECT_FALSE(d.Text1->enabled());
        d.Check1->setValue(0);
        EXPECT_EQ(d.Text1->text(), QStringLiteral("120"));
        EXPECT_TRUE(d.Text1->enabled());
        // An emptied box centres; clearing the check brings 120 back.
        d.Text1->setText(QString());
        EXPECT_EQ(d.Check1->value(), 1);
        d.Check1->setValue(0);
        EXPECT_EQ(d.Text1->text(), QStringLiteral("120"));
        EXPECT_EQ(d.Check1->value(), 0);
        // The bar moved away from the centre takes the box with it.
        EXPECT_EQ(d.Check2->value(), 1);
        d.VScroll2->setValue(1);
        EXPECT_EQ(d.Check2->value(), 0);
        EXPECT_EQ(d.Text2->text(), QStringLiteral("1"));
        EXPECT_TRUE(d.Text2->enabled());
        d.Text2->setText(QStringLiteral("-99999999999"));
        EXPECT_EQ(d.VScroll2->value(), -32000);
        d.Command1->press();
    });
    EXPECT_EQ(origin("X"), QStringLiteral("120"));
    EXPECT_EQ(origin("Y"), QStringLiteral("-32000"));
    // Cancel writes nothing and says nothing.
    const qsizetype shown = ui.shown().size();
    // Command2 writes nothing to the registry and raises no message.
    run<countdown::Form18>(form1->WPORIGIN, [](countdown::Form18& d) {
        d.Text1->setText(QStringLiteral("5"));
        d.Command2->press();
    });
    EXPECT_EQ(origin("X"), QStringLiteral("120"));
    EXPECT_EQ(ui.shown().size(), shown);
}

TEST_F(DialogsTest, EnterMovesTheFocusOnAndIsSwallowed)
{
    // Return is zeroed by the key handler; any other key passes through unchanged.
    run<countdown::Form14>(form1->SIZESET, [](countdown::Form14& d) {
        int key = toolkit::kKeyReturn;
        d.Text1->onKeyPress(key);
        EXPECT_EQ(key, 0);
        key = 'a';
        d.Text1->onKeyPress(key);
        EXPECT_EQ(key, 'a');
        d.Command2->press();
    });
}

} // namespace
