// SPDX-License-Identifier: MIT
#include "fakes/scriptedui.h"
#include "probeform.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// A prefix with pictures in C:\WALL, a ready drive D: and a drive Q: whose
// target is missing (not ready).
class FiringFixture
{
public:
    // Writes the files and links the drives first, then builds DosFiles from the world and the
    // form from DosFiles. It ends on List1 with three items, the drive box refreshed and the
    // directory at C:\WALL, with the log empty.
    FiringFixture()
    {
        // The file box lists these from C:\WALL; the file-index case expects its second entry to
        // be B.RLE.
        for (const char* name : { "a.bmp", "B.RLE", "c.txt" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/WALL/") + QString::fromUtf8(name), "x");
        // Sub is the only subdirectory of C:\WALL. The double-click test relies on this when it
        // takes the last row of the directory box to be Sub.
        QDir().mkpath(prefix.driveC() + QStringLiteral("/WALL/Sub"));
        QDir().mkpath(prefix.root() + QStringLiteral("/d/PICS"));
        platform::DosWorld& world = prefix.world();
        // d: points at a directory that exists, so D: is ready. q: points at a path that is never
        // created, so Q: is not ready.
        QFile::link(prefix.root() + QStringLiteral("/d"), prefix.prefix() + QStringLiteral("/dosdevices/d:"));
        QFile::link(prefix.root() + QStringLiteral("/missing"), prefix.prefix() + QStringLiteral("/dosdevices/q:"));
        files = std::make_unique<platform::DosFiles>(world);
        form = std::make_unique<ProbeForm>(ui, *files);
        form->List1->setItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        // The refresh comes after both links exist, so the drive box is filled with D: and Q: in
        // place.
        form->Drive1->refresh();
        // Setting the start directory can run handlers; the clear below drops them so that no case
        // starts with a logged call.
        EXPECT_TRUE(form->Dir1->setPath(QStringLiteral("C:\\WALL")).ok());
        form->log.clear();
    }
    // Members are built in this order and destroyed in reverse: the form first, then files, and
    // the prefix directory last, after everything that uses it.
    testsupport::TempPrefix prefix;
    fakes::ScriptedUi ui;
    std::unique_ptr<platform::DosFiles> files;
    std::unique_ptr<ProbeForm> form;
};

// One row of the table. change is the step under test, and expectedLog is the exact text of the
// handlers it must run. state, when given, is a summary of the form compared with expectedState.
struct FiringCase {
    const char* name;
    std::function<void(ProbeForm&)> before; // not logged
    std::function<void(ProbeForm&, fakes::ScriptedUi&)> change;
    const char* expectedLog;
    // state and expectedState have defaults, so a row that checks only the log can leave them off.
    std::function<QString(ProbeForm&)> state = {};
    const char* expectedState = "";
};
VMX_PRINTS_AS_NAME(FiringCase)

class Firing : public ::testing::TestWithParam<FiringCase>
{
};

// Each row builds a fresh fixture, so nothing carries over from one case to the next.
TEST_P(Firing, RunsWhatTheRuleSays)
{
    FiringFixture fx;
    const FiringCase& c = GetParam();
    if (c.before)
        c.before(*fx.form);
    // The second clear drops whatever handlers before ran, so only the change is judged.
    fx.form->log.clear();
    c.change(*fx.form, fx.ui);
    // A handler run during another handler appears inside that one's parentheses, as in
    // "Text2_Change(VScroll1_Change())". Calls that follow one another are simply joined.
    EXPECT_EQ(fx.form->log, QString::fromUtf8(c.expectedLog));
    if (c.state) {
        EXPECT_EQ(c.state(*fx.form), QString::fromUtf8(c.expectedState));
    }
}

using F = ProbeForm;
using U = fakes::ScriptedUi;

// Gives "index:text", for example "1:b" with the second item selected and "-1:" with nothing
// selected.
QString listState(F& f) { return QStringLiteral("%1:%2").arg(f.List1->listIndex()).arg(f.List1->text()); }
// Gives the three Option1 values, a bar, then Option2 and Option3. For example, "010|01" means
// Option1[1] and Option3 are set.
QString options(F& f)
{
    QString s;
    for (int i = 0; i < 3; ++i)
        s += f.Option1[i]->value() ? u'1' : u'0';
    return s + u'|' + (f.Option2->value() ? u'1' : u'0') + (f.Option3->value() ? u'1' : u'0');
}
// Gives the drive, the directory box path and the file box path separated by blanks, for example
// "C: C:\WALL C:\WALL".
QString dirState(F& f) { return f.Drive1->drive() + u' ' + f.Dir1->path() + u' ' + f.File1->path(); }

// The last lambda names each instance after its row, so a failure reports for example
// Table/Firing.RunsWhatTheRuleSays/ListClear.
INSTANTIATE_TEST_SUITE_P(Table, Firing,
    ::testing::Values(
        // List boxes.
        FiringCase {
            "ListIndexDifferent", {}, [](F& f, U&) { f.List1->setListIndex(1); }, "List1_Click()", listState, "1:b" },
        FiringCase { "ListIndexSame", [](F& f) { f.List1->setListIndex(1); },
            [](F& f, U&) { f.List1->setListIndex(1); }, "", listState, "1:b" },
        FiringCase { "ListIndexNone", [](F& f) { f.List1->setListIndex(1); },
            [](F& f, U&) { f.List1->setListIndex(-1); }, "List1_Click()", listState, "-1:" },
        FiringCase { "ListIndexClearThenSetRunsAgain", [](F& f) { f.List1->setListIndex(1); },
            [](F& f, U&) {
                // Going to -1 and then back to 1 are two real changes, so Click runs twice even
                // though the index ends where it began.
                f.List1->setListIndex(-1);
                f.List1->setListIndex(1);
            },
            "List1_Click()List1_Click()", listState, "1:b" },
        FiringCase { "ListIndexOutOfRangeChangesNothing", [](F& f) { f.List1->setListIndex(1); },
            [](F& f, U&) {
                // 3 is past the last of the three items and -2 is below -1. Both are ignored:
                // nothing runs and the selection stays at 1.
                f.List1->setListIndex(3);
                f.List1->setListIndex(-2);
            },
            "", listState, "1:b" },
        // QListWidget::takeItem and clear() emit currentRowChanged: nothing may run.
        FiringCase { "ListRemoveItem", [](F& f) { f.List1->setListIndex(2); }, [](F& f, U&) { f.List1->removeItem(0); },
            "", listState, "-1:" },
        FiringCase { "ListClear", [](F& f) { f.List1->setListIndex(0); }, [](F& f, U&) { f.List1->clear(); }, "",
            listState, "-1:" },
        FiringCase { "ListRefill", [](F& f) { f.List1->setListIndex(0); },
            [](F& f, U&) { f.List1->setItems({ QStringLiteral("x") }); }, "", listState, "-1:" },
        FiringCase { "ListAddBeforeSelectionKeepsIt", [](F& f) { f.List1->setListIndex(1); },
            [](F& f, U&) { f.List1->addItem(QStringLiteral("z"), 0); }, "", listState, "2:b" },
        FiringCase { "ListReplaceKeepsSelection", [](F& f) { f.List1->setListIndex(1); },
            [](F& f, U&) { f.List1->setList(1, QStringLiteral("B")); }, "", listState, "1:B" },
        // Check boxes, option buttons and their sets.
        FiringCase { "CheckDifferent", {}, [](F& f, U&) { f.Check1->setValue(1); }, "Check1_Click()" },
        FiringCase { "CheckSame", [](F& f) { f.Check1->setValue(1); }, [](F& f, U&) { f.Check1->setValue(1); }, "" },
        FiringCase { "OptionSelect", [](F& f) { f.Option1[0]->setValue(true); },
            [](F& f, U&) { f.Option1[2]->setValue(true); }, "Option1_Click(2)()", options, "001|00" },
        FiringCase { "OptionSelectAgainStillRuns", [](F& f) { f.Option1[2]->setValue(true); },
            [](F& f, U&) { f.Option1[2]->setValue(true); }, "Option1_Click(2)()", options, "001|00" },
        FiringCase { "OptionClearRunsNothing", [](F& f) { f.Option1[2]->setValue(true); },
            [](F& f, U&) { f.Option1[2]->setValue(false); }, "", options, "000|00" },
        FiringCase { "FrameIsItsOwnSet",
            [](F& f) {
                // Option1[1] and Option2 are set first. Choosing Option3 clears Option2 but leaves
                // Option1[1] set, as "010|01" shows, so the three Option1 buttons form a separate
                // set from Option2 and Option3.
                f.Option1[1]->setValue(true);
                f.Option2->setValue(true);
            },
            [](F& f, U&) { f.Option3->setValue(true); }, "Option3_Click()", options, "010|01" },
        // Text boxes and scroll bars, which write each other.
        FiringCase { "TextNestsScrollBar", {}, [](F& f, U&) { f.Text2->setText(QStringLiteral("7")); },
            "Text2_Change(VScroll1_Change())",
            [](F& f) { return f.Text2->text() + u'/' + QString::number(f.VScroll1->value()); }, "7/7" },
        FiringCase { "TextSame", [](F& f) { f.Text2->setText(QStringLiteral("7")); },
            [](F& f, U&) { f.Text2->setText(QStringLiteral("7")); }, "" },
        FiringCase { "ScrollNestsTextThenStops", {}, [](F& f, U&) { f.VScroll1->setValue(30); },
            "VScroll1_Change(Text2_Change())", [](F& f) { return f.Text2->text(); }, "30" },
        FiringCase { "ScrollClampsToRange", {}, [](F& f, U&) { f.VScroll1->setValue(5000); },
            "VScroll1_Change(Text2_Change())", [](F& f) { return f.Text2->text(); }, "1439" },
        FiringCase {
            "ScrollSame", [](F& f) { f.VScroll1->setValue(30); }, [](F& f, U&) { f.VScroll1->setValue(30); }, "" },
        // QScrollBar::setRange emits valueChanged: only a moved value may run Change.
        FiringCase { "ScrollRangeKeepingValue", [](F& f) { f.VScroll1->setValue(30); },
            [](F& f, U&) { f.VScroll1->setRange(1, 32760); }, "" },
        FiringCase { "ScrollRangeMovingValue", [](F& f) { f.VScroll1->setValue(0); },
            [](F& f, U&) { f.VScroll1->setRange(1, 1439); }, "VScroll1_Change(Text2_Change())",
            [](F& f) { return f.Text2->text(); }, "1" },
        FiringCase { "LabelCaption", {},
            [](F& f, U&) {
                // Only the first call changes the caption, so Change runs once.
                f.Label1->setCaption(QStringLiteral("x"));
                f.Label1->setCaption(QStringLiteral("x"));
            },
            "Label1_Change()" },
        // Drive, directory and file boxes.
        FiringCase { "DriveDifferent", {}, [](F& f, U&) { (void)f.Drive1->setDrive(QStringLiteral("d:\\anything")); },
            "Drive1_Change(Dir1_Change(File1_PathChange()))", dirState, "D: D:\\ D:\\" },
        FiringCase { "DriveSame", {}, [](F& f, U&) { (void)f.Drive1->setDrive(QStringLiteral("C:")); }, "", dirState,
            "C: C:\\WALL C:\\WALL" },
        FiringCase { "DriveNotReadySetBack", {},
            [](F& f, U& ui) {
                // The scripted UI is given the reply 1 before the not-ready Q: is chosen. Drive1
                // then goes back to C:, which runs Change again inside the first, while the
                // directory and file boxes never leave C:\WALL.
                ui.answer(1);
                (void)f.Drive1->setDrive(QStringLiteral("Q:"));
            },
            "Drive1_Change(Drive1_Change())", dirState, "C: C:\\WALL C:\\WALL" },
        FiringCase { "DirectoryDifferent", {}, [](F& f, U&) { (void)f.Dir1->setPath(QStringLiteral("c:\\wall\\sub")); },
            "Dir1_Change(File1_PathChange())", dirState, "C: C:\\WALL\\Sub C:\\WALL\\Sub" },
        FiringCase { "DirectorySame", {}, [](F& f, U&) { (void)f.Dir1->setPath(QStringLiteral("C:\\WALL")); }, "" },
        FiringCase { "FilePathRunsPathChangeSamePathAndPatternNothing", [](F& f) { f.File1->setListIndex(0); },
            [](F& f, U&) {
                (void)f.File1->setPath(QStringLiteral("C:\\WALL\\SUB"));
                (void)f.File1->setPath(QStringLiteral("C:\\WALL\\SUB"));
                (void)f.File1->setPath(QStringLiteral("C:\\WALL"));
                // The log holds two PathChanges, for the move to SUB and the move back to WALL.
                // The repeated SUB and the *.* pattern add nothing, and the case expects the
                // earlier selection gone (-1).
                f.File1->setPattern(QStringLiteral("*.*"));
            },
            "File1_PathChange()File1_PathChange()", [](F& f) { return QString::number(f.File1->listIndex()); }, "-1" },
        FiringCase { "FileIndexDifferentThenSame", {},
            [](F& f, U&) {
                // The first call selects B.RLE and runs Click; the second is no change and runs
                // nothing.
                f.File1->setListIndex(1);
                f.File1->setListIndex(1);
            },
            "File1_Click()", [](F& f) { return f.File1->fileName(); }, "B.RLE" },
        // Timers run only while enabled with an interval.
        FiringCase { "TimerStoppedByIntervalZero", {},
            [](F& f, U&) {
                // Only the first fire runs Timer. After interval 0 the timer does not run, and
                // with interval 500 but disabled it does not run either.
                f.Timer2->fire();
                f.Timer2->setInterval(0);
                f.Timer2->fire();
                f.Timer2->setInterval(500);
                f.Timer2->setEnabled(false);
                f.Timer2->fire();
            },
            "Timer2_Timer()" }),
    [](const auto& info) { return std::string(info.param.name); });

// The window state: set by code, the resize handling runs at once and the
// window manager's report of that state afterwards runs nothing; a state the
// user gives the window runs it once.
TEST(FormWindowState, ResizeHandlingRunsOncePerChange)
{
    FiringFixture fx;
    ProbeForm& f = *fx.form;
    f.show();
    EXPECT_EQ(f.log, QStringLiteral("Form_Resize()")) << "the first show runs it";
    f.log.clear();

    f.setWindowState(toolkit::WindowState::Minimized);
    EXPECT_EQ(f.log, QStringLiteral("Form_Resize()"));
    EXPECT_LT(f.left(), -100000) << "a minimised window is parked off the screen";
    // Processing events lets the window system's report of the state arrive. Neither that report
    // nor setting Minimized again runs anything more, so the log keeps a single Form_Resize.
    QCoreApplication::processEvents();
    f.setWindowState(toolkit::WindowState::Minimized);
    EXPECT_EQ(f.log, QStringLiteral("Form_Resize()"));

    f.log.clear();
    // Restoring to Normal is a change set by code: Form_Resize runs once, and the report handled
    // afterwards adds nothing.
    f.setWindowState(toolkit::WindowState::Normal);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log, QStringLiteral("Form_Resize()"));
    EXPECT_EQ(f.windowState(), toolkit::WindowState::Normal);

    f.log.clear();
    // This goes around the form's own setter, so the change reaches the form only as a reported
    // window state. That report must run Form_Resize once and update windowState().
    f.window()->setWindowState(Qt::WindowMinimized); // as the window manager reports a user's minimise
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log, QStringLiteral("Form_Resize()"));
    EXPECT_EQ(f.windowState(), toolkit::WindowState::Minimized);
}

