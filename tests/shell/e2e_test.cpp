// SPDX-License-Identifier: MIT
// The built program end to end: copied into a temporary program directory
// with a temporary prefix, run under a private X server with openbox, its
// real message boxes answered over X.
#include "platform/bmpbuilder.h"
#include "platform/desktop.h"
#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/x11/x11windowservice.h"
#include "shell/mainprogram.h"
#include "support/eventually.h"
#include "support/lzhbuilder.h"
#include "support/picturefixtures.h"
#include "support/programruns.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"
#include "support/xwindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace
{

// Fixture: starts a private X session, with a tray when asked, and copies the built binary into
// C:\VELLUMAX of a temporary prefix. Each process started through start() is kept in running and
// killed at teardown. Tests are skipped, not failed, when no X session can be started.
class EndToEnd : public ::testing::Test
{
protected:
    // The tray flag goes to the session's options; TrayEndToEnd passes true.
    explicit EndToEnd(bool tray = false)
        : session(testsupport::X11Session::Options { .tray = tray })
    {
    }
    void SetUp() override
    {
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        // The XWindows client is made only after the session is up, since it needs the session's
        // display.
        x = std::make_unique<testsupport::XWindows>(session.display());
        programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
        QDir().mkpath(programDir);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/vellumax"), programDir + QStringLiteral("/vellumax")));
        prefix.world();
    }
    void TearDown() override
    {
        // Each process still running is killed and given up to 5 seconds to end. This happens
        // before the members are destroyed in reverse order, so no instance outlives its X session
        // or prefix.
        for (auto& p : running) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // Each run gets the session's environment, VELLUMAX_DESKTOP naming the desktop backend ("none"
    // unless given) and any extra variables. The process stays owned by running; the raw pointer
    // returned is valid until teardown.
    QProcess* start(const QStringList& arguments, const QString& desktop = QStringLiteral("none"),
        const std::vector<std::pair<const char*, const char*>>& extra = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = session.environment();
        env.insert(QStringLiteral("VELLUMAX_DESKTOP"), desktop);
        for (const auto& [name, value] : extra)
            env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        p->setProcessEnvironment(env);
        p->setProgram(programDir + QStringLiteral("/vellumax"));
        p->setArguments(arguments);
        p->start();
        // EXPECT rather than ASSERT because the helper returns a value; a failed start is recorded
        // and the pointer is still returned.
        EXPECT_TRUE(p->waitForStarted());
        running.push_back(std::move(p));
        return running.back().get();
    }
    QByteArray read(const QString& path) const { return testsupport::readFile(path); }
    // A mapped message box of a run with no window of its own, 0 when none
    // shows within 20 seconds.
    unsigned long loneBox() const
    {
        // Polls every 50 ms for up to 20 seconds for a mapped dialog titled "Vellumator" of the
        // program's window class; when several match, the last one in the list is taken.
        unsigned long found = 0;
        testsupport::eventually(
            [&] {
                for (unsigned long w : x->find(QStringLiteral("Vellumator"), mainwindow::kWindowClass))
                    if (x->isMapped(w) && x->dialog(w))
                        found = w;
                return found != 0;
            },
            20000, 50);
        return found;
    }
    // The main window of a running instance, shown or hidden.
    unsigned long mainWindow(const QString& caption, int timeoutMs = 20000) const
    {
        return testsupport::waitForWindow(*x, caption, mainwindow::kWindowClass, timeoutMs);
    }

    // The docked icon: a small mapped window of ours inside the tray.
    unsigned long icon() const
    {
        // A mapped window of ours more than 1 pixel wide and at most 64 by 64; the size rule keeps
        // the main window and menus out.
        unsigned long found = 0;
        testsupport::eventually(
            [&] {
                for (unsigned long w : x->find(QStringLiteral("Vellumax"), mainwindow::kWindowClass)) {
                    const QSize size = x->size(w);
                    if (x->isMapped(w) && size.width() > 1 && size.width() <= 64 && size.height() <= 64)
                        found = w;
                }
                return found != 0;
            },
            20000);
        return found;
    }
    // The window's _NET_WM_STATE atoms as xprop prints them.
    QString netWmState(unsigned long window) const
    {
        // xprop runs with the session's environment so that it queries the private display; its
        // raw output is returned for substring checks.
        QProcess xprop;
        xprop.setProcessEnvironment(session.environment());
        xprop.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE") });
        xprop.waitForFinished(10000);
        return QString::fromUtf8(xprop.readAllStandardOutput());
    }

    testsupport::TempPrefix prefix;
    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    QString programDir;
    std::vector<std::unique_ptr<QProcess>> running;
};

TEST_F(EndToEnd, ChangeOnceRunOnAFirstStart)
{
    // "/C" starts a change-once run, which shows its start-up messages and then ends.
    QProcess* p = start({ QStringLiteral("/C") });
    // Its message boxes stand on their own (no hidden owner), so the taskbar
    // lists them: the run waits for them.
    const unsigned long box = loneBox();
    ASSERT_NE(box, 0u);
    EXPECT_FALSE(x->states(box).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
    // No main window of a change-once run may be mapped while its message box is up.
    for (unsigned long w : x->find(QStringLiteral("Vellumator 32"), mainwindow::kWindowClass))
        EXPECT_FALSE(x->isMapped(w)) << "a change-once run shows no window";
    // Answers the box owned by the lone box's owner with button 1 and returns its text.
    std::optional<QString> first
        = testsupport::answerMessageBox(*x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, x->owner(box), 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, QStringLiteral("インストールご苦労様でした。"));
    // The second box is searched for afresh: the first has closed and the next has a window of its
    // own.
    std::optional<QString> second = testsupport::answerMessageBox(
        *x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, x->owner(loneBox()), 1);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->startsWith(QStringLiteral("表示文字がおかしい場合は")));
    ASSERT_TRUE(p->waitForFinished(20000));
    EXPECT_EQ(p->exitCode(), 0);
    // A first run writes the full settings file; its line count is checked.
    EXPECT_EQ(read(programDir + QStringLiteral("/VELLUMAX.INI")).count('\n'), 37);
    const QByteArray win = read(prefix.driveC() + QStringLiteral("/WINDOWS/WIN.INI"));
    EXPECT_TRUE(win.contains("TitleDisp=ON\r\n"));
    EXPECT_TRUE(win.contains("Start_Err=OK\r\n"));

    // A second change-once run rewrites a hand-edited file without a word.
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[TIMEGAP]=-1\r\n");
    ini.close();
    // It shows no window while it runs (it waits two seconds at start-up).
    QProcess* again = start({ QStringLiteral("/c") });
    bool shown = false;
    // Every pass checks both window titles, so a window mapped only briefly is still seen;
    // waitForFinished(20) also paces the loop, which stops as soon as the run ends.
    testsupport::eventually(
        [&] {
            for (unsigned long w : x->find(QStringLiteral("Vellumator 32"), mainwindow::kWindowClass))
                shown = shown || x->isMapped(w);
            for (unsigned long w : x->find(QStringLiteral("Vellumator"), mainwindow::kWindowClass))
                shown = shown || x->isMapped(w);
            return again->waitForFinished(20) || again->state() == QProcess::NotRunning;
        },
        20000, 1);
    EXPECT_FALSE(shown) << "a change-once run showed a window";
    ASSERT_EQ(again->state(), QProcess::NotRunning);
    EXPECT_EQ(again->exitCode(), 0);
    const QByteArray rewritten = read(programDir + QStringLiteral("/VELLUMAX.INI"));
    // The negative gap comes back as 0 and ST_CHNG is set to ON.
    EXPECT_TRUE(rewritten.contains("[TIMEGAP]=0\r\n"));
    EXPECT_TRUE(rewritten.contains("[ST_CHNG]=ON\r\n"));
}

// No X display at all (a Wayland session without Xwayland, a service): the
// change-once run still reaches a desktop whose backend needs none, here the
// user's own setter, printing the messages it would have shown; any other
// start ends at once saying what is missing.
TEST(NoDisplay, TheChangeOnceRunWorksAndOtherStartsSayWhatIsMissing)
{
    // A stand-alone test with no X session: the binary is copied into a fresh prefix, as the
    // fixture does.
    testsupport::TempPrefix prefix;
    const QString programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
    QDir().mkpath(programDir);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/vellumax"), programDir + QStringLiteral("/vellumax")));
    prefix.world();
    const QString setter = prefix.root() + QStringLiteral("/setter");
    {
        QFile f(setter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The setter script writes each argument on a line of its own into a file named after
        // itself with ".args" added.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    }
    QFile::setPermissions(setter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A picture whose tile value is missing: the first start draws it again.
    QImage sea(10, 6, QImage::Format_RGB32);
    sea.fill(qRgb(20, 60, 200));
    ASSERT_TRUE(sea.save(prefix.driveC() + QStringLiteral("/sea.bmp"), "BMP"));
    {
        // The stores live in a block of their own and are gone before the program runs.
        platform::HostEnvironment hostEnv(prefix.world(), QString(), programDir);
        platform::Profile profile(prefix.world(), hostEnv);
        platform::Registry registry(prefix.world(), hostEnv);
        ASSERT_TRUE(profile
                        .WriteProfileStringA(
                            QStringLiteral("Desktop"), QStringLiteral("Wallpaper"), QStringLiteral("C:\\SEA.BMP"))
                        .ok());
        // A return of 0 means the call succeeded; deleting TileWallPaper leaves the picture with
        // no tile value.
        platform::HKEY key = 0;
        ASSERT_EQ(registry.RegOpenKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key), 0);
        ASSERT_EQ(registry.RegDeleteValueA(key, QStringLiteral("TileWallPaper")), 0);
        registry.RegCloseKey(key);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three variables are removed so that Qt can find neither an X nor a Wayland display.
    for (const char* gone : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(gone));
    env.insert(QStringLiteral("VELLUMAX_DESKTOP"), QStringLiteral("command"));
    // The command backend runs the setter with "%f" replaced by a picture path, which the script
    // records.
    env.insert(QStringLiteral("VELLUMAX_DESKTOP_COMMAND"), setter + QStringLiteral(" %f"));
    // Each run has up to 60 seconds; a crash returns -1, which is not one of the program's exit
    // codes.
    auto run = [&](const QStringList& arguments, QByteArray& err) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programDir + QStringLiteral("/vellumax"), arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray err;
    // With no display the messages go to standard error instead of boxes.
    EXPECT_EQ(run({ QStringLiteral("/C") }, err), platform::kChangeShown) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral("インストールご苦労様でした。"))) << err.toStdString();
    const QList<QByteArray> args = testsupport::readFile(setter + QStringLiteral(".args")).split('\n');
    ASSERT_GE(args.size(), 1);
    // The setter gets a PNG that loads as an image: a drawn desktop, not the BMP itself.
    EXPECT_TRUE(args[0].endsWith(".png")) << args[0].toStdString();
    EXPECT_FALSE(QImage(QString::fromUtf8(args[0])).isNull()) << args[0].toStdString();

    // Any start other than "/C" ends at once with its own code and says in both languages that no
    // X display exists.
    EXPECT_EQ(run({}, err), platform::kChangeNoDisplay);
    EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral("X ディスプレイがありません"))) << err.toStdString();
    EXPECT_TRUE(err.contains("no X display")) << err.toStdString();
}

TEST_F(EndToEnd, AnUnknownDesktopIsReportedAndThePictureStillDrawn)
{
    // The desktop shows a picture whose tile value is missing: the first
    // start checks the tile box, which redraws the picture tiled at once.
    QImage sea(10, 6, QImage::Format_RGB32);
    sea.fill(qRgb(20, 60, 200));
    ASSERT_TRUE(sea.save(prefix.driveC() + QStringLiteral("/sea.bmp"), "BMP"));
    // Here the stores stay alive while the program runs, since they are locals of the whole test.
    platform::HostEnvironment env(prefix.world(), QString(), programDir);
    platform::Profile profile(prefix.world(), env);
    platform::Registry registry(prefix.world(), env);
    ASSERT_TRUE(
        profile
            .WriteProfileStringA(QStringLiteral("Desktop"), QStringLiteral("Wallpaper"), QStringLiteral("C:\\SEA.BMP"))
            .ok());
    platform::HKEY key = 0;
    ASSERT_EQ(registry.RegOpenKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key), 0);
    ASSERT_EQ(registry.RegDeleteValueA(key, QStringLiteral("TileWallPaper")), 0);
    registry.RegCloseKey(key);

    // An unknown backend name: the run still draws the desktop picture, but it reaches no desktop.
    QProcess* p = start({ QStringLiteral("/C") }, QStringLiteral("no-such-desktop"));
    // The two start-up messages are answered in turn, each on a lone box found afresh.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(testsupport::answerMessageBox(
            *x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, x->owner(loneBox()), 1)
                        .has_value());
    ASSERT_TRUE(p->waitForFinished(20000));
    // The picture reached no desktop: the run says so to whoever started it.
    EXPECT_EQ(p->exitCode(), platform::kChangeRefused);
    EXPECT_TRUE(p->readAllStandardError().contains("unknown desktop backend \"no-such-desktop\""));
    // The drawn desktop is still written as desktop.png in the prefix. The picture is 10x6, so
    // matching colours at opposite corners show it was repeated over the whole screen.
    const QImage shown(prefix.prefix() + QStringLiteral("/desktop.png"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(0, 0), qRgb(20, 60, 200));
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(20, 60, 200)) << "tiled over the screen";
}

