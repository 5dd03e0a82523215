// SPDX-License-Identifier: MIT
// The three sources of the main window through the real program: the mode
// switch, the browser and the wallpaper list's selection, over a temporary
// prefix with the real archiver library.
#include "platform/registrystrings.h"
#include "programfixture.h"
#include "settings/profilestrings.h"
#include "sources/browsing.h"
#include "toolkit/ui.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace
{

// Registry key under which the test stores the desktop's current wallpaper.
const QString kDesktopKey = QStringLiteral("Control Panel\\desktop");

QByteArray readHost(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SourceModes : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The files hold only "BM". EA.BMP ends the name SEA.BMP, which exercises the match rule
        // at start-up.
        for (const char* name : { "EA.BMP", "SEA.BMP", "PLAIN.BMP" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), "BM");
    }
    // The archiver library in SYSTEM32, as start-up finds it.
    void installLibrary()
    {
        const QByteArray library = readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"));
        ASSERT_FALSE(library.isEmpty());
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"), library);
    }
    void putArchive(const QString& name, const char* fixture = "mixed.lzh")
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARCS/") + name,
            readHost(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/") + QLatin1String(fixture)));
    }
    // Stores the wallpaper the desktop reports. Start-up compares it against its source to select
    // the current picture.
    void showsOnDesktop(const QString& path)
    {
        ASSERT_TRUE(platform::RegWriteString(*registry, kDesktopKey, QStringLiteral("Wallpaper"), path));
    }
    // Starts with a settings file: reading C:\PICS, in the given mode.
    void startWith(const QByteArray& lines)
    {
        // Every start reads C:\PICS. The lines passed in add the mode keys and rows.
        writeSettings("[READDIR]=C:\\PICS\r\n" + lines);
        program().start();
        ASSERT_FALSE(program().ended());
    }
    mainwindow::Form1& form1() { return program().form1; }
    // Each listing shows the hourglass pointer once, so counting hourglasses counts listings.
    int listings() const
    {
        int n = 0;
        for (int pointer : ui.pointerHistory())
            n += pointer == toolkit::kPointerHourglass ? 1 : 0;
        return n;
    }
};

TEST_F(SourceModes, DirectoryModeSelectsThePictureOnTheDesktopTheLaterMatchWinning)
{
    showsOnDesktop(QStringLiteral("C:\\PICS\\SEA.BMP"));
    startWith("");
    EXPECT_TRUE(form1().File1->visible());
    EXPECT_FALSE(form1().List1->visible());
    EXPECT_EQ(form1().File1->fileName(), QStringLiteral("SEA.BMP")) << "EA.BMP matches too; the later wins";
    EXPECT_EQ(form1().Text3->text(), QStringLiteral("SEA.BMP"));
    EXPECT_TRUE(form1().Command1->enabled());
    EXPECT_EQ(program().state.FileMode, QStringLiteral("ON"));
    EXPECT_EQ(program().state.LzhMode, QStringLiteral("OFF"));
}

TEST_F(SourceModes, ListModeSelectsTheEntryShowingTheWallpaper)
{
    // The lowercase path still selects PLAIN.BMP at index 1, so the comparison ignores case.
    showsOnDesktop(QStringLiteral("c:\\pics\\plain.bmp"));
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\SEA.BMP\r\n[PAPER02]=-C:\\PICS\\PLAIN.BMP\r\n"
              "[PAPER03]=\r\n");
    EXPECT_TRUE(form1().List1->visible());
    EXPECT_FALSE(form1().File1->visible());
    EXPECT_EQ(form1().List1->listCount(), 3);
    EXPECT_EQ(form1().List1->listIndex(), 1);
    EXPECT_EQ(form1().Text4->text(), QStringLiteral("[PAPER02]=-C:\\PICS\\PLAIN.BMP"));
    EXPECT_EQ(form1().Check1->value(), 0);
    EXPECT_EQ(form1().Label1->caption(), QStringLiteral("設定ファイル編集欄"));

    // No wallpaper at all: the empty path occurs in every entry, and the last
    // with a path wins.
    showsOnDesktop(QString());
    // Switching to list mode again reruns the match. PAPER03 has no path, which leaves index 1.
    form1().Option1[1]->setValue(true);
    EXPECT_EQ(form1().List1->listIndex(), 1);

    // An entry without a path: marked in the list, nothing to apply.
    form1().List1->setListIndex(2);
    // The list box shows the row with a "-" flag, while the model keeps the bare "[PAPER03]=".
    EXPECT_EQ(form1().List1->list(2), QStringLiteral("[PAPER03]=-"));
    EXPECT_EQ(program().state.Wallpapers.at(3).text(), QStringLiteral("[PAPER03]="));
    EXPECT_FALSE(form1().Command1->enabled());
}

