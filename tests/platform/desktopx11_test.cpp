// SPDX-License-Identifier: MIT
// The x11 desktop backend on a private X server: what the root window shows
// and what the server keeps.
#include "bmpbuilder.h"
#include "platform/desktop.h"
#include "platform/desktopbackend.h"
#include "platform/desktopcomposer.h"
#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/x11/desktopscreenwatcher.h"
#include "platform/x11/x11root.h"
#include "platform/x11/x11windowservice.h"
#include "rootprobe.h"
#include "support/eventually.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"
#include "support/x11session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using platform::DesktopLook;
using platform::WallpaperPlacement;

// Red grows with x, green with y, and blue mixes both, so a shifted, scaled or mirrored placement
// changes many pixels at once.
QImage testPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 0xff));
    return image;
}

// Counts pixels whose RGB differs with the alpha byte masked off, so alpha alone never counts;
// unequal sizes return -1, which never matches the expected 0.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

class X11Desktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a private X server the test is skipped rather than failed.
        if (!session.start())
            GTEST_SKIP() << session.error().toStdString();
        // The "x11" backend draws straight onto the root window of the session's display.
        auto made = platform::makeDesktopBackend(QStringLiteral("x11"), session.display());
        ASSERT_TRUE(made.ok()) << made.error().toStdString();
        backend = std::move(made.value());
    }

    // Composes the look over the screen and hands it to the backend the way
    // the desktop service does.
    QImage show(const DesktopLook& look, const QImage& picture)
    {
        // Sized to what the backend reports, so the returned image can be compared pixel for pixel
        // with the root window.
        QImage screen(backend->screenSize(), QImage::Format_RGB32);
        platform::composeDesktop(look, picture, screen);
        platform::DesktopPicture p;
        p.screen = &screen;
        // Only a non-null tiled picture is also passed as a tile with its origin; every other look
        // reaches the backend as the composed screen alone.
        if (look.placement == WallpaperPlacement::Tile && !picture.isNull()) {
            p.tile = &picture;
            p.tileOrigin = look.origin;
        }
        platform::Status s = backend->show(p);
        EXPECT_TRUE(s.ok()) << s.error().toStdString();
        // Returned so the caller can compare the root window with exactly what was handed over.
        return screen;
    }

    // The private X server; its display is where the backend, the tools and the probes all
    // connect.
    testsupport::X11Session session;
    // Created in SetUp for the session's display.
    std::unique_ptr<platform::DesktopBackend> backend;
};

TEST_F(X11Desktop, RootWindowShowsTheComposedPicture)
{
    // The comparisons below compose at this size, and the later monitor test splits exactly this
    // screen.
    ASSERT_EQ(backend->screenSize(), QSize(1024, 768));
    const QImage picture = testPicture(100, 70);
    struct Step {
        const char* name;
        WallpaperPlacement placement;
        QPoint origin;
        bool pattern;
    };
    // Each step replaces the previous look, and the full-image comparison also shows nothing of
    // the earlier picture is left.
    for (const Step& step : { Step { "tiled", WallpaperPlacement::Tile, { 0, 0 }, false },
             Step { "tiled from an origin", WallpaperPlacement::Tile, { 37, -5 }, false },
             Step { "centred over a pattern", WallpaperPlacement::Centre, { 0, 0 }, true },
             Step { "placed", WallpaperPlacement::Centre, { 10, 20 }, false },
             Step { "stretched", WallpaperPlacement::Stretch, { 0, 0 }, false } }) {
        DesktopLook look;
        look.placement = step.placement;
        look.origin = step.origin;
        if (step.pattern)
            look.pattern = std::array<quint8, 8> { 0, 80, 114, 32, 0, 5, 39, 2 };
        const QImage expected = show(look, picture);
        EXPECT_EQ(differingPixels(testsupport::rootImage(session.display()), expected), 0) << step.name;
        // After every change, both root pixmap atoms must name one pixmap, and it must be a real
        // one (non-zero).
        const auto [xroot, esetroot] = testsupport::rootPixmapAtoms(session.display());
        EXPECT_NE(xroot, 0u) << step.name;
        EXPECT_EQ(xroot, esetroot) << step.name;
    }
}

