// SPDX-License-Identifier: MIT
// The desktop over several monitors: composing for two 1920x1080 monitors
// against one, and the redraw after a changed screen against a change of
// wallpaper. Prints figures; the second part uses $DISPLAY when it is set
// (the x11 desktop), else only writes desktop.png.
//
//   vmx_monitors_bench [runs]
#include "platform/desktop.h"
#include "platform/desktopbackend.h"
#include "platform/desktopcomposer.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/prefix.h"
#include "platform/profile.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

QImage scene(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 0xff));
    return image;
}

// Pushes the screen buffers out of the processor's caches: a change comes
// minutes after the last one and never finds its buffer cached, while back
// to back a one-monitor screen (8 MiB) would stay cached and two (16 MiB)
// would not, which measures the cache, not the composition.
void evictCaches()
{
    static std::vector<char> junk(size_t(128) << 20);
    static char round = 0;
    ++round;
    for (size_t i = 0; i < junk.size(); i += 64)
        junk[i] = round;
}

// Median seconds of `runs` calls after one warm-up, each with cold caches.
double timed(int runs, const std::function<bool()>& call)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        evictCaches();
        QElapsedTimer timer;
        timer.start();
        if (!call())
            return -1;
        if (i > 0)
            times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void composition(int runs)
{
    using platform::WallpaperPlacement;
    struct Case {
        const char* name;
        WallpaperPlacement placement;
        QSize picture;
    };
    std::printf("composition, median of %d runs, caches cold\n", runs);
    std::printf("%-28s %14s %14s %8s\n", "case", "one monitor", "two monitors", "ratio");
    for (const Case& c : { Case { "centred 1024x768", WallpaperPlacement::Centre, { 1024, 768 } },
             Case { "centred 2560x1440", WallpaperPlacement::Centre, { 2560, 1440 } },
             Case { "stretched 800x600", WallpaperPlacement::Stretch, { 800, 600 } },
             Case { "tiled 64x64", WallpaperPlacement::Tile, { 64, 64 } },
             Case { "pattern, no wallpaper", WallpaperPlacement::Centre, {} } }) {
        platform::DesktopLook look;
        look.placement = c.placement;
        look.pattern = std::array<quint8, 8> { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };
        const QImage picture = c.picture.isEmpty() ? QImage() : scene(c.picture.width(), c.picture.height());
        QImage one(1920, 1080, QImage::Format_RGB32);
        QImage two(3840, 1080, QImage::Format_RGB32);
        const QList<QRect> monitors { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080) };
        const double t1 = timed(runs, [&] {
            platform::composeDesktop(look, picture, one, { one.rect() });
            return true;
        });
        const double t2 = timed(runs, [&] {
            platform::composeDesktop(look, picture, two, monitors);
            return true;
        });
        std::printf("%-28s %11.2f ms %11.2f ms %7.2fx\n", c.name, t1 * 1e3, t2 * 1e3, t2 / t1);
    }
}

int redraw(int runs)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    if (!dir.isValid() || !platform::ensurePrefixLayout(prefix))
        return 1;
    platform::DosWorld world(prefix);
    platform::HostEnvironment env(world, QString(), platform::hostProgramDirectory());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    if (!scene(1024, 768).save(world.prefixRoot() + QStringLiteral("/drive_c/SEA.BMP"), "BMP"))
        return 1;
    const QString display = qEnvironmentVariable("DISPLAY");
    auto backend
        = platform::makeDesktopBackend(display.isEmpty() ? QStringLiteral("none") : QStringLiteral("x11"), display);
    if (!backend)
        return 1;
    platform::HostDesktop desktop(world, profile, registry, *backend.value());
    const double change = timed(runs, [&] {
        return desktop.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, QStringLiteral("C:\\SEA.BMP"))
            && desktop.finishPictureFile().ok();
    });
    const double again = timed(runs, [&] { return desktop.redrawCurrent() && desktop.finishPictureFile().ok(); });
    if (change < 0 || again < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.lastError()));
        return 1;
    }
    std::printf("\nthe %s desktop, a centred 1024x768 picture, median of %d runs (desktop.png finished)\n",
        qPrintable(backend.value()->name()), runs);
    std::printf("%-28s %11.2f ms\n%-28s %11.2f ms %7.2fx\n", "a change of wallpaper", change * 1e3,
        "redraw for a changed screen", again * 1e3, again / change);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    composition(runs);
    return redraw(runs);
}
