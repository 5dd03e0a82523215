// SPDX-License-Identifier: MIT
#include "fakes/fakeclock.h"
#include "fakes/scriptedui.h"
#include "support/qtgtest.h"
#include "toolkit/controlarray.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/qtui.h"
#include "toolkit/timer.h"
#include "toolkit/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

using toolkit::kAnswerCancel;
using toolkit::kAnswerNo;
using toolkit::kAnswerOk;
using toolkit::kAnswerYes;

TEST(MsgBoxScripting, AnswersAndRecordsWhatWasShown)
{
    fakes::ScriptedUi ui;
    toolkit::Form form(ui, QStringLiteral("Form1"));
    // answer() returns the UI so calls chain, and queued answers are used first in, first out: the
    // first MsgBox gets Yes and the second gets Cancel.
    ui.answer(kAnswerYes).answer(kAnswerCancel);
    EXPECT_EQ(form.MsgBox(QStringLiteral("終了前に、設定を保存し直しますか？"), 35, QStringLiteral("Vellumator")),
        kAnswerYes);
    // The "\r\n" line break reaches the UI unchanged, as the prompts() list at the end confirms.
    EXPECT_EQ(form.MsgBox(QStringLiteral("a\r\nb"), 33, QStringLiteral("t")), kAnswerCancel);
    ASSERT_EQ(ui.shown().size(), 2);
    EXPECT_EQ(ui.shown()[0].prompt, QStringLiteral("終了前に、設定を保存し直しますか？"));
    EXPECT_EQ(ui.shown()[0].style, 35);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("Vellumator"));
    // Form::MsgBox passes the form's own window as the box's owner, so the scripted UI records
    // that window for the first box.
    EXPECT_EQ(ui.shown()[0].owner, form.window());
    // prompts() lists only the prompt texts, in the order the boxes were shown.
    EXPECT_EQ(
        ui.prompts(), (QStringList { QStringLiteral("終了前に、設定を保存し直しますか？"), QStringLiteral("a\r\nb") }));
}

// While a box is open, time passes and timers tick; here across midnight.
TEST(MsgBoxScripting, ClockAndTimersRunWhileTheBoxIsOpen)
{
    fakes::ScriptedUi ui;
    // The clock starts at second 86399 of a 86400-second day on the last day of the year, so the
    // first advance below crosses midnight into the next year.
    fakes::FakeClock clock(QDate(2026, 12, 31), 86399.0);
    toolkit::Form form(ui, QStringLiteral("Form1"));
    auto* timer = form.add<toolkit::Timer>(QStringLiteral("Timer2"), 1000);
    QList<double> ticks;
    timer->onTimer = [&] { ticks << clock.secondsOfDay(); };

    const double opened = clock.secondsOfDay();
    // The callback given with the answer runs while the box counts as open, before MsgBox returns;
    // here it advances the clock one second and fires the timer, three times.
    ui.answer(kAnswerOk, [&] {
        for (int i = 0; i < 3; ++i) {
            clock.advance(1);
            timer->fire();
        }
    });
    form.MsgBox(QStringLiteral("x"), 48, QStringLiteral("t"));
    // Each tick records secondsOfDay after an advance: 86399 + 1 wraps to 0, then 1, then 2.
    EXPECT_EQ(ticks, (QList<double> { 0, 1, 2 }));
    EXPECT_EQ(clock.today(), QDate(2027, 1, 1));
    const double now = clock.secondsOfDay();
    // Elapsed time is taken across the day boundary: now is 2 and opened is 86399, so now < opened
    // and 2 + 86400 - 86399 gives 3.
    EXPECT_EQ(now < opened ? now + 86400 - opened : now - opened, 3);
}