TEST_F(X11Desktop, FiftyChangesDoNotGrowThePixmapMemory)
{
    // Alternating a centred 300×200 picture with a tiled 64×64 one runs both show paths, the tiled
    // one also passing a tile.
    const QImage big = testPicture(300, 200);
    const QImage small = testPicture(64, 64);
    DesktopLook centred;
    DesktopLook tiled;
    tiled.placement = WallpaperPlacement::Tile;
    // One look of each kind is shown before measuring, so the baseline already includes whatever
    // each path keeps.
    show(centred, big);
    show(tiled, small);
    const long long before = testsupport::pixmapBytes(session.display());
    // A negative count means the server cannot report pixmap memory.
    if (before < 0)
        GTEST_SKIP() << "the X server has no X-Resource extension";
    // Odd rounds show the tiled small picture, even rounds the centred big one.
    for (int i = 0; i < 50; ++i)
        show(i % 2 ? tiled : centred, i % 2 ? small : big);
    const long long after = testsupport::pixmapBytes(session.display());
    // One screen-sized pixmap stays; the 49 before it must have been freed.
    EXPECT_LE(after, before) << "pixmap bytes grew from " << before << " to " << after;
}

TEST_F(X11Desktop, RootWindowEqualsDesktopPngAfterEachChange)
{
    // A temporary prefix gives the desktop service its own world, profile and registry.
    testsupport::TempPrefix prefix;
    platform::HostEnvironment env(prefix.world(), QString(), QDir::currentPath());
    platform::Profile profile(prefix.world(), env);
    platform::Registry registry(prefix.world(), env);
    platform::HostDesktop desktop(prefix.world(), profile, registry, *backend);
    // Written as Sea.bmp but requested below as SEA.BMP, so the path must be matched without
    // regard to case.
    prefix.writeFile(
        QStringLiteral("prefix/drive_c/WINDOWS/Sea.bmp"), testsupport::BmpBuilder::fromImage(testPicture(300, 200)));
    // Stores one string value under HKEY_CURRENT_USER\Control Panel\desktop; the size counts the
    // terminating character, hence the + 1.
    auto setReg = [&](const char* name, const char* value) {
        platform::HKEY key = 0;
        ASSERT_EQ(
            registry.RegCreateKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key), 0);
        const QString v = QString::fromLatin1(value);
        ASSERT_EQ(registry.RegSetValueExA(
                      key, QString::fromLatin1(name), 0, platform::REG_SZ, v, platform::DWORD(v.size() + 1)),
            0);
        registry.RegCloseKey(key);
    };
    struct Step {
        const char* name;
        const char* tile;
        const char* style;
    };
    // TileWallPaper "1" tiles; with "0", WallpaperStyle "0" centres and "2" stretches.
    for (const Step& step :
        { Step { "tiled", "1", "0" }, Step { "centred", "0", "0" }, Step { "stretched", "0", "2" } }) {
        setReg("TileWallPaper", step.tile);
        setReg("WallpaperStyle", step.style);
        // Both values are set before the wallpaper call, so the call reads this step's placement.
        ASSERT_TRUE(
            desktop.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, QStringLiteral("C:\\WINDOWS\\SEA.BMP")))
            << step.name << ": " << desktop.lastError().toStdString();
        // The desktop's PNG is complete only after finishPictureFile, so picturePath is read after
        // it.
        ASSERT_TRUE(desktop.finishPictureFile().ok()) << step.name;
        const QImage png(desktop.picturePath());
        ASSERT_EQ(png.size(), QSize(1024, 768)) << step.name;
        // After each change, the saved PNG must match the root window pixel for pixel.
        EXPECT_EQ(
            differingPixels(testsupport::rootImage(session.display()), png.convertToFormat(QImage::Format_RGB32)), 0)
            << step.name;
    }
}

