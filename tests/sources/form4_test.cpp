// SPDX-License-Identifier: MIT
// The wallpaper list's file chooser through the real program: where it
// starts, picking a bitmap or an archive, its previews in the main window's
// pane, the tile options, and every way of closing it.
#include "platform/bmpbuilder.h"
#include "programfixture.h"
#include "sources/form4.h"
#include "toolkit/ui.h"
#include "tools/previewfit.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");

// Reads a file from the host outside the prefix. A missing or unreadable file gives an empty
// array, which installLibrary asserts against.
QByteArray readHost(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only the dimensions matter: they drive the preview fit checked in the tests.
QByteArray picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xff336699);
    return testsupport::BmpBuilder::fromImage(image);
}

// The fixture puts A.BMP (64×48, landscape) and B.BMP (48×64, portrait) in C:\PICS. The chooser's
// file list then has two entries in that order, and the preview fit can be checked for both
// orientations.
class Chooser : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/A.BMP"), picture(64, 48));
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/B.BMP"), picture(48, 64));
    }
    void installLibrary()
    {
        // The library is taken from the build directory. Without it in SYSTEM32, the chooser's
        // archive box stays disabled.
        const QByteArray library = readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"));
        ASSERT_FALSE(library.isEmpty());
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"), library);
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARCS/SET.LZH"),
            readHost(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/mixed.lzh")));
    }
    // List mode with these rows, the first selected.
    void startWith(const QStringList& rows)
    {
        QByteArray lines = "[READDIR]=C:\\PICS\r\n[FILEMOD]=OFF\r\n";
        for (const QString& row : rows)
            lines += row.toUtf8() + "\r\n";
        writeSettings(lines);
        program().start();
        ASSERT_FALSE(program().ended());
        // A row must be selected before browsing. The chooser reads its tile flag to set Option1,
        // and OK writes the picked path into that row.
        ASSERT_TRUE(form1().List1->setListIndex(0));
    }
    mainwindow::Form1& form1() { return program().form1; }
    settings::AppState& state() { return program().state; }
    // Runs the click handler directly rather than simulating the mouse.
    static void click(toolkit::CommandButton* button) { toolkit::Control::run(button->onClick); }
    // Runs 参 照 with the chooser scripted.
    void browse(std::function<void(sources::Form4&)> script)
    {
        // The script is queued for the next modal form, which the click on Command7 then opens.
        // The script runs while the chooser is open, so the checks after browse see the state once
        // it has closed.
        ui.modal([script = std::move(script)](toolkit::Form& form) { script(static_cast<sources::Form4&>(form)); });
        click(form1().Command7);
    }
    // Wallpapers is indexed from 1, so row(0) is the first entry.
    QString row(int index) { return state().Wallpapers.at(index + 1).text(); }
};

const QString kRow = QStringLiteral("[PAPER01]=+C:\\PICS\\A.BMP");

