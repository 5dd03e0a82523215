// SPDX-License-Identifier: MIT
// The preview pane in-process, from the click on ﾌﾟﾚﾋﾞｭｰ to the painted pane:
// a 1920 x 1080 24-bit bitmap warm (the pane's memory reused) and cold
// (after ｸﾘｱ), beside Qt's own reader with a smooth scale to the same size;
// a 4000 x 3000 bitmap; the resident memory after ｸﾘｱ; and one step of 次
// in directories of 10 and 1,000 bitmaps.
//
//   vmx_preview_bench        prints one line per figure (best of 20 runs, ms)
//   vmx_preview_bench --interleaved N
//                            only the cold preview against Qt's reader and
//                            smooth scale: medians of N interleaved runs
#include "fakes/fakeclock.h"
#include "fakes/fakedesktopbackend.h"
#include "fakes/fakeenvironment.h"
#include "fakes/fakeshell.h"
#include "fakes/fakewindowservice.h"
#include "mainwindow/context.h"
#include "platform/desktop.h"
#include "platform/dosfiles.h"
#include "platform/prefix.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "sources/sources.h"
#include "toolkit/qtui.h"
#include "tools/previewfit.h"
#include "tools/tools.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Every default-mode figure is the fastest of this many timed runs, so the bench's running time
// grows linearly with it.
constexpr int kRuns = 20;

// The best of kRuns, in milliseconds; `before` runs untimed ahead of each.
double best(const std::function<void()>& run, const std::function<void()>& before = {})
{
    // Starting at 1e9 ms means the first run always replaces it, so with kRuns at least 1 the
    // result is always a measured time.
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        // `before` runs outside the timer, so the cold figures can clear the pane ahead of each
        // run without the clear's own cost counting.
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        run();
        // Nanoseconds over 1e6 keep sub-millisecond precision: 2,500,000 ns gives 2.5 ms.
        fastest = std::min(fastest, double(timer.nsecsElapsed()) / 1e6);
    }
    return fastest;
}

