// SPDX-License-Identifier: MIT
// How the cost of hostile inputs grows with their size: each input at 1x
// and 4x, the time of one call and the ratio (near 4 is linear, near 16 the
// square), and the process's peak memory at the end. A DOS path, a program
// line holding a long path, and a document of nothing but line ends read
// into the viewer's rows.
//
//   vmx_inputs_bench           prints one line per input
#include "platform/commandline.h"
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/prefix.h"

#include "besttime.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace
{

// Times call(n) and call(4 n); prepare(n) runs first, untimed, so that only
// the call counts (not making the input, nor the first touch of its memory).
void compare(const char* what, qsizetype n, const std::function<void(qsizetype)>& prepare,
    const std::function<void(qsizetype)>& call)
{
    prepare(n);
    const double t1 = bestTimeOf([&] { call(n); });
    prepare(4 * n);
    const double t4 = bestTimeOf([&] { call(4 * n); });
    std::printf("%-46s %9lld: %9.6f s   4x: %9.6f s   ratio %5.1f\n", what, static_cast<long long>(n), t1, t4,
        t4 / std::max(t1, 1e-9));
}

QString pathOf(qsizetype characters)
{
    const QString component = QStringLiteral("folder\\");
    return QStringLiteral("C:\\") + component.repeated(characters / component.size()) + QStringLiteral("x.bmp");
}

} // namespace

int main()
{
    QTemporaryDir temp;
    const QString prefixRoot = temp.path() + QStringLiteral("/prefix");
    if (!platform::ensurePrefixLayout(prefixRoot)) {
        std::fprintf(stderr, "cannot lay out a prefix in %s\n", qPrintable(prefixRoot));
        return 1;
    }
    platform::DosWorld world(prefixRoot);
    platform::DosFiles files(world);
    platform::HostEnvironment env(world, QString(), prefixRoot + QStringLiteral("/drive_c/WINDOWS"));

    QString path;
    const auto makePath = [&](qsizetype n) { path = pathOf(n); };
    compare("DOS -> host, a path within the host's limit", 900, makePath, [&](qsizetype) { (void)world.toHost(path); });
    compare("DOS -> host, a path beyond it (refused)", 100000, makePath, [&](qsizetype) { (void)world.toHost(path); });
    QString line;
    compare(
        "program line, an argument path of that length", 200000,
        [&](qsizetype n) { line = QStringLiteral("notepad ") + pathOf(n); },
        [&](qsizetype) { (void)platform::splitCommandLine(line, files, env); });
    compare("program line, a program path of that length", 200000, makePath,
        [&](qsizetype) { (void)platform::splitCommandLine(path, files, env); });

    const QString document = prefixRoot + QStringLiteral("/drive_c/ENDS.DOC");
    compare(
        "viewer rows, a document of line ends (bytes)", 40 * 1024 * 1024,
        [&](qsizetype n) {
            QFile file(document);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(n, '\n')) != n)
                std::abort();
        },
        [&](qsizetype) {
            bool cut = false;
            (void)files.readLines(QStringLiteral("C:\\ENDS.DOC"), 32767, &cut);
        });

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the whole run: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
