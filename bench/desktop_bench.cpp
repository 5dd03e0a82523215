// SPDX-License-Identifier: MIT
// Timing and peak memory of desktop calls (decode, compose, hand to the X
// root window, write desktop.png) against X background setters, hsetroot and
// feh, each on its own, on a private 1920x1080 Xvfb: one change in a resident
// process, and whole commands as a user runs them.
//
//   vmx_desktop_bench                 runs the whole comparison and prints it
//   vmx_desktop_bench --reps N        repetitions per command (default 7)
//   vmx_desktop_bench --resident PREFIX DOSPATH N
//                                     N changes by one desktop object; prints
//                                     the median seconds of one
//   vmx_desktop_bench --set PREFIX DOSPATH
//                                     one desktop call, as the programs make it
//   vmx_desktop_bench --prepare PREFIX tile|center|stretch
//                                     lays out PREFIX and sets TileWallPaper
//   vmx_desktop_bench --pictures DIR  writes the test pictures
#include "platform/desktop.h"
#include "platform/desktopbackend.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/prefix.h"
#include "platform/profile.h"
#include "platform/registry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment: capture copies it without any DISPLAY entry, and Xvfb::start hands it
// over whole.
extern char** environ;

namespace
{

// ---- Test pictures -----------------------------------------------------------

void put16(QByteArray& b, int v)
{
    // Low byte first, as BMP fields are little-endian: 0x1234 appends 0x34, then 0x12.
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, quint32 v)
{
    // Four bytes, lowest first, the same little-endian order as put16.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// Writes the 14-byte file header and the 40-byte info header; the caller appends the palette and
// then the pixel data.
QByteArray bmpHeader(int w, int h, int bpp, quint32 compression, quint32 imageBytes, int colours)
{
    QByteArray b = "BM";
    // Pixel data starts after both headers and 4 bytes per palette entry: 216 colours give 14 + 40
    // + 864 = 918, and no palette gives 54.
    const quint32 off = 14 + 40 + quint32(colours) * 4;
    put32(b, off + imageBytes);
    put32(b, 0);
    put32(b, off);
    put32(b, 40);
    put32(b, quint32(w));
    // A positive height means rows are stored bottom-up, which is why bmp24 and rle8 walk y from h
    // - 1 down to 0.
    put32(b, quint32(h));
    put16(b, 1);
    put16(b, bpp);
    put32(b, compression);
    put32(b, imageBytes);
    // Both resolutions are 2835 pixels per metre, about 72 dpi.
    put32(b, 2835);
    put32(b, 2835);
    put32(b, quint32(colours));
    put32(b, 0);
    return b;
}

// A picture with gradients, bands and shapes: long runs and busy parts.
QRgb scenePixel(int x, int y, int w, int h)
{
    // Twelve horizontal bands over the height: with h = 1080 the band number goes up every 90
    // rows, from 0 to 11.
    const int band = (y * 12 / h);
    // One 160x120 block in five along each diagonal gets a colour set only by its band, so its
    // rows are long runs of one value.
    if ((x / 160 + y / 120) % 5 == 0)
        return qRgb(40 * band % 256, 200, 255 - 20 * band);
    // Everywhere else a gradient, with blue taken from the XOR of 8-pixel cells, so neighbouring
    // pixels rarely repeat.
    return qRgb(x * 255 / w, y * 255 / h, ((x / 8) ^ (y / 8)) & 0xff);
}

QByteArray bmp24(int w, int h)
{
    // Each row is padded to a multiple of 4 bytes: w = 64 gives 192, and w = 5 gives 15 rounded up
    // to 16.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray b = bmpHeader(w, h, 24, 0, quint32(stride * h), 0);
    // One row buffer is reused for every line; only the first 3 * w bytes are overwritten, so the
    // padding stays zero.
    QByteArray row(stride, '\0');
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = scenePixel(x, y, w, h);
            // Pixels are stored blue, green, red.
            row[3 * x] = char(qBlue(c));
            row[3 * x + 1] = char(qGreen(c));
            row[3 * x + 2] = char(qRed(c));
        }
        b += row;
    }
    return b;
}