TEST(MsgBoxScripting, UnscriptedOrImpossibleAnswersFailTheTest)
{
    // EXPECT_NONFATAL_FAILURE passes only if the block records a non-fatal failure whose message
    // contains the given text; a box shown with nothing queued must produce one.
    EXPECT_NONFATAL_FAILURE(
        {
            fakes::ScriptedUi ui;
            toolkit::MsgBox(ui, nullptr, QStringLiteral("surprise"), 64, QStringLiteral("t"));
        },
        "unscripted message box");
    // Style 48 offers only an OK button, so a scripted Yes (answer code 6) cannot be pressed and
    // must be reported.
    EXPECT_NONFATAL_FAILURE(
        {
            fakes::ScriptedUi ui;
            ui.answer(kAnswerYes);
            toolkit::MsgBox(ui, nullptr, QStringLiteral("ok only"), 48, QStringLiteral("t"));
        },
        "has no button for answer 6");
    // Nothing in this block shows a box, so the failure for the unused answer can only come as the
    // UI is destroyed at the block's end.
    EXPECT_NONFATAL_FAILURE(
        {
            fakes::ScriptedUi ui;
            ui.answer(kAnswerOk);
        },
        "never used");
}

TEST(MsgBoxScripting, ModalFormsAndContextMenus)
{
    fakes::ScriptedUi ui;
    toolkit::Form main(ui, QStringLiteral("Form1"));
    toolkit::Menu* popup = main.addMenu(QStringLiteral("popup"), QStringLiteral("PopUp"));
    // Hidden from the menu bar, the menu can still be opened with popupMenu below.
    popup->setVisible(false);
    toolkit::Menu* popexit = main.addMenuItem(popup, QStringLiteral("popexit"), QStringLiteral("終了"));
    int chosen = 0;
    popexit->onClick = [&] { ++chosen; };
    // Popup scripts are used in order, one per popupMenu call: the first closes without a choice
    // and the second chooses popexit, so chosen ends at 1.
    ui.popup([](toolkit::Menu&) {}); // closed without choosing
    ui.popup([&](toolkit::Menu&) { popexit->choose(); });
    main.popupMenu(*popup);
    main.popupMenu(*popup);
    EXPECT_EQ(chosen, 1);
    // popups() records each menu opened by name, including the one closed without a choice.
    EXPECT_EQ(ui.popups(), (QStringList { QStringLiteral("popup"), QStringLiteral("popup") }));

    toolkit::Form dialog(ui, QStringLiteral("Form14"));
    QStringList events;
    dialog.onLoad = [&] { events << QStringLiteral("Load"); };
    dialog.onUnload = [&](bool&) { events << QStringLiteral("Unload"); };
    // The modal script receives the dialog while showModal runs; unloading it there fires onUnload
    // and lets showModal return.
    ui.modal([&](toolkit::Form& f) {
        events << QStringLiteral("open:") + f.name();
        f.unload();
    });
    dialog.showModal();
    // Load is logged before the script runs and Unload inside it, so the joined order is Load,
    // open, Unload.
    EXPECT_EQ(events.join(u','), QStringLiteral("Load,open:Form14,Unload"));
    EXPECT_FALSE(dialog.loaded());
}

// The real boxes: Japanese Windows 95 button texts, the exact title, the
// owner as the transient parent, and the classic answer codes.
struct RealBoxCase {
    // Used as the generated test name by the lambda that ends INSTANTIATE_TEST_SUITE_P.
    const char* name;
    int style;
    const char* buttons; // "|"-separated texts, left to right
    QMessageBox::Icon icon;
    // Matched exactly against the button texts, accelerator markers included; "Escape" sends the
    // Escape key instead.
    const char* press; // button text, or "Escape"
    // The answer code MsgBox must return for this press.
    int expected;
};
VMX_PRINTS_AS_NAME(RealBoxCase)

class RealBox : public ::testing::TestWithParam<RealBoxCase>
{
};