// Two RandR 1.5 monitors side by side on the one Xvfb output: the picture
// sits in the middle of each, not across the seam, and a removed monitor
// is gone from the list at once.
TEST_F(X11Desktop, CentredInEachRandrMonitor)
{
    // Splits the single 1024×768 output into two 512-pixel monitors given as width/mm x height/mm
    // + x + y; the second is attached to no output. An empty string from runTool is taken as
    // success.
    ASSERT_EQ(session.runTool(QStringLiteral("xrandr"),
                  { QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("512/135x768/203+0+0"),
                      QStringLiteral("screen") }),
        QString());
    ASSERT_EQ(session.runTool(QStringLiteral("xrandr"),
                  { QStringLiteral("--setmonitor"), QStringLiteral("right"), QStringLiteral("512/135x768/203+512+0"),
                      QStringLiteral("none") }),
        QString());
    // The backend must list both monitors, which together cover the screen, in either order, hence
    // the sort.
    const QList<platform::DesktopMonitor> both = backend->monitors();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].rect.united(both[1].rect), QRect(0, 0, 1024, 768));
    QStringList names { both[0].name, both[1].name };
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("left"), QStringLiteral("right") }));

    testsupport::TempPrefix prefix;
    platform::HostEnvironment env(prefix.world(), QString(), QDir::currentPath());
    platform::Profile profile(prefix.world(), env);
    platform::Registry registry(prefix.world(), env);
    platform::HostDesktop desktop(prefix.world(), profile, registry, *backend);
    const QImage sea = testPicture(300, 200);
    prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/Sea.bmp"), testsupport::BmpBuilder::fromImage(sea));
    // The root window is read right after this call, with no finishPictureFile in between.
    ASSERT_TRUE(
        desktop.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, QStringLiteral("C:\\WINDOWS\\SEA.BMP")))
        << desktop.lastError().toStdString();
    const QImage root = testsupport::rootImage(session.display());
    ASSERT_FALSE(root.isNull());
    // The colour expected wherever neither picture lies.
    const QRgb teal = qRgb(0, 128, 128);
    // (512 - 300) / 2 = 106 and (768 - 200) / 2 = 284 within each monitor.
    for (const int left : { 0, 512 }) {
        EXPECT_EQ(root.pixel(left + 106, 284), sea.pixel(0, 0)) << left;
        // The picture's last pixel sits at 106 + 299 = 405 and 284 + 199 = 483.
        EXPECT_EQ(root.pixel(left + 405, 483), sea.pixel(299, 199)) << left;
        // One pixel left of the picture and one pixel right of it must show background.
        EXPECT_EQ(root.pixel(left + 105, 284), teal) << left;
        EXPECT_EQ(root.pixel(left + 406, 284), teal) << left;
    }
    // At mid height, the pixels on both sides of the seam lie outside both pictures.
    EXPECT_EQ(root.pixel(511, 384), teal);
    EXPECT_EQ(root.pixel(512, 384), teal);

    // The very next monitors() call must already leave out the removed monitor.
    ASSERT_EQ(session.runTool(QStringLiteral("xrandr"), { QStringLiteral("--delmonitor"), QStringLiteral("right") }),
        QString());
    const QList<platform::DesktopMonitor> one = backend->monitors();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].name, QStringLiteral("left"));
}

TEST_F(X11Desktop, ScreenSaverTimeoutIsWhatXsetSets)
{
    // A second connection that reads the server's timeout independently of the backend.
    auto x = platform::X11Root::open(session.display());
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(backend->setScreenSaver(300).ok());
    EXPECT_EQ(x->screenSaverTimeout(), 300);
    ASSERT_TRUE(backend->setScreenSaver(0).ok());
    EXPECT_EQ(x->screenSaverTimeout(), 0);
    // Beyond the protocol's 16 bits: the longest the server takes.
    ASSERT_TRUE(backend->setScreenSaver(99999).ok());
    // 99999 does not fit in 16 bits, so the server keeps the longest timeout it accepts instead.
    EXPECT_EQ(x->screenSaverTimeout(), platform::kLongestSaverTimeout);
}

TEST_F(X11Desktop, TheScreenSaverStartsAtOnceWhenAskedEvenWhenOff)
{
    auto x = platform::X11Root::open(session.display());
    ASSERT_TRUE(x.ok());
    // Looks up the saver window by its class name on the same display.
    platform::X11WindowService windows(session.display().toLatin1());
    const QString saverClass = QStringLiteral("WindowsScreenSaverClass");
    // A timeout of 600 and a timeout of 0 (off): activation must work in both cases.
    for (int timeout : { 600, 0 }) {
        ASSERT_TRUE(x.value().setScreenSaver(timeout).ok());
        // No saver window exists before activation.
        EXPECT_EQ(windows.FindWindowA(saverClass, std::nullopt), 0u);
        ASSERT_TRUE(x.value().activateScreenSaver().ok());
        EXPECT_EQ(windows.FindWindowA(saverClass, std::nullopt), platform::kScreenSaverWindow) << timeout;
        // xset s reset ends the saver, so the next round again starts with no saver window; the
        // test expects no output from it.
        EXPECT_TRUE(
            session.runTool(QStringLiteral("xset"), { QStringLiteral("s"), QStringLiteral("reset") }).isEmpty());
    }
}

} // namespace

