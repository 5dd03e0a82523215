// SPDX-License-Identifier: MIT
// The document viewers opened from the ﾍﾙﾌﾟ menu of the main window, with
// real files in a temporary prefix, scripted boxes and the fake clock.
#include "mainwindow/contextfixture.h"
#include "support/qtgtest.h"
#include "tools/form10.h"
#include "tools/form9.h"
#include "tools/tools.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using toolkit::kAnswerOk;

// Builds on ContextFixture: each test writes its documents into the prefix's VELLUMAX directory
// and opens the viewers through the main window's menu items. The modal forms and message boxes
// are scripted through ui, and time moves only through the fake clock.
class ViewerTest : public ContextFixture
{
protected:
    // StartTime starts at 1000 and the clock at 10:00:00, so a test can advance the clock while a
    // box is open and check that StartTime moved by the same amount (25 seconds turn 1000 into
    // 1025).
    void SetUp() override
    {
        // The directory exists even when a case writes no document, so in the Missing case only
        // the file itself is absent.
        QDir().mkpath(programDir());
        // The DOS form, with its trailing backslash, of the directory that programDir() gives on
        // the host.
        state.ProgramDir = QStringLiteral("C:\\VELLUMAX\\");
        state.StartTime = 1000;
        clock.setTime(10, 0, 0);
        tools::connect(context());
    }

    QString programDir() const { return prefix.driveC() + QStringLiteral("/VELLUMAX"); }
    // Writes relative to the prefix root, into the same drive_c/VELLUMAX directory that
    // programDir() names.
    void writeDocument(const QString& name, const QByteArray& bytes) const
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/") + name, bytes);
    }
    // The search walk's document: rows 3 and 10 hold "LZH"; row 2 holds it
    // in lower case and row 4 in full-width letters, which are not hits.
    void writeSearchDocument() const
    {
        // Twelve rows in UTF-8: 0 the title, 1 empty, 2 "lzh", 3 "LZH", 4 full-width, 5 to 9 the
        // numerals, 10 "UNLHA32.DLL と LZH", 11 the last.
        writeDocument(QStringLiteral("VELLUMAX.DOC"),
            QStringLiteral("VELLUMAX ドキュメント\r\n\r\nlzh の書庫\r\nLZH 書庫を使う\r\nＬＺＨ 全角\r\n"
                           "五\r\n六\r\n七\r\n八\r\n九\r\nUNLHA32.DLL と LZH\r\nおわり\r\n")
                .toUtf8());
    }
    // Opens the document viewer from the menu; the script runs while it is open.
    void openDocument(const std::function<void(tools::Form10&)>& script)
    {
        // The script has to be registered before choose(), because the form is shown modally from
        // inside choose(). A reference dynamic_cast throws std::bad_cast if the form is not a
        // Form10.
        ui.modal([script](toolkit::Form& form) { script(dynamic_cast<tools::Form10&>(form)); });
        context().form1.DOC->choose();
    }
};

