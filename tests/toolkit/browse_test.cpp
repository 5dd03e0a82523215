// SPDX-License-Identifier: MIT
#include "fakes/scriptedui.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "toolkit/dirlistbox.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/filelistbox.h"
#include "toolkit/form.h"

#include "toolkit/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

namespace
{

// Drive, directory and file boxes coupled by path the way the browsing forms
// couple them, over a temporary prefix.
class Browse : public ::testing::Test
{
protected:
    // Writes five files into C:\Wall; a.bmp, B.RLE and x.Bmp match *.BMP;*.RLE when case is
    // ignored. Also creates the folders C:\Wall\Deeper and D:\PICS.
    void SetUp() override
    {
        for (const char* name : { "a.bmp", "B.RLE", "x.Bmp", "c.txt", "d.lzh" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/Wall/") + QString::fromUtf8(name), "x");
        QDir().mkpath(prefix.driveC() + QStringLiteral("/Wall/Deeper"));
        QDir().mkpath(prefix.root() + QStringLiteral("/d/PICS"));
        platform::DosWorld& world = prefix.world();
        // The links in dosdevices make the drives: d: points at a real folder, and a: at a folder
        // that does not exist.
        QFile::link(prefix.root() + QStringLiteral("/d"), prefix.prefix() + QStringLiteral("/dosdevices/d:"));
        QFile::link(prefix.root() + QStringLiteral("/gone"), prefix.prefix() + QStringLiteral("/dosdevices/a:"));
        files = std::make_unique<platform::DosFiles>(world);
        form = std::make_unique<toolkit::Form>(ui, QStringLiteral("Form4"));
        Drive1 = form->add<toolkit::DriveListBox>(QStringLiteral("Drive1"), world);
        Dir1 = form->add<toolkit::DirListBox>(QStringLiteral("Dir1"), *files);
        File1 = form->add<toolkit::FileListBox>(QStringLiteral("File1"), *files);
        File1->setPattern(QStringLiteral("*.BMP;*.RLE"));
        // When the drive changes, the directory box follows. If the drive cannot be entered, the
        // drive box goes back to the current directory's drive and the message is shown with style
        // 48; DriveNotReadyIsSetBackWithTheMessage checks this.
        Drive1->onChange = [this] {
            if (!Dir1->setPath(Drive1->drive()).ok()) {
                (void)Drive1->setDriveBack(Dir1->path());
                form->MsgBox(QStringLiteral("ドライブの準備が出来ていません！"), 48, QStringLiteral("ドライブ選択"));
            }
        };
        // The file box follows the directory box, which completes the drive, directory, files
        // chain.
        Dir1->onChange = [this] { (void)File1->setPath(Dir1->path()); };
    }

    // Reads the rows through the control's own list, not through the widget.
    QStringList fileNames() const
    {
        QStringList out;
        for (int i = 0; i < File1->listCount(); ++i)
            out << File1->list(i);
        return out;
    }

    testsupport::TempPrefix prefix;
    fakes::ScriptedUi ui;
    std::unique_ptr<platform::DosFiles> files;
    std::unique_ptr<toolkit::Form> form;
    toolkit::DriveListBox* Drive1 = nullptr;
    toolkit::DirListBox* Dir1 = nullptr;
    toolkit::FileListBox* File1 = nullptr;
};

// The '..' is resolved and the case is taken from the disk, giving C:\Wall. Files are listed in
// case-insensitive order. list(-1) is the current directory itself and list(0) its first
// subfolder.
TEST_F(Browse, DirectoryFollowsTheFileSystemsSpellingAndFilesMatchIgnoringCase)
{
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("c:\\WINDOWS\\..\\wall")).ok());
    EXPECT_EQ(Dir1->path(), QStringLiteral("C:\\Wall"));
    EXPECT_EQ(File1->path(), QStringLiteral("C:\\Wall"));
    EXPECT_EQ(fileNames(), (QStringList { QStringLiteral("a.bmp"), QStringLiteral("B.RLE"), QStringLiteral("x.Bmp") }));
    EXPECT_EQ(File1->listIndex(), -1);
    EXPECT_EQ(Dir1->listCount(), 1);
    EXPECT_EQ(Dir1->list(0), QStringLiteral("C:\\Wall\\Deeper"));
    EXPECT_EQ(Dir1->list(-1), QStringLiteral("C:\\Wall"));