// A changed screen while a wallpaper change runs is redrawn once, after the
// change; a burst of monitor requests is one call.
TEST_F(X11Desktop, TheScreenWatcherWaitsForAChangeInProgress)
{
    // calls counts redraws; busy is the answer the watcher gets when it asks whether a change is
    // running.
    int calls = 0;
    bool busy = true;
    // The first callback redraws; the second reports whether a wallpaper change is in progress.
    platform::DesktopScreenWatcher watcher([&calls] { ++calls; }, [&busy] { return busy; });
    ASSERT_TRUE(watcher.start(session.display()).ok());
    for (const QStringList& args : { QStringList { QStringLiteral("--setmonitor"), QStringLiteral("left"),
                                         QStringLiteral("512/135x768/203+0+0"), QStringLiteral("screen") },
             QStringList { QStringLiteral("--setmonitor"), QStringLiteral("right"),
                 QStringLiteral("512/135x768/203+512+0"), QStringLiteral("none") } })
        ASSERT_EQ(session.runTool(QStringLiteral("xrandr"), args), QString());
    // Pumps events for ms milliseconds: the condition never holds, so eventually always runs to
    // its timeout, and its result is discarded.
    auto spin = [](int ms) {
        return testsupport::eventually(
            [] {
                QCoreApplication::processEvents();
                return false;
            },
            ms, 10);
    };
    (void)spin(800);
    // While busy, no redraw may happen, even though two monitor changes have arrived.
    EXPECT_EQ(calls, 0);
    busy = false;
    ASSERT_TRUE(testsupport::eventually(
        [&calls] {
            QCoreApplication::processEvents();
            return calls > 0;
        },
        5000, 10));
    (void)spin(500);
    // After the first redraw, another half second brings no second one, so the two changes became
    // one call.
    EXPECT_EQ(calls, 1);
}

// A Wayland session without DISPLAY finds Xwayland's display among the
// local X sockets: the first one that answers, not a dead socket before it.
TEST_F(X11Desktop, TheFirstXDisplayThatAnswersIsFound)
{
    QTemporaryDir sockets;
    // From a display string such as ":N.M", mid(1) drops the colon and section keeps what precedes
    // the dot, giving N.
    const QString number = session.display().mid(1).section(u'.', 0, 0);
    // These are plain files, not listening sockets: only the session's own display answers,
    // "X0999" names a display nobody serves, and "Xnot" has no number.
    for (const QString& name : { QStringLiteral("X") + number, QStringLiteral("X0999"), QStringLiteral("Xnot") }) {
        QFile f(sockets.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // ":999" is listed first (the lowest number first, "0999" is 999) only
    // when the session's is higher; either way the dead one is passed over.
    EXPECT_EQ(platform::findReachableXDisplay(sockets.path()), QStringLiteral(":") + QString::number(number.toInt()));
    QTemporaryDir none;
    // An empty directory yields no display.
    EXPECT_EQ(platform::findReachableXDisplay(none.path()), std::nullopt);
}

// The file managers that draw LXQt's and LXDE's desktops, for real: their
// desktop window hides the root, so a change made there is reported as not
// shown, naming the program and the backend to choose; that backend puts the
// picture on the screen.
struct FileManagerDesktop {
    // Test name suffix.
    const char* name;
    // Executable looked up on PATH and started in SetUp.
    const char* program;
    QStringList arguments;
    // Backend name that the hidden-root error must recommend and that is created to show the
    // picture.
    const char* backend;
};
VMX_PRINTS_AS_NAME(FileManagerDesktop)

class FileManagers : public X11Desktop, public ::testing::WithParamInterface<FileManagerDesktop>
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in the base SetUp only leaves that function, so IsSkipped is checked before
        // anything is started.
        X11Desktop::SetUp();
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable(QString::fromLatin1(GetParam().program)).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << GetParam().program << " or dbus-daemon is not installed";
        ASSERT_TRUE(home.isValid());
        // Saves each variable's current value in kVariables order, and TearDown restores them by
        // the same index.
        for (const char* name : kVariables)
            m_old.append(qgetenv(name));
        // Its own bus, settings and display, for it and for the backend.
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                QStringLiteral("--address=unix:path=") + home.filePath(QStringLiteral("bus")) });
        // With --print-address, the first line dbus-daemon writes is the bus address used just
        // below.
        ASSERT_TRUE(m_bus.waitForReadyRead(10000));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.readLine().trimmed());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        qputenv("DISPLAY", session.display().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb"); // pcmanfm-qt draws on the real server
        m_desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_desktop.start(QString::fromLatin1(GetParam().program), GetParam().arguments);
        ASSERT_TRUE(m_desktop.waitForStarted(10000));
    }
    void TearDown() override
    {
        // Both processes are killed and reaped before the environment variables are restored.
        m_desktop.kill();
        m_desktop.waitForFinished();
        m_bus.kill();
        m_bus.waitForFinished();
        for (qsizetype i = 0; i < m_old.size(); ++i)
            qputenv(kVariables[i], m_old[i]);
        X11Desktop::TearDown();
    }

    // The order of these names is the order of the values saved in m_old.
    static constexpr const char* kVariables[]
        = { "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "QT_QPA_PLATFORM" };
    // Holds the bus socket, the config and cache directories, and the fresh picture file.
    QTemporaryDir home;

private:
    QProcess m_bus;
    QProcess m_desktop;
    // The saved values of kVariables, index for index.
    QList<QByteArray> m_old;
};