// A monitor taken away while the program runs: the desktop is drawn again
// for the monitors left, with no change of wallpaper and no store written.
TEST_F(EndToEnd, AChangedScreenRedrawsTheCurrentDesktop)
{
    const QRgb seaColour = qRgb(20, 60, 200);
    QImage sea(100, 60, QImage::Format_RGB32);
    sea.fill(seaColour);
    ASSERT_TRUE(sea.save(prefix.driveC() + QStringLiteral("/sea.bmp"), "BMP"));
    {
        platform::HostEnvironment env(prefix.world(), QString(), programDir);
        platform::Profile profile(prefix.world(), env);
        platform::Registry registry(prefix.world(), env);
        ASSERT_TRUE(profile
                        .WriteProfileStringA(
                            QStringLiteral("Desktop"), QStringLiteral("Wallpaper"), QStringLiteral("C:\\SEA.BMP"))
                        .ok());
        platform::HKEY key = 0;
        ASSERT_EQ(registry.RegOpenKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key), 0);
        // Both values are set to the text "0"; the 2 is the byte count passed with it.
        for (const char* name : { "TileWallPaper", "WallpaperStyle" })
            ASSERT_EQ(
                registry.RegSetValueExA(key, QString::fromLatin1(name), 0, platform::REG_SZ, QStringLiteral("0"), 2),
                0);
        registry.RegCloseKey(key);
    }
    // xrandr splits the screen into two 512x768 monitors side by side, given as width/millimetres
    // x height/millimetres + x + y; the left one takes the output "screen", the right one none.
    for (const QStringList& args : { QStringList { QStringLiteral("--setmonitor"), QStringLiteral("left"),
                                         QStringLiteral("512/135x768/203+0+0"), QStringLiteral("screen") },
             QStringList { QStringLiteral("--setmonitor"), QStringLiteral("right"),
                 QStringLiteral("512/135x768/203+512+0"), QStringLiteral("none") } })
        ASSERT_EQ(session.runTool(QStringLiteral("xrandr"), args), QString());

    // The x11 backend is used so that the desktop is drawn and written to desktop.png.
    start({}, QStringLiteral("x11"));
    for (int i = 0; i < 2; ++i) {
        // Each start-up message is owned by the main window, so the window is waited for before
        // each answer.
        const unsigned long owner = mainWindow(QStringLiteral("Vellumator 32"));
        ASSERT_TRUE(testsupport::answerMessageBox(*x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, owner, 1)
                        .has_value());
    }
    const unsigned long main = mainWindow(QStringLiteral("Vellumator 32"));
    ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));

    const QString regPath = prefix.prefix() + QStringLiteral("/user.reg");
    const QString iniPath = prefix.driveC() + QStringLiteral("/WINDOWS/WIN.INI");
    // The stores are captured after start-up, so any write caused by the redraw would show as a
    // difference.
    const QByteArray reg = read(regPath);
    const QByteArray ini = read(iniPath);
    ASSERT_FALSE(reg.isEmpty());
    ASSERT_FALSE(ini.isEmpty());

    // Centred in the left monitor alone: (512 - 100) / 2 = 206, (768 - 60) / 2 = 354.
    ASSERT_EQ(session.runTool(QStringLiteral("xrandr"), { QStringLiteral("--delmonitor"), QStringLiteral("right") }),
        QString());
    const QString png = prefix.prefix() + QStringLiteral("/desktop.png");
    // Width 1024 means the whole screen is still drawn. (206, 354) and (305, 413) = (206 + 99, 354
    // + 59) are the picture's first and last pixels; (718, 354) in the right monitor and (511,
    // 384) at the left monitor's edge must not be the picture.
    EXPECT_TRUE(testsupport::eventually(
        [&] {
            const QImage shown(png);
            return shown.width() == 1024 && shown.pixel(206, 354) == seaColour && shown.pixel(305, 413) == seaColour
                && shown.pixel(512 + 206, 354) != seaColour && shown.pixel(511, 384) != seaColour;
        },
        20000))
        << "the desktop was not drawn again for one monitor";
    // Both stores are byte for byte unchanged: the redraw changed no wallpaper and wrote nothing.
    EXPECT_EQ(read(regPath), reg);
    EXPECT_EQ(read(iniPath), ini);
}