    File1->setPattern(QStringLiteral("*.lzh"));
    EXPECT_EQ(fileNames(), QStringList { QStringLiteral("d.lzh") });
}

// Lists that are not seen yet get their rows when they show; what code asks
// of them is answered all along, and the rows then show the same.
TEST_F(Browse, RowsOfHiddenListsAreThereWhenTheyShow)
{
    // Reads what the widget actually shows, trimmed, followed by the current row after '@'.
    const auto rows = [](toolkit::Control* box) {
        auto* view = static_cast<QListWidget*>(box->widget());
        QStringList out;
        for (int i = 0; i < view->count(); ++i)
            out << view->item(i)->text().trimmed();
        return out.join(u',') + QStringLiteral(" @") + QString::number(view->currentRow());
    };
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("C:\\Wall")).ok());
    ASSERT_TRUE(File1->setListIndex(1));
    EXPECT_EQ(File1->fileName(), QStringLiteral("B.RLE"));
    EXPECT_EQ(Dir1->list(0), QStringLiteral("C:\\Wall\\Deeper"));
    form->show();
    EXPECT_EQ(rows(File1), QStringLiteral("a.bmp,B.RLE,x.Bmp @1"));
    EXPECT_EQ(rows(Dir1), QStringLiteral("c:\\,Wall,Deeper @1"));
    // Shown, they follow at once.
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("C:\\Wall\\Deeper")).ok());
    // Deeper has no matching files, so the file list is empty with no current row; Deeper becomes
    // row 2 of the directory list.
    EXPECT_EQ(rows(File1), QStringLiteral(" @-1"));
    EXPECT_EQ(rows(Dir1), QStringLiteral("c:\\,Wall,Deeper @2"));
}

// Switching drives returns to the directory last visited on that drive, and an unvisited drive
// starts at its root. D:\pics comes back as D:\PICS, the spelling on disk.
TEST_F(Browse, EachDriveRemembersItsDirectory)
{
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("C:\\Wall\\Deeper")).ok());
    ASSERT_TRUE(Drive1->setDrive(QStringLiteral("D:")).ok());
    EXPECT_EQ(Dir1->path(), QStringLiteral("D:\\"));
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("D:\\pics")).ok());
    ASSERT_TRUE(Drive1->setDrive(QStringLiteral("C:")).ok());
    EXPECT_EQ(Dir1->path(), QStringLiteral("C:\\Wall\\Deeper"));
    ASSERT_TRUE(Drive1->setDrive(QStringLiteral("d:")).ok());
    EXPECT_EQ(Dir1->path(), QStringLiteral("D:\\PICS"));
    EXPECT_EQ(File1->path(), QStringLiteral("D:\\PICS"));
}

// A: can be chosen but its folder is missing, so onChange fails, sets the drive back and shows one
// message. setDrive itself still reports ok.
TEST_F(Browse, DriveNotReadyIsSetBackWithTheMessage)
{
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("C:\\Wall")).ok());
    File1->setListIndex(1);
    // The scripted ui answers the message box with the queued OK.
    ui.answer(toolkit::kAnswerOk);
    ASSERT_TRUE(Drive1->setDrive(QStringLiteral("A:")).ok());
    EXPECT_EQ(Drive1->drive(), QStringLiteral("C:"));
    EXPECT_EQ(Dir1->path(), QStringLiteral("C:\\Wall"));
    EXPECT_EQ(File1->fileName(), QStringLiteral("B.RLE")) << "the directory never changed";
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("ドライブ選択"));
    EXPECT_EQ(ui.shown()[0].style, 48);

    // A drive with no dosdevices entry and an empty name are refused outright, and C: stays
    // selected.
    EXPECT_FALSE(Drive1->setDrive(QStringLiteral("R:")).ok()) << "a drive that does not exist";
    EXPECT_FALSE(Drive1->setDrive(QStringLiteral("")).ok());
    EXPECT_EQ(Drive1->drive(), QStringLiteral("C:"));
}

