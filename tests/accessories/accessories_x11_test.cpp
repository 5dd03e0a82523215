// SPDX-License-Identifier: MIT
// The screen saver and pattern dialogs as a user meets them: the built
// program and BLANK.SCR on a private X server with openbox, the x11
// desktop, buttons pressed with real clicks, and what the X server, the
// registry and the INI files keep afterwards.
#include "fakes/fakeenvironment.h"
#include "mainwindow/context.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/registrystrings.h"
#include "platform/x11/x11root.h"
#include "platform/x11/x11windowservice.h"
#include "support/eventually.h"
#include "support/programruns.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// The main window's menu bar, for hitting its buttons below it.
constexpr int kMenuBarGuess = 22;
// This is the caption of the confirmation boxes that the saver dialog raises after セット.
const QString kSaverTitle = QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ設定");
// This pattern is written under Boxes in CONTROL.INI, and the test expects it back in WIN.INI and
// the registry after 設定.
const QString kBoxes = QStringLiteral("127 65 65 65 65 65 127 0");

// The centre of a control placed in twips, in pixels of its window.
QPoint centre(int left, int top, int width, int height, int below = 0)
{
    // Twips are divided by 15 to get pixels. For example, centre(3720, 4650, 1650, 375, 22) gives
    // x = 4545 / 15 = 303 and y = 4837 / 15 + 22 = 322 + 22 = 344.
    return QPoint((left + width / 2) / 15, (top + height / 2) / 15 + below);
}