TEST_F(Chooser, PicksABitmapPreviewsItInThePaneAndStartsNextTimeWhereItEnded)
{
    startWith({ kRow });
    ASSERT_TRUE(form1().Command7->enabled());
    browse([this](sources::Form4& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("ファイルを選択して下さい"));
        EXPECT_EQ(state().CountdownHold, kOn);
        // The chooser does not start in READDIR (C:\PICS). It keeps its own directory in
        // state().ChooserDir, which begins at C:\WINDOWS.
        EXPECT_EQ(f.Dir1->path(), QStringLiteral("C:\\WINDOWS"));
        EXPECT_TRUE(f.Option1->value()) << "the row is tiled";
        EXPECT_FALSE(f.Command1->enabled());
        EXPECT_FALSE(f.Command3->enabled());
        EXPECT_FALSE(f.Check1->enabled()) << "no archiver library";
        // The chooser opens at the main window's left edge, 1500 below its top, and must end
        // before the preview pane starts.
        EXPECT_DOUBLE_EQ(f.left(), form1().left());
        EXPECT_DOUBLE_EQ(f.top(), form1().top() + 1500);
        EXPECT_LT(f.left() + f.width(), form1().left() + mainwindow::kPreviewLeft);
        EXPECT_EQ(f.Check1->fontName(), QStringLiteral("ＭＳ ゴシック"));

        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\PICS")).ok());
        // Changing Dir1 writes ChooserDir at once, which is why the second browse starts in
        // C:\PICS.
        EXPECT_EQ(state().ChooserDir, QStringLiteral("C:\\PICS"));
        ASSERT_EQ(f.File1->listCount(), 2);
        ASSERT_TRUE(f.File1->setListIndex(1));
        EXPECT_TRUE(f.Command1->enabled());
        EXPECT_TRUE(f.Command4->enabled());
        // At the last of the two files, Command4 (back) is enabled and Command5 (forward) is not.
        EXPECT_FALSE(f.Command5->enabled());
        toolkit::Control::run(f.File1->onDblClick);
        // The chooser's fit: a portrait picture takes the box's height.
        EXPECT_EQ(form1().Image1->picture().size(), QSize(48, 64));
        // The scale is picked by orientation. Portrait 48×64 takes height 1780 and width
        // 1780×48/64 = 1335. Landscape 64×48 below takes width 2390 and height 2390×48/64 =
        // 1792.5.
        EXPECT_DOUBLE_EQ(form1().Image1->width(), 1335);
        EXPECT_DOUBLE_EQ(form1().Image1->height(), 1780);
        // Stepping back to index 0 previews A.BMP at once and records it as PreviewPath.
        click(f.Command4);
        EXPECT_EQ(f.File1->listIndex(), 0);
        EXPECT_DOUBLE_EQ(form1().Image1->width(), 2390);
        EXPECT_DOUBLE_EQ(form1().Image1->height(), 1792.5);
        EXPECT_EQ(state().PreviewPath, QStringLiteral("C:\\PICS\\A.BMP"));
        // Steps forward to B.BMP again. OK then writes B.BMP into the selected row and keeps its +
        // flag.
        click(f.Command5);
        click(f.Command1);
    });
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=+C:\\PICS\\B.BMP"));
    EXPECT_EQ(form1().List1->list(0), row(0));
    EXPECT_EQ(state().SettingsChanged, kOn);
    EXPECT_EQ(state().CountdownHold, kOff);
    // Closing the chooser empties the pane.
    EXPECT_TRUE(form1().Image1->picture().isNull());
    EXPECT_EQ(state().PreviewPath, QString());

    // Opens where the last session ended. Command2 cancels and leaves the row as it was.
    browse([](sources::Form4& f) {
        EXPECT_EQ(f.Dir1->path(), QStringLiteral("C:\\PICS"));
        click(f.Command2);
    });
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=+C:\\PICS\\B.BMP"));
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
}

TEST_F(Chooser, EveryWayOfClosingWithoutOkKeepsThePathAndTheTileChoiceStays)
{
    startWith({ kRow });
    // ﾀｲﾙOFF takes effect at once; ｷｬﾝｾﾙ does not undo it.
    browse([this](sources::Form4& f) {
        // Option2 rewrites the row's flag and the main window's tile box immediately. The cancel
        // that follows therefore has nothing to undo.
        f.Option2->setValue(true);
        EXPECT_EQ(form1().Check1->value(), 0);
        click(f.Command2);
    });
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));

    // The close box, after picking a file.
    browse([](sources::Form4& f) {
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\PICS")).ok());
        ASSERT_TRUE(f.File1->setListIndex(1));
    });
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));

    // O K with nothing picked (after a change of directory) stays open.
    browse([this](sources::Form4& f) {
        ASSERT_TRUE(f.File1->setListIndex(0));
        // The round trip through C:\WINDOWS leaves File1 with no selection, so OK finds nothing
        // picked while Command1 is still enabled.
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\WINDOWS")).ok());
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\PICS")).ok());
        ASSERT_TRUE(f.Command1->enabled());
        click(f.Command1);
        EXPECT_TRUE(f.loaded());
        // With nothing selected, Command3 leaves the pane empty.
        click(f.Command3);
        EXPECT_TRUE(form1().Image1->picture().isNull());
    });
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));

    // Opening and cancelling empties a pane the main window filled.
    click(form1().Command6);
    ASSERT_FALSE(form1().Image1->picture().isNull());
    browse([](sources::Form4& f) { click(f.Command2); });
    EXPECT_TRUE(form1().Image1->picture().isNull());
    EXPECT_EQ(state().PreviewPath, QString());

    // The program ended from the tray while the chooser is open.
    browse([this](sources::Form4& f) {
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\PICS")).ok());
        ASSERT_TRUE(f.File1->setListIndex(1));
        // The tray's exit asks whether to save. Answering No ends the program while the chooser is
        // still open, and the row keeps its old path and flag.
        ui.answer(toolkit::kAnswerNo);
        toolkit::Control::run(form1().popexit->onClick);
        EXPECT_TRUE(program().ended());
    });
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=-C:\\PICS\\A.BMP"));
    EXPECT_EQ(ui.prompts(), QStringList { QStringLiteral("終了前に、設定を保存し直しますか？") });
}