TEST_F(SourceModes, AnEmptyListSaysSoAndKeepsTheTileBox)
{
    startWith("");
    // The empty-list message must leave the tile box's value as it was.
    const int tile = form1().Check1->value();
    ui.answer(toolkit::kAnswerOk);
    form1().Option1[1]->setValue(true);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(
        ui.shown()[0].prompt, QStringLiteral("壁紙ファイルが設定されていません！\r\n行追加で壁紙設定を行って下さい。"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("設定ファイル切替え"));
    EXPECT_EQ(ui.shown()[0].style, 48);
    EXPECT_EQ(form1().Check1->value(), tile);
}

TEST_F(SourceModes, ArchiveModeListsEveryArchiveOnceAndSelectsTheMemberShown)
{
    installLibrary();
    // Only ARC7 holds the mixed archive; the other nine get blanks.lzh, so start-up must search
    // through them to find the member on the desktop.
    for (int i = 0; i < 10; ++i)
        putArchive(QStringLiteral("ARC%1.LZH").arg(i), i == 7 ? "mixed.lzh" : "blanks.lzh");
    writeSettings("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n");
    program().state.ArchiveTempPath.clear();
    showsOnDesktop(QStringLiteral("C:\\WINDOWS\\TEMP\\sea.bmp"));
    program().start();
    ASSERT_TRUE(form1().Option1[2]->value());
    EXPECT_EQ(form1().File1->fileName(), QStringLiteral("ARC7.LZH"));
    EXPECT_EQ(form1().List2->text(), QStringLiteral("sea.bmp"));
    EXPECT_EQ(form1().Text3->text(), QStringLiteral("sea.bmp"));
    // Text1 names the archive in parentheses after the directory.
    EXPECT_EQ(form1().Text1->text(), QStringLiteral("C:\\ARCS(ARC7.LZH)"));
    EXPECT_TRUE(form1().Command1->enabled());
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(u'|').toStdString();

    // A switch lists each of the ten once while searching, then the one found
    // again.
    const int before = listings();
    form1().Option1[2]->setValue(true);
    // Ten listings while searching plus one to list ARC7 again gives 11.
    EXPECT_EQ(listings() - before, 11);

    // A member that is no picture disables 壁紙変更 again.
    form1().List2->setListIndex(0);
    EXPECT_EQ(form1().Text3->text(), QStringLiteral("readme.txt"));
    EXPECT_FALSE(form1().Command1->enabled());
    EXPECT_FALSE(form1().Command6->enabled());
}

TEST_F(SourceModes, ArchiveModeWithoutTheLibraryStartsInDirectoryModeSilently)
{
    startWith("[LZHMODE]=ON\r\n");
    // Without the library, the archive option is disabled and the saved LZHMODE is ignored with no
    // message.
    EXPECT_FALSE(form1().Option1[2]->enabled());
    EXPECT_TRUE(form1().Option1[0]->value());
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(u'|').toStdString();
    EXPECT_EQ(form1().Label4->caption(), QStringLiteral("ファイル (BMP･JPG･PNG他)"));
}

TEST_F(SourceModes, ADirectoryChangeRerunsTheSwitch)
{
    prefix.writeFile(QStringLiteral("prefix/drive_c/OTHER/ONE.BMP"), "BM");
    prefix.writeFile(QStringLiteral("prefix/drive_c/OTHER/README.TXT"), "x");
    showsOnDesktop(QStringLiteral("C:\\OTHER\\ONE.BMP"));
    startWith("");
    // The new directory lists ONE.BMP but not README.TXT. ONE.BMP is selected because the desktop
    // shows it, and the change marks the settings changed.
    ASSERT_TRUE(form1().Dir1->setPath(QStringLiteral("C:\\OTHER")).ok());
    EXPECT_EQ(form1().Text1->text(), QStringLiteral("C:\\OTHER"));
    EXPECT_EQ(form1().File1->listCount(), 1);
    EXPECT_EQ(form1().File1->fileName(), QStringLiteral("ONE.BMP"));
    EXPECT_EQ(program().state.SettingsChanged, QStringLiteral("ON"));

    // A directory without pictures: nothing to pick.
    ASSERT_TRUE(form1().Dir1->setPath(QStringLiteral("C:\\WINDOWS\\SYSTEM")).ok());
    EXPECT_EQ(form1().Text3->text(), QString());
    EXPECT_FALSE(form1().Command4->enabled());
    EXPECT_FALSE(form1().Command5->enabled());
    EXPECT_FALSE(form1().Command6->enabled());
}

TEST_F(SourceModes, ADriveThatIsNotReadyIsPutBackWithTheMessage)
{
    // Links drive A: to a target that does not exist, so the drive is listed but not ready.
    QFile::link(prefix.root() + QStringLiteral("/gone"), prefix.prefix() + QStringLiteral("/dosdevices/a:"));
    startWith("[TIMEGAP]=5\r\n");
    // Refreshing makes Drive1 list the new A:.
    form1().Drive1->refresh();
    program().state.StartTime = 100;
    // The box stays open for 30 ticks, so StartTime goes from 100 to 130. The drive and directory
    // are put back to C: and C:\PICS.
    ui.answer(toolkit::kAnswerOk, [this] { clock.advance(30); });
    ASSERT_TRUE(form1().Drive1->setDrive(QStringLiteral("A:")).ok());
    EXPECT_EQ(form1().Drive1->drive(), QStringLiteral("C:"));
    EXPECT_EQ(form1().Dir1->path(), QStringLiteral("C:\\PICS"));
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt, QStringLiteral("ドライブの準備が出来ていません！"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("ドライブ選択"));
    EXPECT_EQ(program().state.StartTime, 130);
}

// A directory the user may not read. Root reads every directory, so for the
// time of the scope the file-system uid is an ordinary user's.
class UnreadableDirectory
{
public:
    UnreadableDirectory(const QString& root, const QString& path)
        : m_path(path)
    {
        // The prefix root gets read and traverse access for group and others so that a non-root
        // uid can reach the directory. The directory itself gets no permissions.
        QFile::setPermissions(root,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                | QFile::ReadGroup | QFile::ExeGroup);
        QFile::setPermissions(path, {});
        // Only a root process switches its file-system uid. Otherwise the permission bits alone
        // keep the directory unreadable.
        if (geteuid() == 0)
            (void)setfsuid(65534);
    }
    ~UnreadableDirectory()
    {
        // The uid goes back first, so the permissions are restored under the uid that made the
        // directory.
        if (geteuid() == 0)
            (void)setfsuid(0);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString m_path;
};

TEST_F(SourceModes, AnUnreadableDirectoryIsNamedAndListsNothing)
{
    prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/LOCKED/ONE.BMP"), "BM");
    startWith("");
    // A file is picked first, so the test can show the selection is dropped.
    ASSERT_TRUE(form1().File1->setListIndex(0));
    ui.answer(toolkit::kAnswerOk);
    {
        // The directory is locked only for the change of path, and unlocked again when the scope
        // ends.
        UnreadableDirectory locked(prefix.root(), prefix.driveC() + QStringLiteral("/PICS/LOCKED"));
        ASSERT_TRUE(form1().Dir1->setPath(QStringLiteral("C:\\PICS\\LOCKED")).ok());
    }
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(
        ui.shown()[0].prompt, QStringLiteral("C:\\PICS\\LOCKED を読み込めません！\r\nディレクトリを確認して下さい。"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("ディレクトリ選択"));
    // Nothing of the directory shown before stays picked.
    EXPECT_EQ(form1().File1->listCount(), 0);
    EXPECT_EQ(form1().File1->listIndex(), -1);
    EXPECT_EQ(form1().Text1->text(), QStringLiteral("C:\\PICS\\LOCKED"));
    EXPECT_EQ(form1().Text3->text(), QString());
    EXPECT_FALSE(form1().Command4->enabled());
    EXPECT_FALSE(form1().Command5->enabled());
}

TEST_F(SourceModes, TheSizePeekShowsWhileTheButtonIsHeld)
{
    EXPECT_EQ(sources::sizePeekText(640, 480), QStringLiteral("幅 640 × 高さ 480"));
    // A non-negative number is preceded by a space and a negative one by its sign, so -2 prints as
    // "幅-2".
    EXPECT_EQ(sources::sizePeekText(-2, 0), QStringLiteral("幅-2 × 高さ 0"));
}

TEST_F(SourceModes, RestoringTheWindowInListModeRefreshesTheList)
{
    startWith("[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\SEA.BMP\r\n[PAPER02]=-C:\\PICS\\PLAIN.BMP\r\n");
    int clicks = 0;
    const auto handler = form1().List1->onClick;
    form1().List1->onClick = [&] {
        ++clicks;
        handler();
    };
    // Restoring from minimized in list mode runs List1's click handler once.
    form1().setWindowState(toolkit::WindowState::Minimized);
    form1().setWindowState(toolkit::WindowState::Normal);
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace
{

// Reuses the SourceModes fixture under its own name.
class ListArchives : public SourceModes
{
};

TEST_F(ListArchives, AnArchiveEntryListsItsMembersOverTheListAndStartUpPutsThePictureBack)
{
    installLibrary();
    putArchive(QStringLiteral("MIX.LZH"));
    // Records the last picture taken from an archive in the profile. With WIN_CHG=ON, start-up
    // puts it back on the desktop.
    ASSERT_TRUE(
        settings::WriteVellumaxKey(*profile, settings::kLastLzhWall, QStringLiteral("C:\\WINDOWS\\TEMP\\sea.bmp"))
            .ok());
    startWith("[FILEMOD]=OFF\r\n[WIN_CHG]=ON\r\n[PAPER01]=-C:\\PICS\\SEA.BMP\r\n[PAPER02]=+C:\\ARCS\\MIX.LZH\r\n"
              "[PAPER03]=+C:\\ARCS\\GONE.LZH\r\n");
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(u'|').toStdString();
    ASSERT_EQ(form1().List1->listIndex(), 1);
    EXPECT_TRUE(form1().List2->visible());
    // List2 is laid over the lower part of List1, its bottom at List1's bottom.
    EXPECT_EQ(form1().List2->top(), form1().List1->top() + form1().List1->height() - form1().List2->height())
        << "an upper row lays the members over the list's lower part";
    EXPECT_EQ(form1().List2->text(), QStringLiteral("sea.bmp"));
    EXPECT_EQ(form1().tag(), QString()) << "the restore ran once";
    ASSERT_FALSE(backend.shown.isEmpty()) << "the archive picture is put back on the desktop";

    // An entry naming a missing archive says so.
    ui.answer(toolkit::kAnswerOk);
    // Selecting a row whose archive is missing gives a message and leaves 壁紙変更 (Command1)
    // disabled.
    form1().List1->setListIndex(2);
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown()[0].prompt,
        QStringLiteral("C:\\ARCS\\GONE.LZH が見つかりません！\r\n設定ファイルを確認して下さい。"));
    EXPECT_EQ(ui.shown()[0].title, QStringLiteral("LZH 解凍"));
    EXPECT_FALSE(form1().Command1->enabled());

    // A plain entry hides the members again.
    form1().List1->setListIndex(0);
    // A plain row hides List2, returns it to kList2Top, shows the row's "-" as 0, and sets
    // FromArchive to OFF.
    EXPECT_FALSE(form1().List2->visible());
    EXPECT_EQ(form1().List2->top(), mainwindow::kList2Top);
    EXPECT_EQ(form1().Check1->value(), 0);
    EXPECT_EQ(program().state.FromArchive, QStringLiteral("OFF"));
}

} // namespace