// The same picture in 216 colours, run-length encoded.
QByteArray rle8(int w, int h)
{
    // Six levels per channel, giving 6 * 6 * 6 = 216 indices that match the palette built below;
    // red 255 maps to 255 * 6 / 256 = 5.
    auto index = [&](int x, int y) {
        const QRgb c = scenePixel(x, y, w, h);
        return (qRed(c) * 6 / 256) * 36 + (qGreen(c) * 6 / 256) * 6 + qBlue(c) * 6 / 256;
    };
    QByteArray data;
    std::vector<int> row(w);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            row[x] = index(x, y);
        int x = 0;
        while (x < w) {
            int run = 1;
            // The count is a single byte, so a run stops at 255 even if the colour keeps going.
            while (x + run < w && run < 255 && row[x + run] == row[x])
                ++run;
            // Three or more equal pixels become an encoded pair: the count, then the index.
            if (run >= 3) {
                data.append(char(run));
                data.append(char(row[x]));
                x += run;
                continue;
            }
            // An absolute run up to the next repeat of three.
            int n = 0;
            // n is at least 1 here, because three equal pixels at x would already have been taken
            // as an encoded run, so x always moves forward.
            while (x + n < w && n < 255) {
                if (x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])
                    break;
                ++n;
            }
            // An absolute run needs at least 3 pixels because 0 followed by 0, 1 or 2 is an escape
            // code, so one or two pixels are written as runs of length 1.
            if (n < 3) {
                for (int i = 0; i < n; ++i) {
                    data.append(char(1));
                    data.append(char(row[x + i]));
                }
            } else {
                data.append(char(0));
                data.append(char(n));
                for (int i = 0; i < n; ++i)
                    data.append(char(row[x + i]));
                // Absolute runs end on a 16-bit boundary: n = 5 writes 5 index bytes and one zero.
                if (n & 1)
                    data.append(char(0));
            }
            x += n;
        }
        // 0, 0 ends the line.
        data.append(char(0));
        data.append(char(0));
    }
    // 0, 1 ends the bitmap.
    data.append(char(0));
    data.append(char(1));
    // Compression 1 is RLE8; the image size is the encoded length, not width times height.
    QByteArray b = bmpHeader(w, h, 8, 1, quint32(data.size()), 216);
    for (int i = 0; i < 216; ++i) {
        // Entry i splits into base-6 digits, each scaled by 51 so that level 5 becomes 255;
        // entries are stored blue, green, red, then a zero byte.
        const int r = i / 36, g = (i / 6) % 6, bl = i % 6;
        b.append(char(bl * 51));
        b.append(char(g * 51));
        b.append(char(r * 51));
        b.append(char(0));
    }
    // The header's offset already counts the 864 palette bytes, so the data starts right where
    // this concatenation puts it.
    return b + data;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// ---- Processes ---------------------------------------------------------------

struct Run {
    double seconds = 0;
    long peakKb = 0;
    // Stays -1 when runTimed cannot parse the output, and that counts as a failure.
    int status = -1;
};