TEST_P(RealBox, ShowsAndAnswers)
{
    const RealBoxCase& c = GetParam();
    // With the real UI, MsgBox opens a QMessageBox and does not return until it is answered, so
    // every check on the open box must run from the poll timer inside the box's modal event loop.
    toolkit::QtUi ui;
    toolkit::Form owner(ui, QStringLiteral("Form1"));
    owner.show();
    QString seenTitle;
    QStringList seenButtons;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QWidget* seenParent = nullptr;
    bool pressed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the box is up, the active modal widget is null or not a message box, and those
        // ticks return early.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // pressed makes the box be read and answered only once, even if more ticks arrive before
        // MsgBox returns.
        if (!box || pressed)
            return;
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenParent = box->parentWidget();
        QList<QAbstractButton*> buttons = box->buttons();
        // Buttons are sorted by their x position mapped into the box, so the comparison follows
        // the on-screen layout rather than the list order buttons() gives.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* b : buttons)
            seenButtons << b->text();
        pressed = true;
        if (QString::fromUtf8(c.press) == QStringLiteral("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            // A box without Cancel cannot be escaped; press its first button.
            if (box->isVisible())
                buttons.constFirst()->click();
        } else {
            for (QAbstractButton* b : buttons)
                if (b->text() == QString::fromUtf8(c.press))
                    b->click();
        }
    });
    poll.start();
    const int answer
        = toolkit::MsgBox(ui, owner.window(), QStringLiteral("行1\r\n行2"), c.style, QStringLiteral("題名 "));
    // Stopped as soon as MsgBox returns, so the lambda, which captures locals by reference, does
    // not run again.
    poll.stop();
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(seenTitle, QStringLiteral("題名 "));
    EXPECT_EQ(seenButtons.join(u'|'), QString::fromUtf8(c.buttons));
    EXPECT_EQ(seenIcon, c.icon);
    EXPECT_EQ(seenParent, owner.window());
}

// Escape with a Cancel button (style 35) answers Cancel. Style 64 has only OK, and Escape still
// answers OK. Style 36 cannot be escaped, so the poll presses its first button and the answer is
// Yes.
INSTANTIATE_TEST_SUITE_P(Styles, RealBox,
    ::testing::Values(RealBoxCase { "Exclamation48", 48, "OK", QMessageBox::Warning, "OK", kAnswerOk },
        RealBoxCase { "Information64Escape", 64, "OK", QMessageBox::Information, "Escape", kAnswerOk },
        RealBoxCase { "OkCancel33Cancel", 33, "OK|キャンセル", QMessageBox::Question, "キャンセル", kAnswerCancel },
        RealBoxCase { "OkCancel33Ok", 33, "OK|キャンセル", QMessageBox::Question, "OK", kAnswerOk },
        RealBoxCase {
            "YesNoCancel35Yes", 35, "はい(&Y)|いいえ(&N)|キャンセル", QMessageBox::Question, "はい(&Y)", kAnswerYes },
        RealBoxCase { "YesNoCancel35Escape", 35, "はい(&Y)|いいえ(&N)|キャンセル", QMessageBox::Question, "Escape",
            kAnswerCancel },
        RealBoxCase { "YesNo36No", 36, "はい(&Y)|いいえ(&N)", QMessageBox::Question, "いいえ(&N)", kAnswerNo },
        RealBoxCase { "YesNo36CannotEscape", 36, "はい(&Y)|いいえ(&N)", QMessageBox::Question, "Escape", kAnswerYes }),
    [](const auto& info) { return std::string(info.param.name); });

