// SPDX-License-Identifier: MIT
// The built companion end to end: copied with the main program into a
// temporary program directory with a temporary prefix, run under a private
// X server with openbox.
#include "platform/x11/x11windowservice.h"
#include "support/eventually.h"
#include "support/programruns.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"
#include "support/xwindows.h"
#include "utility/utilitywindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

class UtilityEndToEnd : public ::testing::Test
{
protected:
    UtilityEndToEnd() = default;
    explicit UtilityEndToEnd(testsupport::X11Session::Options options)
        : session(options)
    {
    }
    void SetUp() override
    {
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        x = std::make_unique<testsupport::XWindows>(session.display());
        programDir = prefix.driveC() + QStringLiteral("/VELLUMAX");
        QDir().mkpath(programDir);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_uty"), programDir + QStringLiteral("/vmx_uty")));
        prefix.world();
    }
    void installMainProgram()
    {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELLUMAX_BIN_DIR "/vellumax"), programDir + QStringLiteral("/vellumax")));
    }
    // A stand-in for the main program that notes each start and its switches.
    void installStandIn()
    {
        write(QStringLiteral("vellumax"), "#!/bin/sh\necho \"run $*\" >> \"$0.log\"\n");
        QFile::setPermissions(
            programDir + QStringLiteral("/vellumax"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(programDir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void writeSettings(const QByteArray& lines) { write(QStringLiteral("VMX_UTY.INI"), "[Preference]\r\n" + lines); }
    QByteArray read(const QString& path) const { return testsupport::readFile(path); }
    QProcess* start(const QString& program, const QStringList& arguments = {})
    {
        return runs.start(program, arguments);
    }
    QProcess* startUtility() { return start(programDir + QStringLiteral("/vmx_uty")); }
    // A window in front whose title holds a stop entry.
    QProcess* cover(const QString& title)
    {
        return start(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_window_probe"), { title });
    }
    unsigned long mainWindow(const QString& caption) const
    {
        return testsupport::waitForWindow(*x, caption, utility::kWindowClass);
    }
    // Whether a vellumax process of this test's program directory runs.
    bool vellumaxRunning() const
    {
        const QString program = programDir + QStringLiteral("/vellumax");
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget() == program)
                return true;
        }
        return false;
    }
    int standInRuns() const { return static_cast<int>(read(programDir + QStringLiteral("/vellumax.log")).count('\n')); }
    // WIN.INI's wallpaper as the desktop has it now.
    QString wallpaper() const
    {
        static const QRegularExpression line(QStringLiteral("(?im)^Wallpaper=(.*)\\r?$"));
        const QRegularExpressionMatch m
            = line.match(QString::fromUtf8(read(prefix.driveC() + QStringLiteral("/WINDOWS/WIN.INI"))));
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }

    testsupport::TempPrefix prefix;
    testsupport::X11Session session;
    std::unique_ptr<testsupport::XWindows> x;
    QString programDir;
    testsupport::ProgramRuns runs { session };
};

TEST_F(UtilityEndToEnd, ASecondStartRestoresTheFirstFromMinimisedAndHidden)
{
    installStandIn();
    writeSettings("HideIco=ON\r\n");
    platform::X11WindowService windows(session.display().toLatin1());
    auto eventually = [](const std::function<bool()>& condition) { return testsupport::eventually(condition, 20000); };
    QProcess* first = startUtility();
    const unsigned long main = mainWindow(utility::kCaptionNormal);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(eventually([&] { return x->isMapped(main); }));

    ASSERT_TRUE(windows.ShowWindow(main, platform::SW_MINIMIZE));
    ASSERT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == utility::kCaptionMinimised; }));
    EXPECT_TRUE(eventually([&] { return !x->isMapped(main); }));

    QProcess* second = startUtility();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(eventually([&] { return windows.GetWindowTextA(main) == utility::kCaptionNormal; }));
    EXPECT_TRUE(eventually([&] { return x->isMapped(main); }));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(standInRuns(), 0);
}

