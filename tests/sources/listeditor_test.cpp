// SPDX-License-Identifier: MIT
// The wallpaper list editor through the real program in list mode: the
// edit line and its key guard, the row commands, the tile box, the arrow
// keys, the size peek, and a save read back from the file.
#include "programfixture.h"
#include "settings/settingsfile.h"
#include "toolkit/ui.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

// A bitmap's first 26 bytes with the given size in its information header.
QByteArray bitmapHeader(qint32 width, qint32 height)
{
    // Only the "BM" signature and the little-endian 32-bit width and height at offsets 18 and 22
    // are set. Those fields end at byte 26, which is enough for the size peek to read 640 × 480.
    QByteArray bytes(26, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    return bytes;
}

class ListEditor : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Three 640×480 headers in C:\PICS give every row a file the size peek can read.
        for (const char* name : { "A.BMP", "B.BMP", "C.BMP" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), bitmapHeader(640, 480));
    }
    // Starts in list mode with these entries.
    void startWith(const QStringList& rows)
    {
        QByteArray lines = "[READDIR]=C:\\PICS\r\n[FILEMOD]=OFF\r\n";
        for (const QString& row : rows)
            lines += row.toUtf8() + "\r\n";
        writeSettings(lines);
        program().start();
        ASSERT_FALSE(program().ended());
        // The list box must show one line per row, the same count as the settings file.
        ASSERT_EQ(form1().List1->listCount(), rows.size());
    }
    void select(int index)
    {
        // Asserting the index makes a selection the list refuses stop the test right here.
        ASSERT_TRUE(form1().List1->setListIndex(index));
        ASSERT_EQ(form1().List1->listIndex(), index);
    }
    mainwindow::Form1& form1() { return program().form1; }
    settings::AppState& state() { return program().state; }
    // Reads the texts from the model. The tests compare them with List1's items to check that the
    // two stay in step.
    QStringList entries()
    {
        QStringList texts;
        for (const settings::WallpaperEntry& e : state().Wallpapers.entries())
            texts.append(e.text());
        return texts;
    }
    static void click(toolkit::CommandButton* button) { toolkit::Control::run(button->onClick); }
    // 行追加 opens the file chooser; it is closed by its close box.
    void addRowClosingTheChooser()
    {
        // The empty handler returns without pressing any button, which counts as the chooser's
        // close box.
        ui.modal([](toolkit::Form&) {});
        click(form1().Command2);
    }
    void press(int keyCode)
    {
        // onKeyDown takes the code by reference so the handler can change it. The copy keeps the
        // caller's constant untouched.
        int code = keyCode;
        form1().Text4->onKeyDown(code, 0);
    }
};

// The third row is untiled, so flag handling shows when rows move.
const QStringList kThree { QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP"), QStringLiteral("[PAPER02]=+C:\\PICS\\B.BMP"),
    QStringLiteral("[PAPER03]=-C:\\PICS\\C.BMP") };

TEST_F(ListEditor, DeletingRenumbersKeepsTheSelectionInRangeAndEmptiesTheListAtTheEnd)
{
    startWith(kThree);
    // A "]" typed over stays as typed: only the number is rewritten.
    select(2);
    // Typed while row 2 is selected, the ")" stays in the stored text.
    form1().Text4->setText(QStringLiteral("[PAPER03)=-C:\\PICS\\C.BMP"));
    select(1);
    state().SettingsChanged = kOff;

    // Command9 deletes the selected row, B.BMP. Later rows are renumbered by rewriting only their
    // two digits, so "[PAPER03)" becomes "[PAPER02)" with the ")" kept. The selection stays at
    // index 1, now the former third row.
    click(form1().Command9);
    const QStringList left { QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP"),
        QStringLiteral("[PAPER02)=-C:\\PICS\\C.BMP") };
    EXPECT_EQ(entries(), left);
    EXPECT_EQ(form1().List1->items(), left);
    EXPECT_EQ(form1().List1->listIndex(), 1);
    EXPECT_EQ(form1().Text4->text(), left[1]);
    EXPECT_EQ(state().SettingsChanged, kOn);

    // Deleting the last row selects the one before it.
    click(form1().Command9);
    EXPECT_EQ(entries(), QStringList { left[0] });
    EXPECT_EQ(form1().List1->listIndex(), 0);
    // With a single row left, Command13 has nothing below to move to and is disabled.
    EXPECT_FALSE(form1().Command13->enabled());

    // Deleting the only row leaves no selection (-1 in both the list box and ListPosition), an
    // empty edit line, and Command9 disabled.
    click(form1().Command9);
    EXPECT_EQ(form1().List1->listCount(), 0);
    EXPECT_EQ(state().Wallpapers.count(), 0);
    EXPECT_EQ(form1().List1->listIndex(), -1);
    EXPECT_EQ(state().ListPosition, -1);
    EXPECT_EQ(form1().Text4->text(), QString());
    EXPECT_FALSE(form1().Command9->enabled());
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
}

