// SPDX-License-Identifier: MIT
// SystemParametersInfoA: what is recorded with and without the update flag,
// and what the desktop is given.
#include "bmpbuilder.h"
#include "fakes/fakedesktopbackend.h"
#include "platform/desktop.h"
#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "support/programruns.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace platform;

// The colour expected wherever neither wallpaper nor pattern covers the screen.
constexpr QRgb kTeal = 0xff008080;

// Each pixel's red and green give its own position (10 + x, 20 + y), so a colour read back shows
// which source pixel landed there: qRgb(19, 21, 200) is source pixel (9, 1).
QImage testPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 + x, 20 + y, 200));
    return image;
}

class DesktopService : public ::testing::Test
{
protected:
    // The initializers rely on prefix being declared before env, profile, registry and desktop,
    // which all share its world.
    DesktopService()
        : env(prefix.world(), QString(), QDir::currentPath())
        , profile(prefix.world(), env)
        , registry(prefix.world(), env)
        , desktop(prefix.world(), profile, registry, backend)
    {
        // The host name's case differs from the DOS path's, as users' files do.
        prefix.writeFile(
            QStringLiteral("prefix/drive_c/WINDOWS/sea.bmp"), testsupport::BmpBuilder::fromImage(testPicture(10, 6)));
        // Starts with the bitmap signature but has no valid header after it.
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/broken.bmp"), "BM not really");
    }

    // Reads HKCU\Control Panel\desktop in two calls, first the size and then the data, and cuts at
    // the first NUL; "<no key>" and "<missing>" tell the two failures apart.
    QString reg(const QString& name)
    {
        HKEY key = 0;
        if (registry.RegOpenKeyA(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key) != ERROR_SUCCESS)
            return QStringLiteral("<no key>");
        DWORD type = 0;
        DWORD size = 0;
        QString value = QStringLiteral("<missing>");
        if (registry.RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            QString buffer;
            registry.RegQueryValueExA(key, name, nullptr, &type, &buffer, &size);
            value = buffer.left(buffer.indexOf(QChar(0)));
        }
        registry.RegCloseKey(key);
        return value;
    }
    void setReg(const QString& name, const QString& value)
    {
        HKEY key = 0;
        ASSERT_EQ(registry.RegCreateKeyA(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key), 0);
        // The size counts the terminating NUL.
        ASSERT_EQ(registry.RegSetValueExA(key, name, 0, REG_SZ, value, DWORD(value.size() + 1)), 0);
        registry.RegCloseKey(key);
    }
    QString ini(const QString& section, const QString& key)
    {
        QString buffer(255, u' ');
        // Only the n characters copied are kept, out of a buffer of 255.
        const auto n = profile.GetProfileStringA(section, key, QStringLiteral("<missing>"), buffer, 255);
        return buffer.left(n);
    }
    // Loads desktop.png as the service last wrote it.
    QImage picture() const { return QImage(desktop.picturePath()).convertToFormat(QImage::Format_RGB32); }

    testsupport::TempPrefix prefix;
    HostEnvironment env;
    Profile profile;
    Registry registry;
    fakes::FakeDesktopBackend backend;
    HostDesktop desktop;
};

const QString kSea = QStringLiteral("C:\\WINDOWS\\SEA.BMP");

TEST_F(DesktopService, WallpaperIsRecordedOnlyWithTheUpdateFlag)
{
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0)) << desktop.lastError().toStdString();
    // Without the update flag both stores keep "(なし)".
    EXPECT_EQ(reg(QStringLiteral("Wallpaper")), QStringLiteral("(なし)"));
    EXPECT_EQ(ini(QStringLiteral("Desktop"), QStringLiteral("Wallpaper")), QStringLiteral("(なし)"));
    ASSERT_EQ(backend.shown.size(), 1);
    // A 64 × 48 screen centres the 10 × 6 picture at (27, 21), where source pixel (0, 0) has
    // qRgb(10, 20, 200).
    EXPECT_EQ(backend.shown[0].screen.pixel(27, 21), qRgb(10, 20, 200)) << "centred: (64-10)/2, (48-6)/2";
    EXPECT_EQ(picture(), backend.shown[0].screen);

    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
    EXPECT_EQ(reg(QStringLiteral("Wallpaper")), kSea);
    EXPECT_EQ(ini(QStringLiteral("Desktop"), QStringLiteral("Wallpaper")), kSea);

    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, QStringLiteral("(なし)"), SPIF_UPDATEINIFILE));
    EXPECT_EQ(reg(QStringLiteral("Wallpaper")), QStringLiteral("(なし)"));
    // "(なし)" clears the wallpaper, so the former centre shows the background.
    EXPECT_EQ(backend.shown.last().screen.pixel(27, 21), kTeal);
}