// Runs args with DISPLAY set and returns its standard output.
std::string capture(const std::vector<std::string>& args, const std::string& display)
{
    // argv points into the strings of args, which outlive the spawn.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // Every DISPLAY entry is dropped and one naming the given display is added, so the child draws
    // on the private server.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    // envp points into env's strings, so env must stay alive until the spawn has happened.
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    int fds[2];
    // If no pipe can be made, the result is empty output.
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, and the child closes its copy of the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buf[256];
    // Reads until end of file or an error; nothing is read if the spawn failed.
    for (ssize_t n; rc == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    // Reaps the child and ignores its exit status; callers judge the run only by what it printed.
    if (rc == 0)
        ::waitpid(pid, nullptr, 0);
    return out;
}

// The command's wall time and peak memory, measured by vmx_peak_of: a
// child's peak counts the process it was forked from, and this one holds
// far more than the peers need.
Run runTimed(const std::string& peakOf, std::vector<std::string> args, const std::string& display)
{
    // vmx_peak_of runs the real command as its arguments.
    args.insert(args.begin(), peakOf);
    Run r;
    // Expects "seconds peakKb status"; any field that does not parse keeps its default from Run.
    std::sscanf(capture(args, display).c_str(), "%lf %ld %d", &r.seconds, &r.peakKb, &r.status);
    return r;
}

// start launches a server on a free display and records its name; the destructor ends that server.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    bool start()
    {
        // With -displayfd, Xvfb writes the display number and a newline to the write end of this
        // pipe.
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
            "1920x1080x24", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Xvfb's standard error is sent to /dev/null.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p { fds[0], POLLIN, 0 };
        // Waits up to 20 s for each character and stops at a newline, end of file, an error or a
        // timeout: "1\n" gives the display ":1".
        while (::poll(&p, 1, 20000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) <= 0 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        display = ":" + number;
        // Start fails if no number arrived; the destructor still stops a server that was spawned.
        return !number.empty();
    }
    ~Xvfb()
    {
        // pid is positive only after a spawn; the server gets SIGTERM and is then reaped.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// ---- Modes -------------------------------------------------------------------

int prepare(const QString& prefix, const QString& mode)
{
    if (!platform::ensurePrefixLayout(prefix))
        return 1;
    platform::DosWorld world(prefix);
    platform::HostEnvironment env(world, QString(), platform::hostProgramDirectory());
    platform::Registry registry(world, env);
    platform::HKEY key = 0;
    // Creates the key, or opens it if it already exists.
    if (registry.RegCreateKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &key) != 0)
        return 1;
    const QString tile = mode == QStringLiteral("tile") ? QStringLiteral("1") : QStringLiteral("0");
    long rc = registry.RegSetValueExA(key, QStringLiteral("TileWallPaper"), 0, platform::REG_SZ, tile, 2);
    // Only stretch also writes WallpaperStyle "2"; tile and center set TileWallPaper alone.
    if (rc == 0 && mode == QStringLiteral("stretch"))
        rc = registry.RegSetValueExA(
            key, QStringLiteral("WallpaperStyle"), 0, platform::REG_SZ, QStringLiteral("2"), 2);
    registry.RegCloseKey(key);
    // 0 only if every write succeeded.
    return rc == 0 ? 0 : 1;
}

int setOnce(const QString& prefix, const QString& dosPath)
{
    platform::DosWorld world(prefix);
    platform::HostEnvironment env(world, QString(), platform::hostProgramDirectory());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    // Connects to the X display named by this process's DISPLAY, which capture sets to the private
    // server.
    auto backend = platform::makeDesktopBackend(QStringLiteral("x11"), qEnvironmentVariable("DISPLAY"));
    if (!backend) {
        std::fprintf(stderr, "%s\n", qPrintable(backend.error()));
        return 1;
    }
    platform::HostDesktop desktop(world, profile, registry, *backend.value());
    if (!desktop.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, dosPath)) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.lastError()));
        return 1;
    }
    return 0;
}

// For an even count this takes the upper middle: {1, 2, 3, 4} gives 3. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A resident program's change: one desktop object, the same picture set
// `count` times after one warm-up; prints the median seconds of a change
// (until the desktop shows it; the picture file is finished untimed).
int setResident(const QString& prefix, const QString& dosPath, int count)
{
    platform::DosWorld world(prefix);
    platform::HostEnvironment env(world, QString(), platform::hostProgramDirectory());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    auto backend = platform::makeDesktopBackend(QStringLiteral("x11"), qEnvironmentVariable("DISPLAY"));
    if (!backend)
        return 1;
    platform::HostDesktop desktop(world, profile, registry, *backend.value());
    std::vector<double> times;
    // count + 1 calls: the first is an untimed warm-up, so count = 14 yields 14 timings.
    for (int i = 0; i <= count; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!desktop.SystemParametersInfoA(platform::SPI_SETDESKWALLPAPER, 0, dosPath)) {
            std::fprintf(stderr, "%s\n", qPrintable(desktop.lastError()));
            return 1;
        }
        if (i > 0)
            times.push_back(double(timer.nsecsElapsed()) / 1e9);
        // Changes come minutes apart: the picture file, which follows a
        // change on its own thread, is long written when the next one starts.
        if (platform::Status file = desktop.finishPictureFile(); !file) {
            std::fprintf(stderr, "%s\n", qPrintable(file.error()));
            return 1;
        }
    }
    // With count 0 no time is kept, and this prints 0.
    std::printf("%.6f\n", median(times));
    return 0;
}