TEST_F(Browse, DrivesShowTheirFolderOrLabelAndListsShowWholeRows)
{
    auto* box = static_cast<QComboBox*>(Drive1->widget());
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // Each drive is listed with its folder's name in brackets; a: gets none because its link leads
    // nowhere.
    EXPECT_EQ(shown.join(u','), QStringLiteral("a:,c: [drive_c],d: [d],z: [/]")) << "a: leads nowhere";

    auto* list = static_cast<QListWidget*>(File1->widget());
    ASSERT_TRUE(File1->setPath(QStringLiteral("C:\\Wall")).ok());
    form->show();
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // For each height in twips, the list is cut to whole rows. The inside height is a multiple of
    // the row height, no larger than asked, and within one row of it.
    for (double height : { 1000.0, 1234.0, 2000.0 }) {
        File1->move(0, 0, 1500, height);
        const int inside = list->height() - 2 * list->frameWidth();
        EXPECT_EQ(inside % row, 0) << height;
        EXPECT_LE(list->height(), toolkit::twipsToPixels(height)) << height;
        EXPECT_GT(inside + row, toolkit::twipsToPixels(height) - 2 * list->frameWidth()) << "as many rows as fit";
        EXPECT_EQ(File1->height(), height) << "the property keeps what was asked";
    }
    File1->setFont(File1->fontName(), 20);
    const int bigRow = list->sizeHintForRow(0);
    ASSERT_GT(bigRow, row);
    EXPECT_EQ((list->height() - 2 * list->frameWidth()) % bigRow, 0) << "refitted for the new font";
    // At 30 twips, less than one row, the height asked for is kept without rounding.
    File1->move(0, 0, 1500, 30);
    EXPECT_EQ(list->height(), toolkit::twipsToPixels(30)) << "lower than one row keeps its height";
}

TEST_F(Browse, BadPathsChangeNothing)
{
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("C:\\Wall")).ok());
    int changes = 0;
    Dir1->onChange = [&] { ++changes; };
    // The bad paths are a file, a missing folder, the unreachable a:, an unknown drive and a drive
    // named by a digit. Each fails in both boxes without firing onChange or changing any path.
    for (const char* bad : { "C:\\Wall\\a.bmp", "C:\\nowhere", "A:\\", "R:\\", "1:\\x" }) {
        platform::Status s = Dir1->setPath(QString::fromUtf8(bad));
        EXPECT_FALSE(s.ok()) << bad;
        EXPECT_FALSE(File1->setPath(QString::fromUtf8(bad)).ok()) << bad;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Dir1->path(), QStringLiteral("C:\\Wall"));
    EXPECT_EQ(File1->path(), QStringLiteral("C:\\Wall"));
    EXPECT_EQ(File1->listCount(), 3);
}

// After a refresh, the selection follows the file name rather than the row. 0first.bmp sorts first
// and moves B.RLE from index 1 to 2 without firing onClick. Once B.RLE is deleted, nothing is
// selected.
TEST_F(Browse, RefreshKeepsTheSelectedFile)
{
    ASSERT_TRUE(Dir1->setPath(QStringLiteral("C:\\Wall")).ok());
    File1->setListIndex(1); // B.RLE
    prefix.writeFile(QStringLiteral("prefix/drive_c/Wall/0first.bmp"), "x");
    int clicks = 0;
    File1->onClick = [&] { ++clicks; };
    File1->refresh();
    EXPECT_EQ(File1->fileName(), QStringLiteral("B.RLE"));
    EXPECT_EQ(File1->listIndex(), 2);
    EXPECT_EQ(clicks, 0);
    QFile::remove(prefix.driveC() + QStringLiteral("/Wall/B.RLE"));
    File1->refresh();
    EXPECT_EQ(File1->listIndex(), -1);
}

} // namespace
