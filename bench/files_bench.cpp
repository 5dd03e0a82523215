// SPDX-License-Identifier: MIT
// The file layer's small calls, each beside the same work done without what
// the layer keeps, in one run: a profile value from an unchanged WIN.INI of
// 20 KB and 200 KB, one registry value, listing 10,000 files by
// "*.BMP;*.RLE", looking up every one of them in the wrong case, and
// host -> DOS paths. The "uncached" column parses every call (the file
// touched first, so no kept copy counts), stats every listed name and sorts
// by a key computed in each comparison, and reads the drive links and the
// directory again for every path (a fresh DosWorld).
//
//   vmx_files_bench [files]     default 10000; prints one line per row
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/prefix.h"
#include "platform/profile.h"
#include "platform/registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace
{

// The median of `runs` timings of `calls` calls, in milliseconds a call.
double msPerCall(int runs, int calls, const std::function<void()>& call, const std::function<void()>& before = {})
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        double total = 0;
        for (int i = 0; i < calls; ++i) {
            if (before)
                before();
            QElapsedTimer timer;
            timer.start();
            call();
            total += double(timer.nsecsElapsed()) / 1e6;
        }
        times.push_back(total / calls);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void row(const char* what, double layer, double uncached)
{
    std::printf("%-44s layer %10.4f ms   uncached %10.4f ms   %6.1fx faster\n", what, layer, uncached,
        uncached / std::max(layer, 1e-9));
}

void touch(const QString& path) { ::utime(QFile::encodeName(path).constData(), nullptr); }

QByteArray winIniOf(qsizetype bytes)
{
    QByteArray out = "[windows]\r\nload=\r\nrun=\r\n\r\n[Desktop]\r\nWallpaper=(なし)\r\nTileWallpaper=0\r\n\r\n";
    for (int section = 0; out.size() < bytes; ++section) {
        out += "[Program " + QByteArray::number(section) + "]\r\n";
        for (int k = 0; k < 12; ++k)
            out += "Setting" + QByteArray::number(k) + "=some value of a program " + QByteArray::number(k) + "\r\n";
        out += "\r\n";
    }
    return out + "[VELLUMAX]\r\nWall_Emg=C:\\WINDOWS\\VMX_EMG.BMP\r\n";
}

// Listing without the layer's shortcuts: a stat per entry, the sort key made in each comparison.
QStringList listStatingEach(const QString& hostDir)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(hostDir).constData());
    const QByteArray base = QFile::encodeName(hostDir) + '/';
    while (dirent* e = ::readdir(dir)) {
        const QByteArray raw(e->d_name);
        struct stat st {
        };
        if (raw == "." || raw == ".." || !platform::DosWorld::isDosName(raw)
            || ::stat((base + raw).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString name = QString::fromUtf8(raw);
        if (platform::DosFiles::matchesPattern(name, QStringLiteral("*.BMP;*.RLE")))
            names.append(name);
    }
    ::closedir(dir);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.toUpper().compare(b.toUpper());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    const int fileCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir temp;
    const QString prefixRoot = temp.path() + QStringLiteral("/prefix");
    if (!platform::ensurePrefixLayout(prefixRoot)) {
        std::fprintf(stderr, "cannot lay out a prefix in %s\n", qPrintable(prefixRoot));
        return 1;
    }
    platform::DosWorld world(prefixRoot);
    platform::HostEnvironment env(world, QString(), QDir::currentPath());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    const QString winIni = prefixRoot + QStringLiteral("/drive_c/WINDOWS/WIN.INI");
    const QString userReg = prefixRoot + QStringLiteral("/user.reg");

    for (const qsizetype size : { qsizetype(20 * 1024), qsizetype(200 * 1024) }) {
        QFile f(winIni);
        if (!f.open(QIODevice::WriteOnly) || f.write(winIniOf(size)) < 0)
            return 1;
        f.close();
        touch(winIni);
        QString buffer(255, u' ');
        auto read = [&] {
            profile.GetProfileStringA(QStringLiteral("VELLUMAX"), QStringLiteral("Wall_Emg"), QString(), buffer, 255);
        };
        // Past the timestamp tick, so that a kept copy counts. The arguments
        // are timed in this order: a touched file is not vouched for at once.
        QThread::msleep(100);
        const double kept = msPerCall(5, 200, read);
        const double uncached = msPerCall(5, 50, read, [&] { touch(winIni); });
        row(size < 100000 ? "GetProfileStringA, WIN.INI 20 KB, unchanged"
                          : "GetProfileStringA, WIN.INI 200 KB, unchanged",
            kept, uncached);
    }

    auto regValue = [&] {
        platform::HKEY h = 0;
        QString text(255, u' ');
        platform::DWORD type = 0, size = 255;
        registry.RegOpenKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &h);
        registry.RegQueryValueExA(h, QStringLiteral("Wallpaper"), nullptr, &type, &text, &size);
        registry.RegCloseKey(h);
    };
    QThread::msleep(100);
    const double regKept = msPerCall(5, 200, regValue);
    const double regUncached = msPerCall(5, 50, regValue, [&] { touch(userReg); });
    row("one registry value (open, query, close)", regKept, regUncached);

    // A large picture folder on drive C:.
    const QString pics = prefixRoot + QStringLiteral("/drive_c/PICS");
    QDir().mkpath(pics);
    for (int i = 0; i < fileCount; ++i) {
        const QString name = QStringLiteral("Picture%1.%2").arg(i, 5, 10, QChar(u'0')).arg(i % 10 == 0 ? "rle" : "bmp");
        QFile(pics + u'/' + name).open(QIODevice::WriteOnly);
    }
    QThread::msleep(100);
    platform::DosFiles files(world);
    char label[96];
    std::snprintf(label, sizeof label, "listFiles(\"*.BMP;*.RLE\"), %d files", fileCount);
    const double listLayer
        = msPerCall(5, 1, [&] { (void)files.listFiles(QStringLiteral("C:\\PICS"), QStringLiteral("*.BMP;*.RLE")); });
    const double listUncached = msPerCall(5, 1, [&] { (void)listStatingEach(pics); });
    row(label, listLayer, listUncached);

    const QStringList names = QDir(pics).entryList(QDir::Files);
    auto lookUpAll = [&](const platform::DosWorld& w) {
        for (const QString& name : names)
            (void)w.toHost(QStringLiteral("C:\\PICS\\") + name.toLower());
    };
    const double allLayer = msPerCall(3, 1, [&] { lookUpAll(world); });
    // Uncached, each lookup reads the directory: measured on a sample.
    const int sample = std::min<int>(200, int(names.size()));
    const double oneUncached = msPerCall(3, sample, [&] {
        static int i = 0;
        platform::DosWorld fresh(prefixRoot);
        (void)fresh.toHost(QStringLiteral("C:\\PICS\\") + names[i++ % names.size()].toLower());
    });
    std::snprintf(label, sizeof label, "all %d names in the wrong case (total)", fileCount);
    row(label, allLayer, oneUncached * names.size());

    const QString hostPath = pics + QStringLiteral("/Picture00001.bmp");
    const double toDosLayer = msPerCall(5, 200, [&] { (void)world.toDos(hostPath); });
    const double toDosUncached = msPerCall(5, 200, [&] { (void)platform::DosWorld(prefixRoot).toDos(hostPath); });
    row("host -> DOS path", toDosLayer, toDosUncached);
    return 0;
}