TEST_F(ListEditor, MovingExchangesFlagsAndPathsNotKeys)
{
    startWith({ QStringLiteral("[PAPER01]=-C:\\PICS\\B.BMP"), QStringLiteral("[PAPER02]=+C:\\PICS\\A.BMP") });
    const QStringList swapped { QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP"),
        QStringLiteral("[PAPER02]=-C:\\PICS\\B.BMP") };
    select(1);
    state().SettingsChanged = kOff;

    // Command8 swaps flag and path with the row above, and each key stays with its position. "-B,
    // +A" becomes "+A, -B". The selection follows to index 0, and the tile box reads the + as 1.
    click(form1().Command8);
    EXPECT_EQ(entries(), swapped);
    EXPECT_EQ(form1().List1->items(), swapped);
    EXPECT_EQ(form1().List1->listIndex(), 0);
    EXPECT_EQ(form1().Text4->text(), swapped[0]);
    EXPECT_EQ(form1().Check1->value(), 1);
    EXPECT_EQ(state().SettingsChanged, kOn);

    // Nothing above the first row, nothing below the last.
    click(form1().Command8);
    EXPECT_EQ(entries(), swapped);
    // The first Command13 moves the row down again and swaps back. The second does nothing at the
    // last row.
    click(form1().Command13);
    EXPECT_EQ(form1().List1->listIndex(), 1);
    click(form1().Command13);
    EXPECT_EQ(form1().List1->listIndex(), 1);
    EXPECT_EQ(entries(),
        (QStringList { QStringLiteral("[PAPER01]=-C:\\PICS\\B.BMP"), QStringLiteral("[PAPER02]=+C:\\PICS\\A.BMP") }));
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A damaged key is refused once, with the time the box stayed open kept out
// of the countdown, and the line falls back to its key and old flag; the
// digits may be typed over.
TEST_F(ListEditor, TheKeyGuardRestoresKeyAndFlag)
{
    struct Case {
        const char* typed;
        bool refused;
    };
    const Case cases[] = {
        { "[PAPER02]-C:\\PICS\\B.BMP", true }, // "=" removed
        { "[PAPER02]", true }, // cut below 10 characters
        { "", true },
        { "[PAPER0X]=-C:\\PICS\\B.BMP", true }, // a letter over a digit
        { "[PAPERO2]=-C:\\PICS\\B.BMP", true },
        { "[PAPER07]=-C:\\PICS\\B.BMP", false },
    };
    startWith({ QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP"), QStringLiteral("[PAPER02]=-C:\\PICS\\B.BMP") });
    // Selecting row 0 and then row 1 reloads the edit line. Resetting the valid text gives each
    // case the same starting point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        select(0);
        select(1);
        form1().Text4->setText(QStringLiteral("[PAPER02]=-C:\\PICS\\B.BMP"));
        const qsizetype before = ui.shown().size();
        state().StartTime = 100;
        if (c.refused)
            ui.answer(toolkit::kAnswerOk, [this] { clock.advance(20); });
        form1().Text4->setText(QString::fromUtf8(c.typed));
        if (!c.refused) {
            EXPECT_EQ(ui.shown().size(), before);
            EXPECT_EQ(state().Wallpapers.at(2).text(), QString::fromUtf8(c.typed));
            continue;
        }
        ASSERT_EQ(ui.shown().size(), before + 1);
        EXPECT_EQ(ui.shown().last().prompt, QStringLiteral("それ以上は変更しないで下さい！"));
        EXPECT_EQ(ui.shown().last().style, 48);
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("設定ファイル変更"));
        EXPECT_EQ(state().StartTime, 120);
        // The line falls back to its key and old flag with the path dropped. "[PAPER02]=-" is 11
        // characters, so the caret sits at its end.
        EXPECT_EQ(form1().Text4->text(), QStringLiteral("[PAPER02]=-"));
        EXPECT_EQ(state().Wallpapers.at(2).text(), QStringLiteral("[PAPER02]=-"));
        EXPECT_EQ(form1().List1->list(1), QStringLiteral("[PAPER02]=-"));
        EXPECT_EQ(form1().Text4->selStart(), 11);
    }
}

TEST_F(ListEditor, SelectingARowMarksTheSettingsChangedAndTheTileBoxRewritesItsFlag)
{
    startWith(kThree);
    select(1);
    state().SettingsChanged = kOff;
    // Snapshot of the desktop changes, used to prove that the tile box does not apply a wallpaper.
    const qsizetype drawn = backend.shown.size();
    select(0);
    EXPECT_EQ(state().SettingsChanged, kOn) << "loading the edit line counts as a change";
    EXPECT_EQ(form1().Check1->value(), 1);

    // Clearing the box rewrites the flag in the model, the list box and the edit line, and keeps
    // the selection.
    form1().Check1->setValue(0);
    EXPECT_EQ(state().Wallpapers.at(1).text(), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));
    EXPECT_EQ(form1().List1->list(0), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));
    EXPECT_EQ(form1().Text4->text(), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));
    EXPECT_EQ(form1().List1->listIndex(), 0);
    EXPECT_EQ(backend.shown.size(), drawn) << "the desktop is not touched";

    // Typing the flag sets the box.
    form1().Text4->setText(QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP"));
    EXPECT_EQ(form1().Check1->value(), 1);
    EXPECT_EQ(state().Wallpapers.at(1).text(), QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP"));
}

// The arrows move through the list; at either end the row is selected again,
// so the selection handler reruns.
TEST_F(ListEditor, ArrowKeysMoveAndRerunAtTheEnds)
{
    startWith(kThree);
    select(1);
    int clicks = 0;
    const auto handler = form1().List1->onClick;
    // Wraps the selection handler to count how many times it runs.
    form1().List1->onClick = [&] {
        ++clicks;
        handler();
    };
    press(toolkit::kKeyDown);
    EXPECT_EQ(form1().List1->listIndex(), 2);
    clicks = 0;
    // At the last row, Down keeps index 2 but clears and reselects it. The handler therefore runs
    // twice and reloads the edit line.
    press(toolkit::kKeyDown);
    EXPECT_EQ(form1().List1->listIndex(), 2);
    EXPECT_EQ(clicks, 2) << "cleared, then selected again";
    EXPECT_EQ(form1().Text4->text(), kThree[2]);
    EXPECT_TRUE(form1().Text4->enabled());

    press(toolkit::kKeyUp);
    press(toolkit::kKeyUp);
    EXPECT_EQ(form1().List1->listIndex(), 0);
    clicks = 0;
    press(toolkit::kKeyUp);
    EXPECT_EQ(form1().List1->listIndex(), 0);
    EXPECT_EQ(clicks, 2);

    // Keys other than the arrows pass through with their code unchanged.
    int other = 'A';
    form1().Text4->onKeyDown(other, 0);
    EXPECT_EQ(other, 'A') << "other keys edit the text";
    EXPECT_EQ(form1().List1->listIndex(), 0);
}

TEST_F(ListEditor, AddingARowTakesTheTileBoxFlagAndRefusesAHundredth)
{
    startWith(kThree);
    select(2);
    ASSERT_EQ(form1().Check1->value(), 0);
    // The new row takes the next key, PAPER04, and the tile box's 0 from PAPER03's "-". It is
    // selected, and the countdown hold is released once the chooser closes.
    addRowClosingTheChooser();
    ASSERT_EQ(state().Wallpapers.count(), 4);
    EXPECT_EQ(state().Wallpapers.at(4).text(), QStringLiteral("[PAPER04]=-"));
    EXPECT_EQ(form1().List1->listIndex(), 3);
    EXPECT_EQ(form1().Text4->text(), QStringLiteral("[PAPER04]=-"));
    EXPECT_EQ(state().CountdownHold, kOff);

    // The path is typed behind the flag.
    form1().Text4->setText(QStringLiteral("[PAPER04]=-C:\\PICS\\A.BMP"));
    // Setting the box rewrites PAPER04's flag to +, so the row added next also gets +.
    form1().Check1->setValue(1);
    addRowClosingTheChooser();
    EXPECT_EQ(state().Wallpapers.at(5).text(), QStringLiteral("[PAPER05]=+"));
    EXPECT_EQ(form1().List1->items().mid(3),
        (QStringList { QStringLiteral("[PAPER04]=+C:\\PICS\\A.BMP"), QStringLiteral("[PAPER05]=+") }));
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(ListEditor, AFullListRefusesAnotherRow)
{
    QStringList rows;
    for (int i = 1; i <= 99; ++i)
        rows.append(QStringLiteral("[PAPER%1]=+C:\\PICS\\A.BMP").arg(i, 2, 10, QLatin1Char('0')));
    startWith(rows);
    select(98);
    state().SettingsChanged = kOff;
    ui.answer(toolkit::kAnswerOk);
    // A hundredth row is refused with a message. The model, the list box, the selection and
    // SettingsChanged all stay as they were.
    click(form1().Command2);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt,
        QStringLiteral("壁紙は99件までしか設定できません！\r\n不要な行を削除してから追加して下さい。"));
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(state().Wallpapers.count(), 99);
    EXPECT_EQ(form1().List1->listCount(), 99);
    EXPECT_EQ(form1().List1->listIndex(), 98);
    EXPECT_EQ(state().SettingsChanged, kOff);
}

TEST_F(ListEditor, TheSizePeekShowsWhileTheButtonIsHeldAndTheEditLineSelectsThePath)
{
    startWith(kThree);
    const QString caption = form1().Label11->caption();
    select(1);
    // Holding the left button over the list shows the selected bitmap's header size in Label11.
    // Releasing the button restores the caption.
    form1().List1->onMouseDown(toolkit::kLeftButton, 0, 0, 0);
    EXPECT_EQ(form1().Label11->caption(), QStringLiteral("設定ﾌｧｲﾙﾘｽﾄ          幅 640 × 高さ 480"));
    form1().List1->onMouseUp(toolkit::kLeftButton, 0, 0, 0);
    EXPECT_EQ(form1().Label11->caption(), caption);

    // Focus selects only the path, after the 11-character key-and-flag prefix.
    toolkit::Control::run(form1().Text4->onGotFocus);
    EXPECT_EQ(form1().Text4->selStart(), 11);
    EXPECT_EQ(form1().Text4->selLength(), kThree[1].size() - 11);
}

// Without the archiver library an archive row lists nothing and offers
// nothing to apply; the size peek leaves it alone.
TEST_F(ListEditor, AnArchiveRowWithoutTheLibraryShowsNoMembers)
{
    startWith({ QStringLiteral("[PAPER01]=+C:\\ARCS\\SEA.LZH"), QStringLiteral("[PAPER02]=+C:\\PICS\\A.BMP"),
        QStringLiteral("[PAPER03]=+C:\\PICS\\B.BMP") });
    select(1);
    // Moving from row 1 to row 0 makes the selection handler run for the archive row.
    select(0);
    EXPECT_FALSE(form1().List2->visible());
    for (toolkit::Control* c :
        { static_cast<toolkit::Control*>(form1().Command1), static_cast<toolkit::Control*>(form1().Command4),
            static_cast<toolkit::Control*>(form1().Command5), static_cast<toolkit::Control*>(form1().Command6) })
        EXPECT_FALSE(c->enabled()) << c->name().toStdString();
    EXPECT_TRUE(form1().Command9->enabled());
    const QString caption = form1().Label11->caption();
    // The archive row has no bitmap header, so the peek leaves the caption unchanged.
    form1().List1->onMouseDown(toolkit::kLeftButton, 0, 0, 0);
    EXPECT_EQ(form1().Label11->caption(), caption);
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
}

// Edits reach the file only through the save, in list order, and a fresh
// load reads them back.
TEST_F(ListEditor, TheSavedFileHoldsTheEditedList)
{
    startWith(kThree);
    select(0);
    // Traced: deleting row 0 leaves "+B, -C". Command13 moves row 0 down, giving "-C, +B" with
    // index 1 selected. The new row takes the box's 1 as "[PAPER03]=+", and the path typed behind
    // it completes A.BMP.
    click(form1().Command9);
    click(form1().Command13);
    addRowClosingTheChooser();
    form1().Text4->setText(form1().Text4->text() + QStringLiteral("C:\\PICS\\A.BMP"));
    const QStringList edited { QStringLiteral("[PAPER01]=-C:\\PICS\\C.BMP"),
        QStringLiteral("[PAPER02]=+C:\\PICS\\B.BMP"), QStringLiteral("[PAPER03]=+C:\\PICS\\A.BMP") };
    ASSERT_EQ(entries(), edited);

    ui.answer(toolkit::kAnswerOk);
    // Command3 saves, and its confirmation is the only message shown.
    toolkit::Control::run(form1().Command3->onClick);
    ASSERT_EQ(ui.prompts(), QStringList { QStringLiteral("設定を保存しました。") });
    const QByteArray bytes = settingsBytes();
    // The file ends with the rows in list order, each terminated by CRLF, after any other keys.
    EXPECT_TRUE(bytes.endsWith(edited.join(QStringLiteral("\r\n")).toUtf8() + "\r\n")) << bytes.toStdString();

    // A fresh AppState loaded from the saved path must hold the same entries.
    settings::AppState reloaded;
    ASSERT_TRUE(settings::LoadSettings(*files, state().SettingsPath, reloaded).ok());
    EXPECT_EQ(reloaded.Wallpapers, state().Wallpapers);
}

} // namespace