// A 24-bit bitmap of a gradient, bottom-up.
QByteArray bitmap(int width, int height)
{
    // Rows are padded to a multiple of four bytes: width 1920 gives 5760, already aligned, while
    // width 5 gives 15, rounded up to 16.
    const int stride = (width * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header, zero-filled so every
    // field not set below stays 0; for 1920 x 1080 this is 54 + 5760 * 1080 = 6,220,854 bytes.
    QByteArray bytes(54 + qsizetype(stride) * height, '\0');
    // Writes v little-endian, lowest byte first, as the bitmap header needs.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Sets the file size, the offset of the pixel data, the info header size, then width and
    // height; a positive height makes the rows bottom-up.
    put32(2, quint32(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    // Sets one colour plane and 24 bits per pixel.
    bytes[26] = 1;
    bytes[28] = 24;
    char* p = bytes.data() + 54;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // y counts rows in stored order, so with a positive height y = 0 is the bottom row of
            // the picture.
            char* px = p + qsizetype(y) * stride + x * 3;
            // The char casts wrap every 256 pixels, so the gradient repeats across large pictures;
            // the bytes are blue, green, red.
            px[0] = char(x);
            px[1] = char(y);
            px[2] = char(x ^ y);
        }
    return bytes;
}

// Reads the VmRSS line of /proc/self/status in KiB; std::stol skips the blanks and stops at the
// unit, and -1 comes back if no such line exists.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the bench runs without a display; a platform already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid() || !platform::ensurePrefixLayout(root.path()).ok()) {
        std::fprintf(stderr, "preview_bench: cannot lay out a prefix\n");
        return 1;
    }
    platform::DosWorld world(root.path());
    platform::DosFiles files(world);
    fakes::FakeEnvironment env;
    fakes::FakeClock clock;
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    fakes::FakeDesktopBackend backend;
    platform::HostDesktop desktop(world, profile, registry, backend);
    fakes::FakeWindowService windows;
    fakes::FakeWindowShell windowShell;
    fakes::FakeTrayService tray;
    fakes::FakeSoundService sound;
    fakes::FakeFontCatalog fonts;
    fakes::FakeLibraryLoader libraries;
    fakes::FakeProcessService processes;
    toolkit::QtUi ui;
    // File, profile, registry and desktop services work over the temporary prefix; the window,
    // tray, sound, font, library and process services are fakes.
    mainwindow::Services services { world, files, env, clock, profile, registry, desktop, windows, windowShell, tray,
        sound, fonts, libraries, processes, ui, {} };
    settings::AppState state;
    mainwindow::Form1 form1(ui, files);
    mainwindow::MainContext context(state, form1, services);
    sources::connect(context);
    tools::connect(context);
    form1.show();

    // Creates the host folders under drive_c that the C: paths below map to; the writeBytes
    // results are ignored.
    for (const char* dir : { "BENCH", "STEP10", "STEP1000" })
        QDir().mkpath(root.path() + QStringLiteral("/drive_c/") + QLatin1String(dir));
    (void)files.writeBytes(QStringLiteral("C:\\BENCH\\HD.BMP"), bitmap(1920, 1080));
    (void)files.writeBytes(QStringLiteral("C:\\BENCH\\BIG.BMP"), bitmap(4000, 3000));
    // The host path of the same file, so Qt's reader decodes exactly the bytes the preview reads.
    const QString hd = world.toHost(QStringLiteral("C:\\BENCH\\HD.BMP")).value();
    state.FileMode = QStringLiteral("ON");
    state.LzhMode = QStringLiteral("OFF");
    form1.Text1->setText(QStringLiteral("C:\\BENCH"));
    QWidget* pane = form1.Image1->widget();
    // repaint paints at once rather than scheduling a paint, so the timing includes the painted
    // pane.
    const auto preview = [&](const QString& name) {
        form1.Text3->setText(name);
        toolkit::Control::run(form1.Command6->onClick);
        pane->repaint();
    };
    const auto clear = [&] { toolkit::Control::run(form1.Command12->onClick); };

    // Needs both the flag and a count; "--interleaved" alone falls through to the default figures,
    // and a count that is not a number gives 0, raised to 1.
    if (argc > 2 && std::string(argv[1]) == "--interleaved") {
        const int runs = std::max(1, std::atoi(argv[2]));
        // Qt scales to the size the preview fits the picture to, so both sides do comparable work.
        const QSize fit = tools::PreviewFit(1920, 1080).toSize() / 15;
        std::vector<double> ours, qt;
        // One untimed preview first, so no timed run pays for whatever the first preview sets up.
        preview(QStringLiteral("HD.BMP"));
        for (int i = 0; i < runs; ++i) {
            // Clearing before each timed run makes every one cold, and timing both sides in the
            // same loop lets any drift in the machine affect them alike.
            clear();
            QElapsedTimer timer;
            timer.start();
            preview(QStringLiteral("HD.BMP"));
            ours.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            const QImage image(hd);
            const QImage scaled = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            (void)scaled;
            qt.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(ours.begin(), ours.end());
        std::sort(qt.begin(), qt.end());
        // size/2 is the middle of an odd count and the upper middle of an even one: 4 runs pick
        // index 2; a ratio a/b below 1 means the preview beat Qt.
        const double a = ours[ours.size() / 2], b = qt[qt.size() / 2];
        std::printf("1920x1080 after ｸﾘｱ, click to painted pane %8.2f ms, Qt load + smooth scale %8.2f ms: x Qt %.2f "
                    "(target <= 1.0), medians of %d interleaved runs\n",
            a, b, a / b, runs);
        return 0;
    }
    std::printf("preview, click to painted pane (best of %d):\n", kRuns);
    // Untimed, so the warm figure measures a pane that has already shown this picture.
    preview(QStringLiteral("HD.BMP"));
    std::printf("  1920x1080 warm             %8.2f ms\n", best([&] { preview(QStringLiteral("HD.BMP")); }));
    std::printf("  1920x1080 cold (after ｸﾘｱ) %8.2f ms\n", best([&] { preview(QStringLiteral("HD.BMP")); }, clear));
    const QSize fit = tools::PreviewFit(1920, 1080).toSize() / 15;
    std::printf("  Qt load + smooth scale     %8.2f ms\n", best([&] {
        const QImage image(hd);
        const QImage scaled = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        (void)scaled;
    }));
    std::printf("  4000x3000 cold             %8.2f ms\n", best([&] { preview(QStringLiteral("BIG.BMP")); }, clear));
    // Shows the big bitmap once more so the first reading has it on screen; the clear between the
    // two readings gives the drop.
    preview(QStringLiteral("BIG.BMP"));
    const long shown = residentKiB();
    clear();
    std::printf("  resident with 4000x3000 shown %ld KiB, after ｸﾘｱ %ld KiB\n", shown, residentKiB());

    // 次 through a directory: one step costs the same however long the list.
    for (int count : { 10, 1000 }) {
        const QString dir = QStringLiteral("C:\\STEP%1").arg(count);
        // 64 x 48 gives a stride of 192 and 54 + 192 * 48 = 9,270 bytes, the same for every file,
        // so only the count changes between the two directories.
        const QByteArray small = bitmap(64, 48);
        for (int i = 0; i < count; ++i)
            (void)files.writeBytes(dir + QStringLiteral("\\P%1.BMP").arg(i, 4, 10, QLatin1Char('0')), small);
        (void)form1.File1->setPath(dir);
        form1.Text1->setText(dir);
        const auto step = [&] {
            toolkit::Control::run(form1.Command5->onClick);
            pane->repaint();
        };
        // Resets the list to its first entry untimed before each run, so every timed step starts
        // from the same place rather than walking on down the list.
        const auto first = [&] { (void)form1.File1->setListIndex(0); };
        std::printf("  次 in %4d bitmaps          %8.3f ms\n", count, best(step, first));
    }
    return 0;
}