TEST_F(Chooser, AVanishedDirectoryStartsInTheWindowsDirectory)
{
    startWith({ kRow });
    // A directory that no longer exists makes the chooser fall back to C:\WINDOWS on drive C:, and
    // that fallback is written back to ChooserDir.
    state().ChooserDir = QStringLiteral("C:\\GONE");
    browse([](sources::Form4& f) {
        EXPECT_EQ(f.Dir1->path(), QStringLiteral("C:\\WINDOWS"));
        EXPECT_EQ(f.Drive1->drive(), QStringLiteral("C:"));
    });
    EXPECT_EQ(state().ChooserDir, QStringLiteral("C:\\WINDOWS"));
}

TEST_F(Chooser, ArchiveModeListsMembersPreviewsOneAndReturnsTheArchive)
{
    installLibrary();
    startWith({ kRow });
    browse([this](sources::Form4& f) {
        ASSERT_TRUE(f.Check1->enabled());
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\ARCS")).ok());
        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\PICS")).ok());
        ASSERT_TRUE(f.File1->setListIndex(0));
        ASSERT_TRUE(f.Command5->enabled());
        // Checking Check1 switches to archive mode. List1 and Label2 appear, and List1's bottom
        // lines up with Dir1's. C:\PICS holds no archives, so List1 is empty.
        f.Check1->setValue(1);
        EXPECT_EQ(f.Label1->caption(), QStringLiteral("LZH ﾌｧｲﾙ"));
        EXPECT_TRUE(f.List1->visible());
        EXPECT_TRUE(f.Label2->visible());
        EXPECT_DOUBLE_EQ(f.List1->top() + f.List1->height(), f.Dir1->top() + f.Dir1->height());
        // 前 and 次 kept their state: on an empty, unselected list they do
        // nothing.
        click(f.Command5);
        click(f.Command4);
        EXPECT_EQ(f.List1->listCount(), 0);

        ASSERT_TRUE(f.Dir1->setPath(QStringLiteral("C:\\ARCS")).ok());
        ASSERT_TRUE(f.File1->setListIndex(0));
        // SET.LZH has two members. Selecting the second enables Command3 and Command4 but not
        // Command5, the same rule as at the end of the file list.
        ASSERT_EQ(f.List1->listCount(), 2);
        EXPECT_FALSE(f.Command3->enabled());
        ASSERT_TRUE(f.List1->setListIndex(1));
        EXPECT_TRUE(f.Command3->enabled());
        EXPECT_TRUE(f.Command4->enabled());
        EXPECT_FALSE(f.Command5->enabled());
        // Double-clicking a member previews it (a 2×2 picture). The temp directory stays empty, so
        // the preview leaves no extracted file behind.
        toolkit::Control::run(f.List1->onDblClick);
        EXPECT_EQ(form1().Image1->picture().size(), QSize(2, 2));
        EXPECT_TRUE(files->listFiles(QStringLiteral("C:\\WINDOWS\\TEMP"), QStringLiteral("*.*"))->isEmpty());
        click(f.Command1);
    });
    // OK stores the archive path itself, not a member, and keeps the row's + flag.
    EXPECT_EQ(row(0), QStringLiteral("[PAPER01]=+C:\\ARCS\\SET.LZH"));
    EXPECT_TRUE(ui.shown().isEmpty()) << ui.prompts().join(u'|').toStdString();
}

TEST_F(Chooser, AddingARowOpensTheChooserAndCancellingLeavesTheKeyAndFlag)
{
    startWith({ kRow });
    ASSERT_EQ(form1().Check1->value(), 1);
    ui.modal([](toolkit::Form& f) {
        EXPECT_EQ(f.name(), QStringLiteral("Form4"));
        click(static_cast<sources::Form4&>(f).Command2);
    });
    // Command2 adds a row and opens the chooser. Cancelling leaves the new row holding only its
    // next key and the tile box's + flag, and selected at index 1.
    click(form1().Command2);
    EXPECT_EQ(row(1), QStringLiteral("[PAPER02]=+"));
    EXPECT_EQ(form1().List1->listIndex(), 1);
    EXPECT_EQ(ui.modalForms(), QStringList { QStringLiteral("Form4") });
}

} // namespace