TEST_F(UtilityEndToEnd, CountsDownStartsTheChangeRunAndStopsForAStopWindow)
{
    installStandIn();
    writeSettings("CountOn=ON\r\nTgapMod=Sec\r\nTimeGap=1\r\nStpWin1=Cover\r\n");
    QProcess* utility = startUtility();
    auto eventually = [](const std::function<bool()>& condition) { return testsupport::eventually(condition, 20000); };
    ASSERT_TRUE(eventually([&] { return standInRuns() >= 2; }));
    EXPECT_TRUE(read(programDir + QStringLiteral("/vellumax.log")).startsWith("run /C\nrun /C\n"));

    // A window whose title holds the stop entry, in front: nothing starts.
    platform::X11WindowService windows(session.display().toLatin1());
    QProcess* stop = cover(QStringLiteral("Cover sheet"));
    ASSERT_TRUE(eventually([&] { return windows.GetWindowTextA(windows.GetForegroundWindow()) == u"Cover sheet"; }));
    QThread::msleep(1200); // a tick (one a second) may have begun before it came forward
    const int paused = standInRuns();
    QThread::msleep(3000); // three intervals
    EXPECT_EQ(standInRuns(), paused);

    stop->kill();
    stop->waitForFinished();
    EXPECT_TRUE(eventually([&] { return standInRuns() > paused; }));
    EXPECT_EQ(utility->state(), QProcess::Running);
}

TEST_F(UtilityEndToEnd, KeepsTheWallpaperChangingThroughTheMainProgram)
{
    installMainProgram();
    const QString pictures = prefix.driveC() + QStringLiteral("/PICS");
    QDir().mkpath(pictures);
    const QList<QColor> colours { Qt::red, Qt::green, Qt::blue };
    for (int i = 0; i < colours.size(); ++i) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colours[i]);
        ASSERT_TRUE(image.save(pictures + QStringLiteral("/PIC%1.BMP").arg(i + 1), "BMP"));
    }
    // A returning user of the main program, in the directory mode.
    write(QStringLiteral("VELLUMAX.INI"),
        "[FONTSET]=09\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf\r\n[TIMEGAP]=0\r\n"
        "[FILEMOD]=ON\r\n[LZHMODE]=OFF\r\n[READDIR]=C:\\PICS\r\n");

    // The main program's change-once run, which the companion starts, changes
    // the wallpaper on its own.
    const QString before = wallpaper();
    QProcess* once = start(programDir + QStringLiteral("/vellumax"), { QStringLiteral("/C") });
    ASSERT_TRUE(once->waitForFinished(30000));
    EXPECT_EQ(once->exitCode(), 0);
    ASSERT_NE(wallpaper(), before) << "the main program's change-once run left the wallpaper as it was";

    // A change every second: each run starts once the one before has ended.
    writeSettings("CountOn=ON\r\nTgapMod=Sec\r\nTimeGap=1\r\nStpWin1=Cover\r\n");
    startUtility();
    QSet<QString> seen { wallpaper() };
    EXPECT_TRUE(testsupport::eventually(
        [&] {
            seen.insert(wallpaper().toUpper());
            return seen.contains(QStringLiteral("C:\\PICS\\PIC1.BMP"))
                && seen.contains(QStringLiteral("C:\\PICS\\PIC2.BMP"))
                && seen.contains(QStringLiteral("C:\\PICS\\PIC3.BMP"));
        },
        60000, 200))
        << QStringList(seen.values()).join(u' ').toStdString();

    // A window titled with the stop entry in front holds the wallpaper.
    platform::X11WindowService windows(session.display().toLatin1());
    QProcess* stop = cover(QStringLiteral("Cover"));
    ASSERT_TRUE(testsupport::eventually(
        [&] { return windows.GetWindowTextA(windows.GetForegroundWindow()) == u"Cover"; }, 20000));
    // A run that began before it came forward ends first.
    QThread::msleep(1200);
    ASSERT_TRUE(testsupport::eventually([&] { return !vellumaxRunning(); }, 30000));
    const QString held = wallpaper();
    QThread::msleep(3000); // three intervals
    EXPECT_EQ(wallpaper(), held);
    stop->kill();
    stop->waitForFinished();
    EXPECT_TRUE(testsupport::eventually([&] { return wallpaper() != held; }, 30000));
}