// A changed screen draws the current value again for the monitors there are
// now: a value set only for this session stays, a recorded one is read again
// (another program may have changed it), and nothing is written to a store.
TEST_F(DesktopService, RedrawForAChangedScreen)
{
    // Recorded with the flag, so each redraw reads it again from the registry.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, SPIF_UPDATEINIFILE));
    backend.monitorList
        = { { QStringLiteral("left"), QRect(0, 0, 32, 48) }, { QStringLiteral("right"), QRect(32, 0, 32, 48) } };
    ASSERT_TRUE(desktop.redrawCurrent()) << desktop.lastError().toStdString();
    ASSERT_EQ(backend.shown.size(), 2);
    EXPECT_EQ(backend.shown[1].monitors, backend.monitorList);
    // (32 - 10) / 2 = 11 within each monitor.
    EXPECT_EQ(backend.shown[1].screen.pixel(11, 21), qRgb(10, 20, 200));
    EXPECT_EQ(backend.shown[1].screen.pixel(43, 21), qRgb(10, 20, 200));
    // Between the two centred copies the left monitor shows background.
    EXPECT_EQ(backend.shown[1].screen.pixel(27, 21), kTeal);

    // Another program records no wallpaper meanwhile.
    setReg(QStringLiteral("Wallpaper"), QStringLiteral("(なし)"));
    ASSERT_TRUE(desktop.redrawCurrent());
    EXPECT_EQ(backend.shown[2].screen.pixel(11, 21), kTeal) << "the recorded value is read again";

    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    // The store is read before the redraw so the comparison shows that redrawing wrote nothing to
    // it.
    const QByteArray stores = testsupport::readFile(prefix.prefix() + QStringLiteral("/user.reg"));
    ASSERT_TRUE(desktop.redrawCurrent());
    EXPECT_EQ(backend.shown.last().screen.pixel(11, 21), qRgb(10, 20, 200)) << "this session's value stays";
    EXPECT_EQ(testsupport::readFile(prefix.prefix() + QStringLiteral("/user.reg")), stores);
}

// A desktop that takes the pixels gets them before desktop.png is written;
// the file is complete once the next change starts or the service is gone,
// and a file that could not be written is told by the next change.
TEST_F(DesktopService, APixelDesktopDoesNotWaitForTheFile)
{
    // The backend takes pixels directly, so desktop.png is finished later.
    backend.pixelsOnly = true;
    {
        HostDesktop own(prefix.world(), profile, registry, backend);
        ASSERT_TRUE(own.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0)) << own.lastError().toStdString();
    }
    ASSERT_EQ(backend.shown.size(), 1);
    EXPECT_EQ(picture(), backend.shown[0].screen);

    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, QStringLiteral("(なし)"), 0));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_TRUE(desktop.finishPictureFile().ok());
    EXPECT_EQ(picture(), backend.shown.last().screen);

    // desktop.png cannot be replaced while a folder stands in its place.
    QFile::remove(desktop.picturePath());
    ASSERT_TRUE(QDir().mkpath(desktop.picturePath()));
    // This change still succeeds, since its own write has not failed yet; the failure is reported
    // by the change after it.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_FALSE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_TRUE(desktop.lastError().contains(desktop.picturePath())) << desktop.lastError().toStdString();
    EXPECT_EQ(desktop.lastFailure(), DesktopFailure::Service);
    // Five pictures: one from own, then "(なし)" and three SEA.BMP changes from desktop, including
    // the failing one.
    EXPECT_EQ(backend.shown.size(), 5) << "the desktop got every picture";
}