TEST_F(EndToEnd, SecondStartBringsTheFirstForwardOrAsks)
{
    // A first start answers its two messages, then stays.
    QProcess* first = start({});
    for (int i = 0; i < 2; ++i) {
        const unsigned long owner = mainWindow(QStringLiteral("Vellumator 32"));
        ASSERT_TRUE(testsupport::answerMessageBox(*x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, owner, 1)
                        .has_value());
    }
    const unsigned long main = mainWindow(QStringLiteral("Vellumator 32"));
    ASSERT_TRUE(testsupport::eventually([&] { return x->isMapped(main); }, 20000));

    // In front: the second start asks, and No ends it.
    QProcess* second = start({});
    // The second instance's question is owned by a window of its own caption, and the answer given
    // is 7.
    const unsigned long secondOwner = mainWindow(QStringLiteral("VELLUMAX32_2"));
    std::optional<QString> asked
        = testsupport::answerMessageBox(*x, QStringLiteral("Vellumator"), mainwindow::kWindowClass, secondOwner, 7);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(*asked, QStringLiteral("既に、VELLUMAX.EXE が起動されています！\r\nそれでも強行に起動しますか？"));
    ASSERT_TRUE(second->waitForFinished(20000));
    // Ending the second start leaves the first one running.
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(EndToEnd, SecondStartRestoresTheFirstBehindOrMinimisedAndHidden)
{
    // A returning user who hides the window while it is minimised.
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // HIDEICO ON makes the minimised main window hidden, which the third start relies on.
    ini.write("[TIMEGAP]=5\r\n[HIDEICO]=ON\r\n[READDIR]=C:\\WINDOWS\r\n");
    ini.close();
    // A window service on the same display, used to read the foreground window and to minimise.
    platform::X11WindowService windows(session.display().toLatin1());
    auto eventually = [](const std::function<bool()>& condition) { return testsupport::eventually(condition, 20000); };
    QProcess* first = start({});
    const unsigned long main = mainWindow(QStringLiteral("Vellumator 32"));
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(eventually([&] { return windows.GetForegroundWindow() == main; }));

    // Behind another window: the second start brings it forward and ends.
    QProcess cover;
    cover.setProcessEnvironment(session.environment());
    // A probe window named Cover takes the foreground from the main window.
    cover.start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_window_probe"), { QStringLiteral("Cover") });
    ASSERT_TRUE(
        eventually([&] { return windows.GetForegroundWindow() != main && windows.GetForegroundWindow() != 0; }));
    // With the first instance behind another window, the second start asks nothing: it ends with 0
    // and the main window is in front again.
    QProcess* second = start({});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(eventually([&] { return windows.GetForegroundWindow() == main; }));

    // Minimised, and so hidden: the next start restores it and ends.
    ASSERT_TRUE(windows.ShowWindow(main, platform::SW_MINIMIZE));
    // Minimised, the caption becomes "VELMAX32" and the window is unmapped, as HIDEICO asks.
    ASSERT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == QStringLiteral("VELMAX32"); }));
    EXPECT_TRUE(eventually([&] { return !x->isMapped(main); }));
    QProcess* third = start({});
    ASSERT_TRUE(third->waitForFinished(20000));
    EXPECT_EQ(third->exitCode(), 0);
    // The third start restored the first: its caption is back and it is mapped.
    EXPECT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == QStringLiteral("Vellumator 32"); }));
    EXPECT_TRUE(eventually([&] { return x->isMapped(main); }));
    EXPECT_EQ(first->state(), QProcess::Running);
    cover.kill();
    cover.waitForFinished();
}

} // namespace