TEST_F(ViewerTest, SearchWalksTheHitsThenReportsTheEndAndStartsOver)
{
    writeSearchDocument();
    openDocument([this](tools::Form10& form) {
        EXPECT_EQ(form.List1->listCount(), 12);
        EXPECT_FALSE(form.Command3->visible()) << "次 is hidden until a hit";
        form.Text1->setText(QStringLiteral("LZH"));

        // 検索 skips row 2's lower case and stops at row 3. It shows 次, disables itself and leaves
        // SearchPosition one past the hit: 3 + 1 = 4.
        form.Command2->press();
        EXPECT_EQ(form.List1->listIndex(), 3);
        EXPECT_TRUE(form.Command3->visible());
        EXPECT_FALSE(form.Command2->enabled());
        EXPECT_EQ(state.SearchPosition, 4);

        // 次 resumes at row 4, passes over the full-width row and finds row 10, so SearchPosition
        // becomes 10 + 1 = 11.
        form.Command3->press();
        EXPECT_EQ(form.List1->listIndex(), 10);
        EXPECT_EQ(state.SearchPosition, 11);

        // No row after 11 holds the text. The miss box is answered OK while the clock moves 25
        // seconds.
        ui.answer(kAnswerOk, [this] { clock.advance(25); });
        form.Command3->press();
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown()[0].prompt, QStringLiteral("見つかりません！"));
        EXPECT_EQ(ui.shown()[0].style, 48);
        EXPECT_EQ(ui.shown()[0].title, QStringLiteral("検索"));
        EXPECT_EQ(ui.shown()[0].owner, form.window());
        EXPECT_EQ(state.StartTime, 1025) << "the time the box was open is not counted";
        EXPECT_FALSE(form.Command3->visible());
        EXPECT_TRUE(form.Command2->enabled());
        // After the miss the search is reset: nothing is selected, the position is back at 0, 検索
        // is enabled again and 次 is hidden.
        EXPECT_EQ(form.List1->listIndex(), -1);
        EXPECT_EQ(state.SearchPosition, 0);

        form.Command2->press();
        EXPECT_EQ(form.List1->listIndex(), 3) << "the next search starts at the first row";
    });
    // The whole walk happened in a single Form10; the miss box is not counted among the modal
    // forms.
    EXPECT_EQ(ui.modalForms(), QStringList { QStringLiteral("Form10") });
}

TEST_F(ViewerTest, CharactersMatchExactly)
{
    writeSearchDocument();
    // Each finds only its own row, or nothing: no case or width folding.
    const std::vector<std::pair<QString, int>> cases = { { QStringLiteral("lzh"), 2 }, { QStringLiteral("ＬＺＨ"), 4 },
        { QStringLiteral("Lzh"), -1 }, { QStringLiteral("ｌｚｈ"), -1 }, { QStringLiteral("ﾄﾞｷｭﾒﾝﾄ"), -1 },
        { QStringLiteral("ドキュメント"), 0 } };
    openDocument([&](tools::Form10& form) {
        for (const auto& [text, row] : cases) {
            // Each case starts from a fresh search. A hit leaves 検索 disabled and the position past
            // the hit, so both are reset here.
            state.SearchPosition = 0;
            form.Command2->setEnabled(true);
            form.Text1->setText(text);
            // An OK answer is queued only for the cases expected to miss; a hit shows no box.
            if (row < 0)
                ui.answer(kAnswerOk);
            form.Command2->press();
            EXPECT_EQ(form.List1->listIndex(), row) << text.toStdString();
        }
    });
    // One prompt for each of the three misses: mixed case, full-width lower case and half-width
    // katakana.
    EXPECT_EQ(ui.prompts(),
        (QStringList { QStringLiteral("見つかりません！"), QStringLiteral("見つかりません！"),
            QStringLiteral("見つかりません！") }));
}

TEST_F(ViewerTest, ReopeningAfterAHitGoesOnAfterIt)
{
    writeSearchDocument();
    openDocument([](tools::Form10& form) {
        form.Text1->setText(QStringLiteral("LZH"));
        form.Command2->press();
        EXPECT_EQ(form.List1->listIndex(), 3);
        // 閉じる unloads the viewer.
        form.Command1->press();
        EXPECT_FALSE(form.loaded());
    });
    // Closing the viewer releases the countdown hold.
    EXPECT_EQ(state.CountdownHold, QStringLiteral("OFF"));
    // The new viewer starts with no selection and its buttons reset. SearchPosition is still 4, so
    // the next search goes on from there and finds row 10.
    openDocument([](tools::Form10& form) {
        EXPECT_FALSE(form.Command3->visible());
        EXPECT_TRUE(form.Command2->enabled());
        EXPECT_EQ(form.List1->listIndex(), -1);
        form.Text1->setText(QStringLiteral("LZH"));
        form.Command2->press();
        EXPECT_EQ(form.List1->listIndex(), 10);
    });
}