TEST_F(DesktopService, PatternIsRecordedOnlyWithTheUpdateFlagAndDrawnUnderTheWallpaper)
{
    // Eight row bytes of an 8 × 8 pattern: the first row has all bits set and is drawn black, and
    // the other rows show the background.
    const QString boxes = QStringLiteral("255 0 0 0 0 0 0 0");
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKPATTERN, 0, boxes, 0));
    EXPECT_EQ(ini(QStringLiteral("Desktop"), QStringLiteral("Pattern")), QStringLiteral("(なし)"));
    EXPECT_EQ(picture().pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture().pixel(5, 1), kTeal);

    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKPATTERN, 0, boxes, SPIF_UPDATEINIFILE));
    EXPECT_EQ(ini(QStringLiteral("Desktop"), QStringLiteral("Pattern")), boxes);
    EXPECT_EQ(reg(QStringLiteral("Pattern")), boxes);

    // A wallpaper set later keeps the pattern around it.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_EQ(picture().pixel(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture().pixel(27, 21), qRgb(10, 20, 200));
}

// Tiling with origin x 3 puts source column 0 at screen column 3, so column 2 holds source column
// 9: (2, 1) is qRgb(19, 21, 200).
TEST_F(DesktopService, PlacementComesFromTheRegistryAtEachChange)
{
    setReg(QStringLiteral("TileWallPaper"), QStringLiteral("1"));
    setReg(QStringLiteral("WallpaperOriginX"), QStringLiteral("3"));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_TRUE(backend.shown.last().tiled);
    EXPECT_EQ(backend.shown.last().tileOrigin, QPoint(3, 0));
    EXPECT_EQ(picture().pixel(3, 0), qRgb(10, 20, 200));
    EXPECT_EQ(picture().pixel(2, 1), qRgb(19, 21, 200));

    // Stretching needs the tile flag off.
    setReg(QStringLiteral("WallpaperStyle"), QStringLiteral("2"));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_TRUE(backend.shown.last().tiled);
    setReg(QStringLiteral("TileWallPaper"), QStringLiteral("0"));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    EXPECT_FALSE(backend.shown.last().tiled);
    EXPECT_EQ(picture().pixel(0, 0), qRgb(10, 20, 200));
    // Stretched over 64 × 48, the bottom-right corner is the last source pixel (9, 5), qRgb(19,
    // 25, 200).
    EXPECT_EQ(picture().pixel(63, 47), qRgb(19, 25, 200));

    // The background colour is WIN.INI's.
    ASSERT_TRUE(
        profile.WriteProfileStringA(QStringLiteral("colors"), QStringLiteral("Background"), QStringLiteral("255 0 0")));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, QStringLiteral("(None)"), 0));
    EXPECT_EQ(picture().pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(DesktopService, UnreadableBitmapShowsNoWallpaperAndFails)
{
    // A good wallpaper is set first so the failures below must visibly remove it.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    for (const char* path : { "C:\\WINDOWS\\BROKEN.BMP", "C:\\NOWHERE\\GONE.BMP" }) {
        const QString dos = QString::fromLatin1(path);
        EXPECT_FALSE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, dos, SPIF_UPDATEINIFILE)) << path;
        EXPECT_TRUE(desktop.lastError().contains(dos)) << desktop.lastError().toStdString();
        EXPECT_EQ(desktop.lastFailure(), DesktopFailure::Picture) << "the system's own answer";
        EXPECT_EQ(picture().pixel(27, 21), kTeal) << path;
        // Recorded as given, as the system keeps the name it was handed.
        EXPECT_EQ(reg(QStringLiteral("Wallpaper")), dos);
    }
}