namespace
{

// Successive change-once runs over seeded settings: each puts the next
// picture of its source on the desktop (WIN.INI records it).
class ChangeOnceWalks : public EndToEnd
{
protected:
    // Copies UNLHA32.DLL beside the binary for the archive walks and writes three two-byte "BM"
    // files. The backend stays "none", so these files are only named in WIN.INI, never drawn.
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL"), programDir + QStringLiteral("/UNLHA32.DLL")));
        for (const char* name : { "A.BMP", "B.BMP", "C.BMP" })
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), "BM");
    }
    // Overwrites VELLUMAX.INI whole, so only the seeded entries are set before the first run.
    void seed(const QByteArray& settings)
    {
        QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
    }
    // The archive's bytes are copied from the LZH test data into C:\ARCS.
    void putArchive(const QString& name, const char* fixture)
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/ARCS/") + name,
            read(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/") + QLatin1String(fixture)));
    }
    // The desktop's wallpaper after each of n runs, and its tile flag.
    QStringList runs(int n)
    {
        // Each run gets up to 30 seconds. The wallpaper comes after "\nWallpaper=" (11 characters)
        // and the tile flag after "\nTileWallpaper=" (15); e.g. "C:\PICS\A.BMP|1".
        QStringList walls;
        for (int i = 0; i < n; ++i) {
            QProcess* p = start({ QStringLiteral("/C") });
            EXPECT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0);
            const QString win = QString::fromUtf8(read(prefix.driveC() + QStringLiteral("/WINDOWS/WIN.INI")));
            const qsizetype at = win.indexOf(QStringLiteral("\nWallpaper="));
            const QString wall = win.mid(at + 11).section(u'\r', 0, 0);
            const qsizetype tileAt = win.indexOf(QStringLiteral("\nTileWallpaper="));
            walls << wall + u'|' + win.mid(tileAt + 15, 1);
        }
        return walls;
    }
    QStringList leftInTemp() const
    {
        return QDir(prefix.driveC() + QStringLiteral("/WINDOWS/TEMP")).entryList(QDir::Files);
    }
};