class AccessoriesOnX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : { "import", "xsetroot" })
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        x = std::make_unique<testsupport::XWindows>(session.display());
        ASSERT_TRUE(session.runTool(QStringLiteral("xsetroot"), { QStringLiteral("-solid"), QStringLiteral("#408060") })
                        .isEmpty());
        // The built program and BLANK.SCR are copied onto the fake C: drive, so start-up works
        // from there as it would on a user's machine.
        const QString programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
        QDir().mkpath(programDir);
        for (const char* name : { "vellumax", "BLANK.SCR" }) {
            const QString target = programDir + u'/' + QLatin1String(name);
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/") + QLatin1String(name), target)) << name;
        }
        prefix.writeFile(QStringLiteral("prefix/drive_c/VELLUMAX/VELLUMAX.INI"), "[TIMEGAP]=0\r\n");
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/CONTROL.INI"),
            ("[Patterns]\r\n(None)=(None)\r\nBoxes=" + kBoxes + "\r\n").toUtf8());
        // WIN.INI names Boxes as the current pattern, so the pattern dialog opens with it
        // selected.
        ASSERT_TRUE(
            profile.WriteProfileStringA(QStringLiteral("Desktop"), QStringLiteral("Pattern"), QStringLiteral("Boxes"))
                .ok());
        ASSERT_TRUE(profile
                        .WritePrivateProfileStringA(QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"),
                            QStringLiteral("C:\\WINDOWS\\BLANK.SCR"), QStringLiteral("SYSTEM.INI"))
                        .ok());
        // The saver starts out active with a 60-second timeout, so the switch to off later shows
        // up as a change.
        ASSERT_TRUE(platform::RegWriteString(
            registry, platform::kDesktopKey, QStringLiteral("ScreenSaveTimeOut"), QStringLiteral("60")));
        ASSERT_TRUE(platform::RegWriteString(
            registry, platform::kDesktopKey, QStringLiteral("ScreenSaveActive"), QStringLiteral("1")));

        QProcessEnvironment environment = session.environment();
        // This selects the x11 desktop, so the pattern is drawn on the real root window.
        environment.insert(QStringLiteral("VELLUMAX_DESKTOP"), QStringLiteral("x11"));
        program.setProcessEnvironment(environment);
        program.start(programDir + QStringLiteral("/vellumax"), QStringList());
        ASSERT_TRUE(program.waitForStarted());
        main = testsupport::waitForWindow(*x, QStringLiteral("Vellumator 32"), mainwindow::kWindowClass);
        ASSERT_NE(main, 0u);
        // Clicks are only sent once the main window is mapped and drawn; each of these waits is
        // allowed 20 seconds.
        ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));
        ASSERT_TRUE(x->waitUntilDrawn(main));
    }
    void TearDown() override
    {
        program.kill();
        program.waitForFinished(5000);
    }
    // Opens a dialog with its button on the main window; its window.
    unsigned long openDialog(int left, const QString& title)
    {
        // The dialog buttons sit in a row at top 4650 twips. Because twips count from below the
        // menu bar, kMenuBarGuess pixels are added for the click.
        x->click(main, centre(left, 4650, 1650, 375, kMenuBarGuess));
        unsigned long dialog = 0;
        testsupport::eventually(
            [&] {
                // The last mapped window in find's list wins. The result is 0 if none appears
                // within 20 seconds, and callers assert against that.
                for (unsigned long w : x->find(title, mainwindow::kWindowClass))
                    if (x->isMapped(w))
                        dialog = w;
                return dialog != 0;
            },
            20000);
        if (dialog != 0)
            EXPECT_TRUE(x->waitUntilDrawn(dialog));
        return dialog;
    }
    unsigned long openSaverDialog() { return openDialog(3720, QStringLiteral("Vellumator")); }
    QString desktopValue(const QString& name) { return platform::RegReadText(registry, platform::kDesktopKey, name); }
    // This reads like ReadPreference but keeps everything the call reports, with no cut at a zero.
    QString profileValue(const QString& section, const QString& key, const QString& file)
    {
        QString buffer(255, u' ');
        const auto got = profile.GetPrivateProfileStringA(section, key, QString(), buffer, 255, file);
        return buffer.left(got);
    }
    // It returns -1 when the root can't be opened, so a failure is never mistaken for 0 (off) or
    // 60.
    int xTimeout() const
    {
        platform::Result<platform::X11Root> root = platform::X11Root::open(session.display());
        return root ? root->screenSaverTimeout() : -1;
    }
    // The root is captured with ImageMagick's import into a temporary PNG. If the tool fails, a
    // null image comes back.
    QImage grabRoot() const
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("root.png"));
        QProcess p;
        p.setProcessEnvironment(session.environment());
        p.start(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file });
        p.waitForFinished(20000);
        return QImage(file);
    }

    testsupport::TempPrefix prefix;
    fakes::FakeEnvironment env;
    platform::Profile profile { prefix.world(), env };
    platform::Registry registry { prefix.world(), env };
    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    QProcess program;
    unsigned long main = 0;
};