TEST_F(DesktopService, ScreenSaverCalls)
{
    // Active: recorded with the flag, and the X saver gets the stored timeout.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0xffffffffu, QString(), 3));
    EXPECT_EQ(reg(QStringLiteral("ScreenSaveActive")), QStringLiteral("1"));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, 300, QString(), 3));
    EXPECT_EQ(reg(QStringLiteral("ScreenSaveTimeOut")), QStringLiteral("300"));
    // Without the flag the saver changes but nothing is recorded.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, QString(), 0));
    EXPECT_EQ(reg(QStringLiteral("ScreenSaveActive")), QStringLiteral("1"));
    // A timeout while off is kept for when it is switched on.
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, 120, QString(), 0));
    EXPECT_EQ(reg(QStringLiteral("ScreenSaveTimeOut")), QStringLiteral("300"));
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, QString(), 0));
    // Sent in order: 600 on switching on, 300 as set, 0 on switching off, and 120 kept from the
    // off period and sent when switched on again.
    EXPECT_EQ(backend.saverTimeouts, (QList<int> { 600, 300, 0, 120 }));

    // An unknown action fails and leaves an error text.
    EXPECT_FALSE(desktop.SystemParametersInfoA(99, 0, QString(), 0));
    EXPECT_FALSE(desktop.lastError().isEmpty());
}

// The tile flag alternates, so each of the three pictures differs and needs its own file.
TEST_F(DesktopService, CachingDesktopsGetFreshNamesAndOnlyTwoAreKept)
{
    backend.readsFiles = true;
    for (int i = 0; i < 3; ++i) {
        setReg(QStringLiteral("TileWallPaper"), QString::number(i % 2));
        ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0))
            << desktop.lastError().toStdString();
    }
    ASSERT_EQ(backend.shown.size(), 3);
    EXPECT_NE(backend.shown[1].freshPath, backend.shown[2].freshPath);
    QFile current(desktop.picturePath());
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    EXPECT_EQ(backend.shown[2].freshBytes, current.readAll());
    const QStringList kept
        = QDir(prefix.prefix()).entryList({ QStringLiteral("desktop-*.png") }, QDir::Files, QDir::Name);
    // Only the two newest desktop-*.png files remain, so the first change's file is gone.
    EXPECT_EQ(kept.size(), 2) << kept.join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(backend.shown[0].freshPath));
    EXPECT_TRUE(QFile::exists(backend.shown[2].freshPath));
}

TEST_F(DesktopService, WritingThePictureRemovesWhatAKilledWriterLeft)
{
    // A writer of desktop.png killed before its rename; another one of a
    // process that runs (pid 1); a file of another naming.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // Only this name pairs the writer's naming with a pid that has ended; pid 1 is running, and
    // the other two names follow other patterns.
    const QString stale = QStringLiteral("prefix/.desktop.png.vmx-%1-AbCd12.tmp").arg(ended);
    const QStringList kept = { QStringLiteral("prefix/.desktop.png.vmx-1-AbCd12.tmp"),
        QStringLiteral("prefix/.desktop.png.Q1w2E3"), QStringLiteral("prefix/desktop.png.tmp") };
    for (const QString& name : kept + QStringList { stale })
        prefix.writeFile(name, "partial");
    ASSERT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0)) << desktop.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(prefix.root() + u'/' + stale));
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(prefix.root() + u'/' + name)) << name.toStdString();
}

TEST_F(DesktopService, BackendFailureIsReported)
{
    // Every show request fails with this text until it is cleared.
    backend.failure = QStringLiteral("gsettings set: exit status 1: no dconf");
    EXPECT_FALSE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, SPIF_UPDATEINIFILE));
    EXPECT_TRUE(desktop.lastError().contains(QStringLiteral("no dconf"))) << desktop.lastError().toStdString();
    EXPECT_EQ(desktop.lastFailure(), DesktopFailure::Service);
    // The value is recorded and desktop.png is the picture all the same.
    EXPECT_EQ(reg(QStringLiteral("Wallpaper")), kSea);
    EXPECT_EQ(picture().pixel(27, 21), qRgb(10, 20, 200));
    // An unreadable bitmap as well: still the service's failure.
    EXPECT_FALSE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, QStringLiteral("C:\\WINDOWS\\BROKEN.BMP"), 0));
    // With the backend failing, an unreadable bitmap is still reported as a Service failure rather
    // than a Picture one.
    EXPECT_EQ(desktop.lastFailure(), DesktopFailure::Service);
    backend.failure.clear();
    EXPECT_TRUE(desktop.SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, kSea, 0));
    // A successful change resets the failure kind to None.
    EXPECT_EQ(desktop.lastFailure(), DesktopFailure::None);
}

} // namespace