// Check marks are the program's to set: choosing an item never flips them.
// A menu hidden from the bar still opens as a context menu, and a timer can
// close it while it is open.
TEST(Menus, CheckMarksVisibilityAndContextMenus)
{
    toolkit::QtUi ui;
    toolkit::Form form(ui, QStringLiteral("Form1"));
    toolkit::Menu* joutai = form.addMenu(QStringLiteral("joutai"), QStringLiteral("状態設定"));
    toolkit::Menu* item = form.addMenuItem(joutai, QStringLiteral("STCHANGE"), QStringLiteral("起動時切替"));
    int clicks = 0;
    item->onClick = [&] { ++clicks; };
    // Clicks run onClick, but the check mark stays as setChecked left it: true after this trigger
    // and false after the next.
    item->setChecked(true);
    item->action()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(item->checked());
    EXPECT_TRUE(item->action()->isChecked());
    item->setChecked(false);
    item->action()->trigger();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(item->action()->isChecked());
    item->setEnabled(false);
    // A disabled item ignores choose(): clicks stays at 2.
    item->choose();
    EXPECT_EQ(clicks, 2);
    // A separator is a plain line, not a section titled "-".
    toolkit::Menu* bar = form.addMenuItem(joutai, QStringLiteral("bar"), QStringLiteral("-"));
    // A "-" caption makes the action a separator with empty text, while caption() still reads "-".
    EXPECT_TRUE(bar->action()->isSeparator());
    EXPECT_TRUE(bar->action()->text().isEmpty());
    EXPECT_EQ(bar->caption(), QStringLiteral("-"));

    toolkit::Menu* popup = form.addMenu(QStringLiteral("popup"), QStringLiteral("PopUp"));
    form.addMenuItem(popup, QStringLiteral("popexit"), QStringLiteral("終了"));
    popup->setVisible(false);
    EXPECT_FALSE(popup->action()->isVisible());
    form.show();
    bool wasOpen = false;
    // popupMenu blocks while the menu is open; this single-shot timer fires during that wait,
    // records that the menu is open and closes it, which lets popupMenu return.
    QTimer::singleShot(100, [&] {
        wasOpen = popup->popupOpen();
        popup->closePopup();
    });
    form.popupMenu(*popup); // returns once the timer closed it
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(popup->popupOpen());
    {
        // Items added under the one name "OPTMENU" are told apart by index, and the array's
        // onClick receives the index of the item chosen.
        toolkit::ControlArray<toolkit::Menu> OPTMENU;
        toolkit::Menu* optexe = form.addMenu(QStringLiteral("OPTEXE"), QStringLiteral("ｵﾌﾟｼｮﾝ起動"));
        for (int i = 0; i < 5; ++i)
            OPTMENU.add(i, form.addMenuItem(optexe, QStringLiteral("OPTMENU"), QStringLiteral("ｵﾌﾟｼｮﾝ%1").arg(i + 1)));
        int chosen = -1;
        OPTMENU.onClick = [&](int index) { chosen = index; };
        OPTMENU[3]->choose();
        EXPECT_EQ(chosen, 3);
        // form.menu finds the same item by its name and index.
        EXPECT_EQ(form.menu(QStringLiteral("OPTMENU"), 3), OPTMENU[3]);
    }
}

TEST(MousePointer, HourglassAndBackWhateverTheRepeats)
{
    toolkit::QtUi ui;
    // Hourglass is set twice, yet the single reset to default below leaves no override cursor, and
    // a second reset keeps it null.
    ui.setMousePointer(toolkit::kPointerHourglass);
    ui.setMousePointer(toolkit::kPointerHourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // mousePointer() reads the hourglass back as 11.
    EXPECT_EQ(ui.mousePointer(), 11);
    ui.setMousePointer(toolkit::kPointerDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui.setMousePointer(toolkit::kPointerDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Twips, FifteenPerPixel)
{
    // Fifteen twips make a pixel, rounded to nearest: 7485/15 = 499, 2373.3/15 ≈ 158.2 → 158, 7/15
    // ≈ 0.47 → 0 and 8/15 ≈ 0.53 → 1.
    EXPECT_EQ(toolkit::twipsToPixels(7485), 499);
    EXPECT_EQ(toolkit::twipsToPixels(2373.3), 158);
    EXPECT_EQ(toolkit::twipsToPixels(7), 0);
    EXPECT_EQ(toolkit::twipsToPixels(8), 1);
    // The reverse multiplies by 15: 800 pixels give 12000 twips.
    EXPECT_EQ(toolkit::pixelsToTwips(800), 12000);
    fakes::ScriptedUi ui;
    toolkit::Form form(ui, QStringLiteral("Form12"));
    form.setBorderStyle(toolkit::BorderStyle::FixedDialog);
    form.move(0, 0, 4395, 2655);
    EXPECT_EQ(form.width(), 4395);
    EXPECT_EQ(form.height(), 2655);
    auto* t = form.add<toolkit::ImageBox>(QStringLiteral("Image1"));
    t->setStretch(true);
    // The control keeps the fractional twip width it was given, while its widget gets the rounded
    // 158 pixels.
    t->move(50, 45, 2373.3, 1780);
    EXPECT_DOUBLE_EQ(t->width(), 2373.3) << "designed twips read back as set";
    EXPECT_EQ(t->widget()->width(), 158);
}

} // namespace