int makePictures(const QString& dir)
{
    struct Picture {
        const char* file;
        QByteArray (*make)(int, int);
        int w;
        int h;
    };
    // Each picture is built whole in memory before it is written; BIG.BMP alone has 12000-byte
    // rows, 36,000,000 bytes of pixels.
    for (const Picture& p : { Picture { "PHOTO.BMP", bmp24, 1920, 1080 }, Picture { "PHOTO.RLE", rle8, 1920, 1080 },
             Picture { "TILE.BMP", bmp24, 64, 64 }, Picture { "BIG.BMP", bmp24, 4000, 3000 } })
        if (!writeFile(dir + u'/' + QString::fromLatin1(p.file), p.make(p.w, p.h)))
            return 1;
    return 0;
}

int compare(int reps)
{
    // The server lives until compare returns.
    Xvfb x;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || !x.start()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    // The pictures sit in the prefix's drive_c, so this program reaches them as C:\BENCH\... while
    // the peers get host paths.
    const QString pics = dir.filePath(QStringLiteral("prefix/drive_c/BENCH"));
    if (prepare(prefix, QStringLiteral("center")) != 0 || !QDir().mkpath(pics))
        return 1;
    // Made by a child process, so that this one stays small.
    std::printf("making the pictures ...\n");
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    // The child's output is ignored; success is judged by BIG.BMP, the last file written, since
    // makePictures stops at the first failure.
    capture({ self, "--pictures", pics.toStdString() }, x.display);
    if (!QFile::exists(pics + QStringLiteral("/BIG.BMP")))
        return 1;
    // vmx_peak_of must sit beside this executable.
    const std::string peakOf = QCoreApplication::applicationDirPath().toStdString() + "/vmx_peak_of";
    if (::access(peakOf.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "missing %s\n", peakOf.c_str());
        return 1;
    }
    // Index 0 is this program's own --set, always present; 1 and 2 follow the order of the
    // commands below.
    const bool havePeer[3] = { true, !QStandardPaths::findExecutable(QStringLiteral("hsetroot")).isEmpty(),
        !QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty() };
    if (!havePeer[1])
        std::printf("hsetroot is not installed: its column stays empty\n");
    if (!havePeer[2])
        std::printf("feh is not installed: its column stays empty\n");
    std::printf("median of %d runs; whole processes unless marked; peak = max resident set, measured from a\n"
                "small parent; x = vellumax / that peer (below 1: vellumax is faster or smaller)\n\n",
        reps);
    std::printf("%-30s %18s %18s %18s %16s %16s\n", "case", "vellumax", "hsetroot", "feh", "x hsetroot", "x feh");

    struct Case {
        const char* name;
        const char* file;
        bool tile;
        bool resident;
    };
    const std::vector<Case> cases = { { "1920x1080 24-bit, resident", "PHOTO.BMP", false, true },
        { "1920x1080 24-bit, tiled", "PHOTO.BMP", true, false },
        { "1920x1080 24-bit, centred", "PHOTO.BMP", false, false },
        { "1920x1080 RLE8, tiled", "PHOTO.RLE", true, false }, { "1920x1080 RLE8, centred", "PHOTO.RLE", false, false },
        { "64x64 tile, tiled", "TILE.BMP", true, false }, { "4000x3000 24-bit, centred", "BIG.BMP", false, false } };
    for (const Case& c : cases) {
        // Every case rewrites TileWallPaper before any command runs, so each command reads the
        // placement of its own row.
        if (prepare(prefix, QString::fromLatin1(c.tile ? "tile" : "center")) != 0)
            return 1;
        const std::string host = (pics + u'/' + QString::fromLatin1(c.file)).toStdString();
        const std::string dos = std::string("C:\\BENCH\\") + c.file;
        const std::vector<std::vector<std::string>> commands = {
            { self, "--set", prefix.toStdString(), dos },
            { "hsetroot", c.tile ? "-tile" : "-center", host },
            { "feh", "--no-fehbg", c.tile ? "--bg-tile" : "--bg-center", host },
        };
        double times[3] = {};
        long peaks[3] = {};
        bool ran[3] = {};
        for (int k = 0; k < 3; ++k) {
            if (!havePeer[k])
                continue;
            // The resident case times reps * 2 changes inside one child (7 reps give 14); peaks[0]
            // stays 0, so its cell reads "(in process)".
            if (k == 0 && c.resident) {
                const std::string out
                    = capture({ self, "--resident", prefix.toStdString(), dos, std::to_string(reps * 2) }, x.display);
                ran[0] = std::sscanf(out.c_str(), "%lf", &times[0]) == 1;
                continue;
            }
            std::vector<double> t;
            for (int i = 0; i < reps; ++i) {
                const Run r = runTimed(peakOf, commands[k], x.display);
                // The first failure ends this column's repetitions; timings already taken still
                // give its median.
                if (r.status != 0) {
                    std::fprintf(stderr, "%s failed on %s\n", commands[k][0].c_str(), c.name);
                    break;
                }
                t.push_back(r.seconds);
                // The time is the median of the runs, while the peak is the largest seen.
                peaks[k] = std::max(peaks[k], r.peakKb);
            }
            ran[k] = !t.empty();
            times[k] = median(t);
        }
        char cells[3][64];
        for (int k = 0; k < 3; ++k) {
            // A cell is "-" when nothing ran, the time alone when no peak was measured, or else
            // the time and the peak in MiB (kB / 1024).
            if (!ran[k])
                std::snprintf(cells[k], sizeof cells[k], "%18s", "-");
            else if (peaks[k] == 0)
                std::snprintf(cells[k], sizeof cells[k], "%7.3f s   (in process)", times[k]);
            else
                std::snprintf(cells[k], sizeof cells[k], "%7.3f s %6.1f MiB", times[k], double(peaks[k]) / 1024.0);
        }
        char ratios[2][64];
        for (int k = 1; k < 3; ++k) {
            // A ratio needs both columns and a positive peer time, e.g. 0.120 s / 0.060 s = 2.00x.
            // The memory divisor is at least 1 kB.
            if (!ran[0] || !ran[k] || times[k] <= 0)
                std::snprintf(ratios[k - 1], sizeof ratios[k - 1], "%16s", "-");
            else if (peaks[0] == 0)
                std::snprintf(ratios[k - 1], sizeof ratios[k - 1], "%5.2fx time", times[0] / times[k]);
            else
                std::snprintf(ratios[k - 1], sizeof ratios[k - 1], "%5.2fx %5.2fx mem", times[0] / times[k],
                    double(peaks[0]) / double(std::max(peaks[k], 1L)));
        }
        std::printf("%-30s %18s %18s %18s %16s %16s\n", c.name, cells[0], cells[1], cells[2], ratios[0], ratios[1]);
    }
    return 0;
}

} // namespace

// The child modes must have exactly their argument count and run before any QCoreApplication
// exists; anything else runs the comparison.
int main(int argc, char** argv)
{
    // The timed call runs as lean as a program's change-once run: no
    // application object is needed to decode, compose and talk to X.
    if (argc == 4 && std::string(argv[1]) == "--set")
        return setOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // atoi gives 0 for a non-number, which makes setResident do only the warm-up and print 0.
    if (argc == 5 && std::string(argv[1]) == "--resident")
        return setResident(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    if (argc == 3 && std::string(argv[1]) == "--pictures")
        return makePictures(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--prepare")
        return prepare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // The application object gives compare the path of this executable and its directory.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int reps = 7;
    // Only "--reps N" as the sole argument pair counts; a value that does not parse gives 0,
    // raised to 1.
    if (args.size() == 3 && args[1] == QStringLiteral("--reps"))
        reps = std::max(1, args[2].toInt());
    return compare(reps);
}