TEST(FormWindowState, StateSetBeforeTheFirstShowRunsOnceOnShowing)
{
    FiringFixture fx;
    ProbeForm& f = *fx.form;
    // Setting the state on a form never shown runs nothing. The pending state is applied at show,
    // which runs Form_Resize once and leaves the form minimised.
    f.setWindowState(toolkit::WindowState::Minimized);
    EXPECT_EQ(f.log, QString());
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.log, QStringLiteral("Form_Resize()"));
    EXPECT_EQ(f.windowState(), toolkit::WindowState::Minimized);
}

// What a user does runs the same handlers, and a MouseDown handler on a list
// already sees the pressed item selected.
TEST(UserInput, TypingClickingAndPressing)
{
    FiringFixture fx;
    ProbeForm& f = *fx.form;
    f.show();
    f.log.clear();

    // Each typed character changes Text2 ("1", then "12") and sets VScroll1 from it. So the nested
    // pair is logged twice and the bar ends at 12.
    QTest::keyClicks(f.Text2->widget(), QStringLiteral("12"));
    EXPECT_EQ(f.log, QStringLiteral("Text2_Change(VScroll1_Change())Text2_Change(VScroll1_Change())"));
    EXPECT_EQ(f.VScroll1->value(), 12);

    f.log.clear();
    QString selectedAtMouseDown;
    // The hook stores the list's text as the button goes down. Finding "b" there shows that the
    // pressed row is selected before MouseDown runs.
    f.List1->onMouseDown = [&](int button, int, double, double) {
        if (button == toolkit::kLeftButton)
            selectedAtMouseDown = f.List1->text();
    };
    // List1's widget is an item view, so the second row's rectangle gives the point to click in
    // its viewport.
    auto* view = static_cast<QAbstractItemView*>(f.List1->widget());
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(f.log, QStringLiteral("List1_Click()"));
    EXPECT_EQ(selectedAtMouseDown, QStringLiteral("b"));

    f.log.clear();
    f.Option1[0]->setValue(true);
    f.log.clear();
    // The click lands left of centre at mid height. On the option that is already selected it
    // changes nothing, so no Click is logged and the option stays set.
    QTest::mouseClick(f.Option1[0]->widget(), Qt::LeftButton, {}, QPoint(6, f.Option1[0]->widget()->height() / 2));
    EXPECT_EQ(f.log, QString()) << "clicking the selected option changes nothing";
    EXPECT_TRUE(f.Option1[0]->value());
    QTest::mouseClick(f.Option1[1]->widget(), Qt::LeftButton, {}, QPoint(6, f.Option1[1]->widget()->height() / 2));
    EXPECT_EQ(f.log, QStringLiteral("Option1_Click(1)()"));
    EXPECT_FALSE(f.Option1[0]->value());

    // The upper arrow of a scroll bar counts up; the top end is the maximum.
    f.VScroll1->move(8000, 0, 255, 1500);
    // The value is set before the clear, so only the click's own Change is left in the log.
    f.VScroll1->setValue(10);
    f.log.clear();
    // Point (8,4) is at the top of the bar, on its upper arrow. The value rises from 10 to 11, and
    // Text2 follows inside the nested Change.
    QTest::mouseClick(f.VScroll1->widget(), Qt::LeftButton, {}, QPoint(8, 4));
    EXPECT_EQ(f.VScroll1->value(), 11);
    EXPECT_EQ(f.log, QStringLiteral("VScroll1_Change(Text2_Change())"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("11"));

    f.log.clear();
    auto* dirs = static_cast<QAbstractItemView*>(f.Dir1->widget());
    // The last row of the directory box is Sub. Double-clicking it changes Dir1, which changes
    // File1's path inside its handler.
    const QRect sub = dirs->visualRect(dirs->model()->index(dirs->model()->rowCount() - 1, 0));
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, sub.center());
    EXPECT_EQ(f.log, QStringLiteral("Dir1_Change(File1_PathChange())"));
    EXPECT_EQ(f.Dir1->path(), QStringLiteral("C:\\WALL\\Sub"));
}