TEST_F(ChangeOnceWalks, ADirectoryInOrderWrapping)
{
    // Four runs over three files: A, B, C and then A again, as i % 3 gives.
    seed("[READDIR]=C:\\PICS\r\n");
    const QStringList walls = runs(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(walls[i].startsWith(QStringLiteral("C:\\PICS\\") + QChar(u'A' + (i % 3))))
            << walls[i].toStdString();
}

TEST_F(ChangeOnceWalks, TheListWithEachEntrysFlag)
{
    // List mode: a leading "+" makes the entry tiled and "-" untiled, so the walls read A|1, B|0,
    // and wrap back to A|1.
    seed("[FILEMOD]=OFF\r\n[READDIR]=C:\\PICS\r\n[PAPER01]=+C:\\PICS\\A.BMP\r\n[PAPER02]=-C:\\PICS\\B.BMP\r\n");
    EXPECT_EQ(runs(3), (QStringList { u"C:\\PICS\\A.BMP|1"_qs, u"C:\\PICS\\B.BMP|0"_qs, u"C:\\PICS\\A.BMP|1"_qs }));
}

TEST_F(ChangeOnceWalks, TwoArchivesAcrossTheBoundaryLeavingNoFile)
{
    // Three runs go through the first archive and on into the second. Each picture is a member put
    // in TEMP, all three differ, and none is left behind.
    putArchive(QStringLiteral("ONE.LZH"), "blanks.lzh");
    putArchive(QStringLiteral("TWO.LZH"), "jlha_folders_h1_lh5.lzh");
    seed("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n[WIN_CHG]=ON\r\n");
    const QStringList walls = runs(3);
    for (const QString& w : walls)
        EXPECT_TRUE(w.startsWith(QStringLiteral("C:\\WINDOWS\\TEMP\\"))) << w.toStdString();
    EXPECT_EQ(QSet<QString>(walls.begin(), walls.end()).size(), 3) << walls.join(u',').toStdString();
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(ChangeOnceWalks, OneArchiveEntryThroughItsMembers)
{
    // One list entry naming an archive: runs step through its members, and the third run shows
    // what the first did.
    putArchive(QStringLiteral("TWO.LZH"), "blanks.lzh");
    seed("[FILEMOD]=OFF\r\n[READDIR]=C:\\PICS\r\n[WIN_CHG]=ON\r\n[PAPER01]=+C:\\ARCS\\TWO.LZH\r\n");
    const QStringList walls = runs(3);
    EXPECT_NE(walls[0], walls[1]);
    EXPECT_EQ(walls[0], walls[2]) << walls.join(u',').toStdString();
}

// A change-once run killed while its member is in TEMP: the next run,
// whatever it shows, removes that member and nothing else.
TEST_F(ChangeOnceWalks, TheNextRunRemovesTheMemberAKilledRunLeft)
{
    // A large picture (black, from a few hundred bytes), so that a run is
    // caught between extracting it and removing it.
    testsupport::BmpBuilder picture;
    // 4000 x 3000 pixels at 3 bytes each is 36,000,000 bytes; the archive declares the bitmap's
    // full size but is given only its first 54 bytes.
    picture.width = 4000;
    picture.height = 3000;
    picture.pixels = QByteArray(picture.width * 3 * picture.height, '\0');
    const QByteArray bitmap = picture.bytes();
    prefix.writeFile(QStringLiteral("prefix/drive_c/ARCS/BIG.LZH"),
        testsupport::lzhBomb("big.bmp", quint32(bitmap.size()), bitmap.left(54)));
    const QString temp = prefix.driveC() + QStringLiteral("/WINDOWS/TEMP/");
    // Two files of the user's in TEMP, one of them a bitmap, which no run may remove.
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/notes.txt"), "mine");
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/old.bmp"), "BM mine");
    seed("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n");

    bool caught = false;
    // Up to 10 attempts. Each polls every 200 microseconds for big.bmp and sends SIGKILL as soon
    // as it appears; an attempt counts only if the file is still there after the kill.
    for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
        QProcess* run = start({ QStringLiteral("/C") });
        QElapsedTimer waited;
        waited.start();
        while (run->state() == QProcess::Running && waited.elapsed() < 30000) {
            if (QFileInfo::exists(temp + QStringLiteral("big.bmp"))) {
                ::kill(pid_t(run->processId()), SIGKILL);
                run->waitForFinished(5000);
                caught = QFileInfo::exists(temp + QStringLiteral("big.bmp"));
                break;
            }
            QThread::usleep(200);
        }
        // A run that ended before the member was seen is waited for before the next attempt.
        run->waitForFinished(30000);
    }
    ASSERT_TRUE(caught) << "no run was caught with its member in TEMP";

    // The next run shows a plain picture: nothing of it goes to TEMP.
    seed("[READDIR]=C:\\PICS\r\n");
    QProcess* clean = start({ QStringLiteral("/C") });
    ASSERT_TRUE(clean->waitForFinished(30000));
    EXPECT_EQ(clean->exitCode(), 0);
    // Only the user's two files are left, with their contents unchanged.
    EXPECT_EQ(leftInTemp(), (QStringList { QStringLiteral("notes.txt"), QStringLiteral("old.bmp") }));
    EXPECT_EQ(read(temp + QStringLiteral("notes.txt")), "mine");
    EXPECT_EQ(read(temp + QStringLiteral("old.bmp")), "BM mine");
}

// Pictures of every format through change-once runs, from a directory, the
// list and the members of a real LZH archive: the desktop's centre shows
// each picture's colour.
class ChangeOncePictures : public ChangeOnceWalks
{
protected:
    // One picture to make: its file name, the colour it is filled with and extra arguments for
    // convert.
    struct Kind {
        const char* file;
        QRgb colour;
        QStringList extra;
    };
    void SetUp() override
    {
        ChangeOnceWalks::SetUp();
        if (IsSkipped())
            return;
        if (!testsupport::haveConvert())
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        // Removes the "BM" placeholders that the base SetUp wrote.
        QDir(prefix.driveC() + QStringLiteral("/PICS")).removeRecursively();
        for (const Kind& kind : kinds) {
            // Each picture is a 64x48 canvas of its colour written as rgb(r,g,b); the lower-case
            // name is passed to convert as the output file.
            const QString colour = QStringLiteral("rgb(%1,%2,%3)")
                                       .arg(qRed(kind.colour))
                                       .arg(qGreen(kind.colour))
                                       .arg(qBlue(kind.colour));
            const QString file = QString::fromLatin1(kind.file);
            const QByteArray bytes = testsupport::convertPicture(
                QStringList { u"-size"_qs, u"64x48"_qs, u"xc:"_qs + colour } + kind.extra, file.toLower());
            ASSERT_FALSE(bytes.isEmpty()) << kind.file;
            prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + file, bytes);
        }
    }
    // After each of n runs: the wallpaper's bare name, in upper case, if
    // the desktop's centre shows its colour; "?" and the name otherwise.
    QStringList shownRuns(int n)
    {
        QStringList shown;
        for (int i = 0; i < n; ++i) {
            // One run at a time, so each run's desktop.png can be sampled before the next run
            // overwrites it.
            const QString run = runs(1).value(0);
            const QString name = run.section(u'|', 0, 0).section(u'\\', -1).toUpper();
            const QImage desktop(prefix.prefix() + QStringLiteral("/desktop.png"));
            const QRgb centre = desktop.pixel(desktop.width() / 2, desktop.height() / 2);
            const auto kind = std::find_if(
                kinds.begin(), kinds.end(), [&](const Kind& k) { return QLatin1String(k.file) == name; });
            const bool lossy = name.endsWith(u".JPG"_qs);
            // JPEG is lossy, so each channel may differ by up to 6; every other format must match
            // exactly.
            const int tolerance = lossy ? 6 : 0;
            const bool match = kind != kinds.end() && std::abs(qRed(centre) - qRed(kind->colour)) <= tolerance
                && std::abs(qGreen(centre) - qGreen(kind->colour)) <= tolerance
                && std::abs(qBlue(centre) - qBlue(kind->colour)) <= tolerance;
            shown << (match ? name : u"?"_qs + name);
        }
        // Sorted, so the walk's order does not matter: six runs over six files must show each one
        // once.
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    // Settings that keep the colours exact: BMP forced to TrueColor, JPEG at high quality, WebP
    // lossless.
    const std::vector<Kind> kinds {
        { "A.BMP", qRgb(10, 20, 200), { u"-type"_qs, u"TrueColor"_qs } },
        { "B.JPG", qRgb(200, 40, 60), { u"-quality"_qs, u"98"_qs } },
        { "C.PNG", qRgb(30, 180, 90), {} },
        { "D.GIF", qRgb(255, 255, 0), {} },
        { "E.WEBP", qRgb(120, 0, 240), { u"-define"_qs, u"webp:lossless=true"_qs } },
        { "F.TIF", qRgb(250, 128, 0), {} },
    };
    const QStringList allNames { u"A.BMP"_qs, u"B.JPG"_qs, u"C.PNG"_qs, u"D.GIF"_qs, u"E.WEBP"_qs, u"F.TIF"_qs };
};

TEST_F(ChangeOncePictures, FromADirectory)
{
    seed("[READDIR]=C:\\PICS\r\n");
    EXPECT_EQ(shownRuns(6), allNames);
}

TEST_F(ChangeOncePictures, FromTheList)
{
    QByteArray list("[FILEMOD]=OFF\r\n[READDIR]=C:\\PICS\r\n");
    int row = 1;
    // Rows PAPER01 to PAPER06, the number padded to two digits, each untiled.
    for (const Kind& kind : kinds)
        list += QStringLiteral("[PAPER%1]=-C:\\PICS\\%2\r\n")
                    .arg(row++, 2, 10, QChar(u'0'))
                    .arg(QLatin1String(kind.file))
                    .toUtf8();
    seed(list);
    EXPECT_EQ(shownRuns(6), allNames);
}

TEST_F(ChangeOncePictures, FromTheMembersOfARealArchive)
{
    const QString lha = QStandardPaths::findExecutable(QStringLiteral("lha"));
    if (lha.isEmpty())
        GTEST_SKIP() << "no lha to make the archive with";
    QDir().mkpath(prefix.driveC() + QStringLiteral("/ARCS"));
    QProcess archiver;
    archiver.setWorkingDirectory(prefix.driveC() + QStringLiteral("/PICS"));
    // lha is run from PICS with "a" and the archive's path, so the members are stored under their
    // bare names.
    QStringList members { u"a"_qs, prefix.driveC() + QStringLiteral("/ARCS/PICS.LZH") };
    for (const Kind& kind : kinds)
        members << QString::fromLatin1(kind.file);
    archiver.start(lha, members);
    ASSERT_TRUE(archiver.waitForFinished(60000));
    ASSERT_EQ(archiver.exitCode(), 0) << archiver.readAllStandardError().toStdString();
    seed("[READDIR]=C:\\ARCS\r\n[LZHMODE]=ON\r\n[WIN_CHG]=ON\r\n");
    EXPECT_EQ(shownRuns(6), allNames);
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(u',').toStdString();
}

TEST_F(ChangeOncePictures, SwitchedOffOnlyBitmapsAreTaken)
{
    platform::HostEnvironment env(prefix.world(), QString(), programDir);
    platform::Profile profile(prefix.world(), env);
    // AllFormats OFF is written in the VELLUMAX section of WIN.INI before the runs.
    ASSERT_TRUE(
        profile.WriteProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("AllFormats"), QStringLiteral("OFF"))
            .ok());
    // A second bitmap beside the other formats: the walk goes between the two.
    const QString pics = prefix.driveC() + QStringLiteral("/PICS/");
    // A second bitmap, so the walk has two pictures left to choose from.
    ASSERT_TRUE(QFile::copy(pics + QStringLiteral("A.BMP"), pics + QStringLiteral("G.BMP")));
    seed("[READDIR]=C:\\PICS\r\n");
    QStringList names;
    for (const QString& run : runs(4))
        names << run.section(u'|', 0, 0).section(u'\\', -1);
    std::sort(names.begin(), names.end());
    // Four runs alternate between the two bitmaps, so after sorting each name appears twice.
    EXPECT_EQ(names, (QStringList { u"A.BMP"_qs, u"A.BMP"_qs, u"G.BMP"_qs, u"G.BMP"_qs }));
}