TEST_F(AccessoriesOnX, OurSaverIsSetTestedAndSwitchedOff)
{
    // Start-up put BLANK.SCR into the Windows directory, still executable.
    EXPECT_TRUE(QFileInfo(prefix.driveC() + QStringLiteral("/WINDOWS/BLANK.SCR")).isExecutable());

    // BLANK.SCR is preselected with its name as the title, 1 minute: セット.
    unsigned long dialog = openSaverDialog();
    ASSERT_NE(dialog, 0u);
    // This clicks セット at pixel (368, 239) of the dialog: 5520 / 15 = 368 and 3592 / 15 = 239.
    x->click(dialog, centre(4980, 3405, 1080, 375));
    const std::optional<QString> confirmed
        = testsupport::answerMessageBox(*x, kSaverTitle, mainwindow::kWindowClass, dialog, 1);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(*confirmed,
        QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰ C:\\WINDOWS\\BLANK.SCR\r\n\r\nﾀｲﾄﾙ : BLANK\r\n\r\n起動まで 1 分に設定されました。"));
    // One minute in the dialog must show up as 60 seconds on the X server, in the registry and in
    // SYSTEM.INI.
    EXPECT_TRUE(testsupport::eventually([&] { return xTimeout() == 60; }));
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveTimeOut")), QStringLiteral("60"));
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveActive")), QStringLiteral("1"));
    EXPECT_EQ(profileValue(QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"), QStringLiteral("SYSTEM.INI")),
        QStringLiteral("C:\\WINDOWS\\BLANK.SCR"));

    // ﾃｽﾄ表示 runs BLANK.SCR /S: the X screen saver comes on.
    dialog = openSaverDialog();
    ASSERT_NE(dialog, 0u);
    platform::X11WindowService windows(session.display().toLatin1());
    // ﾃｽﾄ表示 sits 375 twips above セット in the same column.
    x->click(dialog, centre(4980, 3030, 1080, 375));
    EXPECT_TRUE(testsupport::eventually(
        [&] { return windows.FindWindowA(QStringLiteral("WindowsScreenSaverClass"), std::nullopt) != 0; }));
    // Resetting the X saver clears the blank screen so that the next clicks reach the dialog.
    ASSERT_TRUE(session.runTool(QStringLiteral("xset"), { QStringLiteral("s"), QStringLiteral("reset") }).isEmpty());

    // Off, then セット: the X saver's timeout is 0.
    x->click(dialog, centre(5220, 1050, 1800, 285));
    // At a person's pace: on a loaded machine the option and the button
    // clicked back to back were sometimes taken as the button alone.
    QThread::msleep(400);
    x->click(dialog, centre(4980, 3405, 1080, 375));
    const std::optional<QString> off
        = testsupport::answerMessageBox(*x, kSaverTitle, mainwindow::kWindowClass, dialog, 1);
    ASSERT_TRUE(off);
    EXPECT_EQ(*off, QStringLiteral("ｽｸﾘｰﾝｾｲﾊﾞｰは起動しないように設定されました。"));
    EXPECT_TRUE(testsupport::eventually([&] { return xTimeout() == 0; }));
    EXPECT_EQ(desktopValue(QStringLiteral("ScreenSaveActive")), QStringLiteral("0"));
    // When the saver is off, SYSTEM.INI names "(なし)" in place of a file.
    EXPECT_EQ(profileValue(QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"), QStringLiteral("SYSTEM.INI")),
        QStringLiteral("(なし)"));
}

TEST_F(AccessoriesOnX, ThePatternChosenIsOnTheRootWindowAndInBothStores)
{
    QImage before = grabRoot();
    ASSERT_FALSE(before.isNull());
    // The root starts as one solid colour, so two different pixels match before any pattern is
    // drawn.
    EXPECT_EQ(before.pixel(0, 0), before.pixel(1, 1));
    // WIN.INI names Boxes, so it is selected: 設定.
    const unsigned long dialog = openDialog(5520, QStringLiteral("ﾃﾞｽｸﾄｯﾌﾟﾊﾟﾀｰﾝ 選択"));
    ASSERT_NE(dialog, 0u);
    // 設定 is clicked with Boxes already selected through WIN.INI; the dialog must then close.
    x->click(dialog, centre(2880, 420, 1080, 375));
    EXPECT_TRUE(testsupport::eventually([&] { return !x->isMapped(dialog); }));
    EXPECT_TRUE(testsupport::eventually([&] {
        const QImage after = grabRoot();
        // The boxes' top row: the first pixel background, the next seven
        // the pattern's colour.
        return !after.isNull() && after.pixel(0, 0) != after.pixel(1, 0) && after.pixel(1, 0) == after.pixel(1, 1);
    }));
    // The chosen pattern must be saved in both stores, WIN.INI and the registry's desktop key,
    // unchanged from CONTROL.INI.
    EXPECT_EQ(profileValue(QStringLiteral("Desktop"), QStringLiteral("Pattern"), QStringLiteral("WIN.INI")), kBoxes);
    EXPECT_EQ(desktopValue(QStringLiteral("Pattern")), kBoxes);
}

} // namespace