TEST(FormLife, ClosingRunsUnloadWhichMayCancel)
{
    FiringFixture fx;
    ProbeForm& f = *fx.form;
    // onUnload reads refuse on each call. The first close is cancelled, and the second one, made
    // after refuse is cleared, goes through.
    bool refuse = true;
    int unloads = 0;
    f.onUnload = [&](bool& cancel) {
        ++unloads;
        cancel = refuse;
    };
    f.show();
    // Closing the window runs Unload. With cancel set, the form stays loaded and visible.
    f.window()->close();
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.visible());
    refuse = false;
    f.window()->close();
    EXPECT_EQ(unloads, 2);
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(f.visible());
}

} // namespace

// A key runs KeyDown with its Windows key code and the shift state before
// the character is typed; a KeyDown that swallows the key keeps it out of
// the text and out of KeyPress.
TEST(UserInput, KeyDownReportsWindowsKeyCodes)
{
    FiringFixture fx;
    ProbeForm& f = *fx.form;
    f.show();
    QList<std::pair<int, int>> downs;
    QString pressed;
    // The handler records every key code with its shift state and sets the code for 'X' to 0. That
    // keeps the key out of the text and out of KeyPress.
    f.Text2->onKeyDown = [&](int& keyCode, int shift) {
        downs.append({ keyCode, shift });
        if (keyCode == 'X')
            keyCode = 0;
    };
    // KeyPress records each character that gets through. Only '7' should: the arrows and F1 type
    // nothing, and X is swallowed.
    f.Text2->onKeyPress = [&](int& keyAscii) { pressed += QChar(keyAscii); };

    QTest::keyClick(f.Text2->widget(), Qt::Key_Down);
    QTest::keyClick(f.Text2->widget(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(f.Text2->widget(), Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(f.Text2->widget(), Qt::Key_7);
    QTest::keyClick(f.Text2->widget(), Qt::Key_X);
    // Arrows give the toolkit's key constants, Shift and Ctrl give their masks, and F1 gives 112.
    // The digit and the letter give their character codes, '7' and 'X'.
    const QList<std::pair<int, int>> expected { { toolkit::kKeyDown, 0 }, { toolkit::kKeyUp, toolkit::kShiftMask },
        { 112, toolkit::kCtrlMask }, { '7', 0 }, { 'X', 0 } };
    EXPECT_EQ(downs, expected);
    EXPECT_EQ(pressed, QStringLiteral("7"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("7"));
}