TEST_F(EndToEnd, TheSilentRunChangesTheWallpaperEveryMinute)
{
    for (const char* name : { "A.BMP", "B.BMP", "C.BMP" })
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/") + QLatin1String(name), "BM");
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // TIMEGAP 1: the silent run changes the wallpaper once a minute.
    ini.write("[READDIR]=C:\\PICS\r\n[TIMEGAP]=1\r\n");
    ini.close();
    // The program's clock runs 30 times as fast: its minute lasts two seconds.
    QElapsedTimer started;
    started.start();
    // "/S" starts the silent run; VELLUMAX_TEST_CLOCK_RATE 30 makes its minute 60 / 30 = 2
    // seconds.
    QProcess* p = start({ QStringLiteral("/S") }, QStringLiteral("none"), { { "VELLUMAX_TEST_CLOCK_RATE", "30" } });
    auto wallpaper = [&] {
        const QString win = QString::fromUtf8(read(prefix.driveC() + QStringLiteral("/WINDOWS/WIN.INI")));
        return win.mid(win.indexOf(QStringLiteral("\nWallpaper=")) + 11).section(u'\r', 0, 0);
    };
    const QString first = wallpaper();
    QStringList seen;
    qint64 firstChangeMs = -1;
    // Polls every 50 ms for up to 30 seconds until two changes have been seen after the first
    // value, and records when the first one came.
    EXPECT_TRUE(testsupport::eventually(
        [&] {
            const QString now = wallpaper();
            if (seen.isEmpty() ? now != first : now != seen.last()) {
                seen << now;
                if (firstChangeMs < 0)
                    firstChangeMs = started.elapsed();
            }
            return seen.size() >= 2;
        },
        30000, 50))
        << seen.join(u',').toStdString();
    // Nothing changes before the (shortened) minute is over.
    EXPECT_GE(firstChangeMs, 1000) << "the first change came before its minute";
    // The silent run keeps running after its changes.
    EXPECT_EQ(p->state(), QProcess::Running);
}

} // namespace