TEST_F(ViewerTest, AnEmptySearchBoxOnlyAsks)
{
    writeSearchDocument();
    openDocument([this](tools::Form10& form) {
        form.Text1->setText(QStringLiteral("LZH"));
        form.Command2->press();
        // With the text cleared, 次 only asks for text. The clock moves 7 seconds while the box is
        // open, giving StartTime 1007.
        form.Text1->setText(QString());
        ui.answer(kAnswerOk, [this] { clock.advance(7); });
        form.Command3->press();
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.shown()[0].prompt, QStringLiteral("検索文字を入力して下さい。"));
        EXPECT_EQ(ui.shown()[0].style, 48);
        EXPECT_EQ(ui.shown()[0].title, QStringLiteral("検索"));
        EXPECT_EQ(state.StartTime, 1007);
        // The asking box changes nothing: the selection, the position 4 and both buttons stay as
        // the hit left them.
        EXPECT_EQ(form.List1->listIndex(), 3);
        EXPECT_EQ(state.SearchPosition, 4);
        EXPECT_TRUE(form.Command3->visible());
        EXPECT_FALSE(form.Command2->enabled());
    });
}

TEST_F(ViewerTest, APositionPastTheEndOfAShorterDocumentFindsNothing)
{
    writeSearchDocument();
    // A position far beyond the 12 rows. The search gives the miss box and resets the position to
    // 0, instead of starting at the top.
    state.SearchPosition = 500;
    openDocument([this](tools::Form10& form) {
        form.Text1->setText(QStringLiteral("LZH"));
        ui.answer(kAnswerOk);
        form.Command2->press();
        EXPECT_EQ(form.List1->listIndex(), -1);
        EXPECT_EQ(state.SearchPosition, 0);
    });
    EXPECT_EQ(ui.prompts(), QStringList { QStringLiteral("見つかりません！") });
}

// One help-menu item: the test name, the item's name as passed to form1.menu, the document file,
// and the form name and caption the viewer is expected to show.
struct MenuCase {
    const char* name;
    const char* item;
    const char* file;
    const char* form;
    const char* caption;
};

VMX_PRINTS_AS_NAME(MenuCase)

class HelpMenu : public ViewerTest, public ::testing::WithParamInterface<MenuCase>
{
};