TEST_P(FileManagers, CoverTheRootAndTheirBackendShowsThePicture)
{
    auto root = platform::X11Root::open(session.display());
    ASSERT_TRUE(root.ok());
    // The file manager needs time to create its desktop window, so this polls for up to 15
    // seconds, every 50 ms.
    ASSERT_TRUE(testsupport::eventually([&] { return root.value().desktopWindowProgram().has_value(); }, 15000, 50))
        << "no desktop window appeared";
    // Lower-cased before comparing with the program name.
    EXPECT_EQ(root.value().desktopWindowProgram()->toLower(), QString::fromLatin1(GetParam().program));

    // The root's own picture is set, and reported as hidden.
    const QSize size = backend->screenSize();
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(qRgb(0, 0, 255));
    platform::DesktopPicture onRoot;
    onRoot.screen = &screen;
    // While the desktop window covers the root, showing on the root must fail, set lastShowHidden,
    // and return an error that names the program and the VELLUMAX_DESKTOP value to choose.
    const platform::Status hidden = backend->show(onRoot);
    ASSERT_FALSE(hidden.ok());
    EXPECT_TRUE(backend->lastShowHidden());
    EXPECT_TRUE(hidden.error().contains(QString::fromLatin1(GetParam().program), Qt::CaseInsensitive))
        << hidden.error().toStdString();
    EXPECT_TRUE(
        hidden.error().contains(QStringLiteral("VELLUMAX_DESKTOP to \"%1\"").arg(QLatin1String(GetParam().backend))))
        << hidden.error().toStdString();

    // Its own backend shows it.
    auto made = platform::makeDesktopBackend(QString::fromLatin1(GetParam().backend), session.display());
    ASSERT_TRUE(made.ok()) << made.error().toStdString();
    // Red instead of the earlier blue, so the check below cannot pass on the first picture.
    screen.fill(qRgb(255, 0, 0));
    platform::DesktopPicture picture;
    picture.screen = &screen;
    // The file is saved before show because show is handed only the path.
    picture.freshPath = home.filePath(QStringLiteral("desktop-000000000000001-1.png"));
    ASSERT_TRUE(screen.save(picture.freshPath));
    const platform::Status shown = made.value()->show(picture);
    ASSERT_TRUE(shown.ok()) << shown.error().toStdString();
    EXPECT_FALSE(made.value()->lastShowHidden());
    // The file manager redraws in its own time, so the centre pixel is polled for up to 10
    // seconds.
    EXPECT_TRUE(testsupport::eventually(
        [&] {
            const QImage seen = testsupport::rootImage(session.display());
            return !seen.isNull() && seen.pixel(size.width() / 2, size.height() / 2) == qRgb(255, 0, 0);
        },
        10000, 100))
        << "the desktop window does not show the picture";
}

// pcmanfm is started with its LXDE profile, pcmanfm-qt with --desktop alone.
INSTANTIATE_TEST_SUITE_P(Real, FileManagers,
    ::testing::Values(FileManagerDesktop { "Lxqt", "pcmanfm-qt", { QStringLiteral("--desktop") }, "lxqt" },
        FileManagerDesktop { "Lxde", "pcmanfm",
            { QStringLiteral("--desktop"), QStringLiteral("--profile"), QStringLiteral("LXDE") }, "lxde" }),
    [](const auto& info) { return std::string(info.param.name); });