namespace
{

// With a notification area (trayer): the icon docks, its presses open the
// two menus, a menu left open closes by itself, and the restore menu's
// last item ends the program.
class TrayEndToEnd : public EndToEnd
{
protected:
    // The only difference from EndToEnd is a session with a tray.
    TrayEndToEnd()
        : EndToEnd(true)
    {
    }
    // An open context menu of ours, 0 when none within the time.
    unsigned long openMenu(int timeoutMs) const
    {
        // A mapped window of ours between 64 and 400 pixels wide; the lower bound keeps the icon
        // out.
        unsigned long found = 0;
        testsupport::eventually(
            [&] {
                for (unsigned long w : x->find(QStringLiteral("Vellumax"), mainwindow::kWindowClass)) {
                    if (x->isMapped(w) && x->size(w).width() > 64 && x->size(w).width() < 400)
                        found = w;
                }
                return found != 0;
            },
            timeoutMs);
        return found;
    }
    void rightClick(unsigned long window) const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(session.environment());
        // xdotool moves the pointer to (8, 8) in the window and clicks button 3.
        xdotool.start(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QStringLiteral("8"),
                QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("3") });
        ASSERT_TRUE(xdotool.waitForFinished(10000));
    }
};

TEST_F(TrayEndToEnd, TheIconsMenusOpenCloseByThemselvesAndEndTheProgram)
{
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // MAINWIN ON, as in the late-tray test, so the program shows a tray icon.
    ini.write("[TIMEGAP]=5\r\n[MAINWIN]=ON\r\n[READDIR]=C:\\WINDOWS\r\n");
    ini.close();
    QProcess* program = start({});
    const unsigned long main = mainWindow(QStringLiteral("Vellumator 32"));
    ASSERT_NE(main, 0u);
    const unsigned long docked = icon();
    ASSERT_NE(docked, 0u) << "the icon did not dock";

    // Left: the restore menu, closed after three seconds by itself.
    x->click(docked, QPoint(8, 8));
    unsigned long menu = openMenu(10000);
    ASSERT_NE(menu, 0u);
    // A menu counts as closed once it is unmapped or has no size.
    EXPECT_TRUE(testsupport::eventually([&] { return !x->isMapped(menu) || x->size(menu).isEmpty(); }, 10000));

    // Right: the option-launch menu, five rows high.
    rightClick(docked);
    menu = openMenu(10000);
    ASSERT_NE(menu, 0u);
    // More than 80 pixels high, as five rows need.
    EXPECT_GT(x->size(menu).height(), 80);
    EXPECT_TRUE(testsupport::eventually([&] { return !x->isMapped(menu) || x->size(menu).isEmpty(); }, 10000));

    // Left again (the tags were reset), and the last item ends the program.
    x->click(docked, QPoint(8, 8));
    menu = openMenu(10000);
    ASSERT_NE(menu, 0u);
    const QSize size = x->size(menu);
    // Clicks the menu's centre 12 pixels above its bottom edge, on its last item.
    x->click(menu, QPoint(size.width() / 2, size.height() - 12));
    ASSERT_TRUE(program->waitForFinished(20000));
    EXPECT_EQ(program->exitCode(), 0);
}

} // namespace