// With a notification area (trayer) beside openbox.
class UtilityWithTray : public UtilityEndToEnd
{
protected:
    UtilityWithTray()
        : UtilityEndToEnd(testsupport::X11Session::Options { QSize(1024, 768), true, true })
    {
    }
};

TEST_F(UtilityWithTray, TheIconDocksAndItsLeftClickOpensThePopup)
{
    installStandIn();
    writeSettings("CountOn=ON\r\nTimeGap=10\r\n");
    startUtility();
    ASSERT_NE(mainWindow(utility::kCaptionNormal), 0u);
    QList<unsigned long> icons;
    ASSERT_TRUE(
        testsupport::eventually([&] { return !(icons = x->dockedIcons(utility::kWindowClass)).isEmpty(); }, 20000));
    EXPECT_TRUE(x->popups(utility::kWindowClass).isEmpty());
    const QSize size = x->size(icons.first());
    x->click(icons.first(), QPoint(size.width() / 2, size.height() / 2));
    EXPECT_TRUE(testsupport::eventually([&] { return !x->popups(utility::kWindowClass).isEmpty(); }, 2500));
}

// The mini window of a utility that starts minimised with the time shown:
// a floating strip at the place kept in the settings, off the taskbar,
// counting down, there for as long as the main window stays minimised.
TEST_F(UtilityEndToEnd, TheMiniWindowFloatsAtItsKeptPlace)
{
    installStandIn();
    writeSettings("CountOn=ON\r\nTimeGap=10\r\nIcoTime=ON\r\nIcon_ST=ON\r\nIco_top=1500\r\nIco_lft=3000\r\n");
    startUtility();
    const unsigned long mini = x->waitFor(QStringLiteral("VMX Utility"), utility::kWindowClass, 0, 20000);
    ASSERT_NE(mini, 0u);
    EXPECT_TRUE(testsupport::eventually([&] { return x->position(mini) == QPoint(200, 100); }, 5000))
        << x->position(mini).x() << "," << x->position(mini).y();
    EXPECT_TRUE(x->states(mini).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_FALSE(x->acceptsInput(mini));
    QThread::msleep(2500);
    EXPECT_TRUE(x->isMapped(mini));
    EXPECT_EQ(standInRuns(), 0);
}

// A drag by the title strip that rests over a tick before the release: the
// window stays where it was dropped, and that place is kept.
TEST_F(UtilityEndToEnd, TheMiniWindowKeepsADragThatRestsBeforeTheRelease)
{
    installStandIn();
    writeSettings("CountOn=ON\r\nTimeGap=10\r\nIcoTime=ON\r\nIcon_ST=ON\r\nIco_top=1500\r\nIco_lft=3000\r\n");
    startUtility();
    const unsigned long mini = x->waitFor(QStringLiteral("VMX Utility"), utility::kWindowClass, 0, 20000);
    ASSERT_NE(mini, 0u);
    ASSERT_TRUE(testsupport::eventually([&] { return x->position(mini) == QPoint(200, 100); }, 5000));
    ASSERT_TRUE(x->waitUntilDrawn(mini));
    x->drag(mini, QPoint(5, 5), QPoint(150, 120), 1500);
    const QString settings = programDir + QStringLiteral("/VMX_UTY.INI");
    EXPECT_TRUE(testsupport::eventually(
        [&] {
            const QByteArray kept = read(settings);
            return kept.contains("Ico_lft=5250") && kept.contains("Ico_top=3300");
        },
        5000))
        << read(settings).toStdString();
    // Ticks after the release leave it there.
    QThread::msleep(2500);
    EXPECT_EQ(x->position(mini), QPoint(350, 220));
}

} // namespace