// Each item shows its file, one row per line, in a centred fixed dialog
// without a taskbar entry, with the countdown held while it is open.
TEST_P(HelpMenu, ShowsItsFileWhileTheCountdownHolds)
{
    const MenuCase& c = GetParam();
    const QString file = QString::fromUtf8(c.file);
    // Three CR LF rows whose middle row is empty, to show that an empty line stays as an empty
    // row.
    writeDocument(file, "一行目\r\n\r\n三行目 UNLHA32.DLL\r\n");
    // The list takes its font name and size from the shared state.
    state.FontName = QStringLiteral("IPAGothic");
    state.FontSize = 11;
    bool ran = false;
    ui.modal([&](toolkit::Form& form) {
        ran = true;
        EXPECT_EQ(form.name(), QString::fromUtf8(c.form));
        EXPECT_EQ(form.caption(), QString::fromUtf8(c.caption));
        // Form9 and Form10 are both reached through ViewerForm, so the same checks hold for every
        // item.
        auto& viewer = dynamic_cast<tools::ViewerForm&>(form);
        EXPECT_EQ(viewer.List1->items(),
            (QStringList { QStringLiteral("一行目"), QString(), QStringLiteral("三行目 UNLHA32.DLL") }));
        EXPECT_EQ(viewer.Command1->caption(), QStringLiteral("閉じる"));
        EXPECT_EQ(viewer.List1->fontName(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(viewer.List1->fontSize(), 11);
        EXPECT_EQ(state.CountdownHold, QStringLiteral("ON"));
        // Centred on the screen within 15 units either way.
        EXPECT_NEAR(form.left(), (toolkit::Form::screenWidth() - form.width()) / 2, 15);
        EXPECT_NEAR(form.top(), (toolkit::Form::screenHeight() - form.height()) / 2, 15);
        EXPECT_EQ(form.window()->windowType(), Qt::Tool) << "no taskbar entry";
        const Qt::WindowFlags flags = form.window()->windowFlags();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(form.window()->minimumSize(), form.window()->maximumSize()) << "a fixed border";
    });
    // The item is looked up by the name held in the case.
    context().form1.menu(QString::fromUtf8(c.item))->choose();
    EXPECT_TRUE(ran);
    // A readable file opens without any box.
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_EQ(state.CountdownHold, QStringLiteral("OFF"));
}

// Test names come from the name field. The Document caption has two spaces before the quote,
// unlike the other two.
INSTANTIATE_TEST_SUITE_P(Items, HelpMenu,
    ::testing::Values(MenuCase { "History", "HISTORY", "VELLUMAX.HIS", "Form9", "Vellumator ' VELLUMAX.HIS '" },
        MenuCase { "LzhHowTo", "USELZH", "VMX_LZH.DOC", "Form9", "Vellumator ' VMX_LZH.DOC '" },
        MenuCase { "Document", "DOC", "VELLUMAX.DOC", "Form10", "Vellumator  ' VELLUMAX.DOC '" }),
    [](const auto& info) { return std::string(info.param.name); });

// An item whose file cannot be read; make builds the bad file at its host path and is empty when
// the file should simply be missing.
struct BadFileCase {
    const char* name;
    const char* item;
    const char* file;
    const char* prompt;
    const char* title;
    std::function<void(const QString& hostPath)> make;
};

VMX_PRINTS_AS_NAME(BadFileCase)

class UnreadableDocument : public ViewerTest, public ::testing::WithParamInterface<BadFileCase>
{
};

// The message over the main window, then an empty viewer all the same; a
// named pipe in the document's place is not waited on.
TEST_P(UnreadableDocument, GivesTheMessageAndAnEmptyViewer)
{
    const BadFileCase& c = GetParam();
    // The host path of the file that the chosen item opens.
    const QString hostPath = programDir() + u'/' + QString::fromUtf8(c.file);
    if (std::string_view(c.name) == "Unreadable" && geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission";
    // In the Missing case nothing is created at that path.
    if (c.make)
        c.make(hostPath);
    // The box is answered OK after 12 seconds on the clock, so StartTime becomes 1012.
    ui.answer(kAnswerOk, [this] { clock.advance(12); });
    int rows = -1;
    // The row count is taken when the viewer opens, which happens after the box.
    ui.modal([&](toolkit::Form& form) { rows = dynamic_cast<tools::ViewerForm&>(form).List1->listCount(); });
    context().form1.menu(QString::fromUtf8(c.item))->choose();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt, QString::fromUtf8(c.prompt));
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(ui.shown()[0].title, QString::fromUtf8(c.title));
    // The box belongs to the main window, not to the viewer, which is not open yet.
    EXPECT_EQ(ui.shown()[0].owner, form1->window());
    EXPECT_EQ(state.StartTime, 1012);
    EXPECT_EQ(rows, 0) << "the viewer opens, empty";
}

// HISTORY and USELZH title the box File Viewer; DOC titles it Document File.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableDocument,
    ::testing::Values(
        BadFileCase { "Missing", "USELZH", "VMX_LZH.DOC", "VMX_LZH.DOC ﾌｧｲﾙ が見つかりません！", "File Viewer", {} },
        BadFileCase { "Directory", "HISTORY", "VELLUMAX.HIS", "VELLUMAX.HIS ﾌｧｲﾙ が見つかりません！", "File Viewer",
            [](const QString& p) { QDir().mkpath(p); } },
        BadFileCase { "NamedPipe", "DOC", "VELLUMAX.DOC", "VELLUMAX.DOC ﾌｧｲﾙ が見つかりません！", "Document File",
            [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0644); } },
        BadFileCase { "Unreadable", "DOC", "VELLUMAX.DOC", "VELLUMAX.DOC ﾌｧｲﾙ が見つかりません！", "Document File",
            [](const QString& p) {
                // The file exists and holds a row, but mode 0 keeps anyone other than root from
                // opening it.
                QFile f(p);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x\r\n");
                f.close();
                ::chmod(QFile::encodeName(p).constData(), 0);
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// A row longer than the list scrolls sideways instead of being cut short,
// wherever it stands (a list of uniform rows would size them all by one).
TEST_F(ViewerTest, ALongRowScrollsSideways)
{
    // A history row of well over 400 characters.
    const QByteArray longRow = "[PAPER01]=+C:\\" + QByteArray(400, 'W') + ".BMP";
    writeDocument(QStringLiteral("VELLUMAX.HIS"), "short\r\n" + longRow + "\r\n[TIMEGAP]=5\r\n");
    ui.modal([&](toolkit::Form& form) {
        auto& viewer = dynamic_cast<tools::Form9&>(form);
        // Row 1 holds the whole long line, not a shortened copy.
        EXPECT_EQ(viewer.List1->list(1).toUtf8(), longRow);
        auto* area = qobject_cast<QAbstractScrollArea*>(viewer.List1->widget());
        ASSERT_NE(area, nullptr);
        // Pending events are processed first so that the layout has run before the scroll bar's
        // range is read.
        QCoreApplication::processEvents();
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    });
    // HISTORY shows VELLUMAX.HIS in Form9.
    context().form1.HISTORY->choose();
}

// A file longer than a list box holds shows its first 32767 rows and says
// so; a file of nothing but line ends is no different (it once took a
// minute and gigabytes for its rows).
TEST_F(ViewerTest, AFileLongerThanAListBoxShowsItsFirstRowsAndSaysSo)
{
    // 100000 rows whose PAPER number cycles from 1 to 99. Row index 32766 comes from i = 32766:
    // 32766 % 99 = 96, so it is [PAPER97].
    QByteArray paper;
    for (int i = 0; i < 100000; ++i)
        paper += "[PAPER" + QByteArray::number(i % 99 + 1) + "]=+C:\\WALLPAPER\\" + QByteArray::number(i) + ".BMP\r\n";
    // Each case gives its bytes, the number of rows shown, the last row shown, and whether the
    // too-long box is expected.
    const struct {
        const char* name;
        QByteArray bytes;
        int rows;
        const char* last; // the last row shown
        bool told;
    } cases[] = {
        { "a list of 100000 rows", paper, 32767, "[PAPER97]=+C:\\WALLPAPER\\32766.BMP", true },
        { "two million line ends", QByteArray(2000000, '\n'), 32767, "", true },
        { "line ends of CR LF", QByteArray("\r\n").repeated(40000), 32767, "", true },
        { "exactly as many rows as it holds", QByteArray("row\r\n").repeated(32767), 32767, "row", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeDocument(QStringLiteral("VELLUMAX.HIS"), c.bytes);
        // ui.shown() keeps every box across the loop, so each case compares against the count it
        // started with.
        const qsizetype before = ui.shown().size();
        if (c.told)
            ui.answer(kAnswerOk);
        int rows = 0;
        QString last;
        ui.modal([&](toolkit::Form& form) {
            auto& viewer = dynamic_cast<tools::Form9&>(form);
            rows = viewer.List1->listCount();
            // The last row shown has index rows - 1, which is 32766 when 32767 rows are shown.
            last = viewer.List1->list(rows - 1);
        });
        context().form1.HISTORY->choose();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(last, QString::fromUtf8(c.last));
        // Exactly 32767 rows give no box: the message comes only once the file goes past the
        // limit.
        if (!c.told) {
            EXPECT_EQ(ui.shown().size(), before);
            continue;
        }
        // The new box is the last one recorded, and it names the file and the limit twice.
        ASSERT_EQ(ui.shown().size(), before + 1);
        EXPECT_EQ(ui.shown().last().prompt,
            QStringLiteral("VELLUMAX.HIS ﾌｧｲﾙ は 32767 行を超えています！\r\n先頭の 32767 行だけを表示します。"));
        EXPECT_EQ(ui.shown().last().title, QStringLiteral("File Viewer"));
    }
}

} // namespace