namespace
{

TEST_F(EndToEnd, WithoutTrayIconTheTaskbarEntryShowsOnlyWhileMinimised)
{
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // MAINWIN OFF: no tray icon.
    ini.write("[TIMEGAP]=5\r\n[MAINWIN]=OFF\r\n[READDIR]=C:\\WINDOWS\r\n");
    ini.close();
    start({});
    const unsigned long main = mainWindow(QStringLiteral("Vellumator 32"));
    ASSERT_NE(main, 0u);
    // Read through xprop each time it is called, so every poll sees the current state.
    const auto skipsTaskbar = [&] { return netWmState(main).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")); };
    auto eventually = [](const std::function<bool()>& condition) { return testsupport::eventually(condition, 20000); };
    // No tray icon: no taskbar entry, except while minimised.
    EXPECT_TRUE(eventually(skipsTaskbar));
    platform::X11WindowService windows(session.display().toLatin1());
    ASSERT_TRUE(windows.ShowWindow(main, platform::SW_MINIMIZE));
    ASSERT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == QStringLiteral("VELMAX32"); }));
    // Minimised, the window leaves the skip-taskbar state, so the taskbar lists it.
    EXPECT_TRUE(eventually([&] { return !skipsTaskbar(); }));
    ASSERT_TRUE(windows.ShowWindow(main, platform::SW_SHOWNORMAL));
    ASSERT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == QStringLiteral("Vellumator 32"); }));
    EXPECT_TRUE(eventually(skipsTaskbar));
}

TEST_F(EndToEnd, ATrayStartedAfterTheProgramTakesItsIcon)
{
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[TIMEGAP]=5\r\n[MAINWIN]=ON\r\n[READDIR]=C:\\WINDOWS\r\n");
    ini.close();
    start({});
    ASSERT_NE(mainWindow(QStringLiteral("Vellumator 32")), 0u);
    QProcess trayer;
    trayer.setProcessEnvironment(session.environment());
    // trayer is started only after the main window exists, so the tray appears after the program.
    trayer.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
            QStringLiteral("24") });
    // Skipped, not failed, when trayer cannot be started.
    if (!trayer.waitForStarted())
        GTEST_SKIP() << "trayer is not installed";
    EXPECT_NE(icon(), 0u) << "the icon did not dock in the late tray";
    trayer.kill();
    trayer.waitForFinished();
}

} // namespace

namespace
{

// Minimised with the countdown shown on the icon: the mini window floats at
// the place kept in WIN.INI, off the taskbar and pager and without taking
// the focus, and a double click on its title restores the main window.
TEST_F(EndToEnd, TheMiniWindowFloatsAtItsKeptPlaceAndRestoresTheWindow)
{
    QFile ini(programDir + QStringLiteral("/VELLUMAX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[TIMEGAP]=1\r\n[ICOTIME]=ON\r\n[READDIR]=C:\\WINDOWS\r\n");
    ini.close();
    // WIN.INI is seeded with Ico_top=3000 and Ico_lft=6000; the mini window is expected at (400,
    // 200), fifteen units to a pixel.
    prefix.writeFile(
        QStringLiteral("prefix/drive_c/WINDOWS/WIN.INI"), "[VELLUMAX]\r\nIco_top=3000\r\nIco_lft=6000\r\n");
    start({});
    const unsigned long main = mainWindow(QStringLiteral("Vellumator 32"));
    ASSERT_NE(main, 0u);
    platform::X11WindowService windows(session.display().toLatin1());
    auto eventually = [](const std::function<bool()>& condition) { return testsupport::eventually(condition, 20000); };
    ASSERT_TRUE(eventually([&] { return x->isMapped(main); }));
    ASSERT_TRUE(windows.ShowWindow(main, platform::SW_MINIMIZE));

    unsigned long mini = 0;
    // The mini window is found by its place, since it shares title and class with the main window.
    ASSERT_TRUE(eventually([&] {
        for (unsigned long w : x->find(QStringLiteral("Vellumax"), mainwindow::kWindowClass))
            if (x->isMapped(w) && x->position(w) == QPoint(400, 200))
                mini = w;
        return mini != 0;
    })) << "no mini window at (400, 200)";
    const QStringList states = x->states(mini);
    EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << states.join(u' ').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")));
    // It neither takes input nor becomes the active window.
    EXPECT_FALSE(x->acceptsInput(mini));
    EXPECT_NE(x->activeWindow(), mini);

    QProcess xdotool;
    xdotool.setProcessEnvironment(session.environment());
    // A double click with button 1 at (10, 4), on its title, 80 ms between the clicks.
    xdotool.start(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(mini), QStringLiteral("10"),
            QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
            QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    EXPECT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == QStringLiteral("Vellumator 32"); }));
    // Once the main window is restored, the mini window is unmapped.
    EXPECT_TRUE(eventually([&] { return !x->isMapped(mini); }));
}

} // namespace
