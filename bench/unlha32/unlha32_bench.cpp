// SPDX-License-Identifier: MIT
// Times the archiver library against Debian's lhasa tool on the same files,
// made afresh in a temporary folder: listing a 500-member archive ("v"
// against `lhasa l`) and extracting one 20 MB member ("e" against
// `lhasa xfqw=DIR`). The library is called in process as the programs call
// it; lhasa runs as a whole process, as a user would run it. Prints the
// medians and their ratios (below 1: the library is faster).
// Needs `lha` (jlha-utils) to write the archives and `lhasa`.
#include "platform/prefix.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawnp so children get this process's current environment, including
// VELLUMAX_PREFIX once main sets it.
extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;

// Runs a program with its output discarded; returns its exit code.
int runQuiet(const QStringList& args, const QString& workDir = QString())
{
    // bytes owns the encoded arguments while argv points into them, so it must outlive the spawn;
    // argv ends with the null the call needs.
    std::vector<QByteArray> bytes;
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout and stderr go to /dev/null; stdin is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child alone changes directory, so relative member names resolve against workDir while
    // the bench's own directory stays.
    if (!workDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(workDir).constData());
    pid_t pid = 0;
    // The p variant searches PATH for argv[0]; a nonzero return means no child was started and
    // maps to -1.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sorts and takes index size/2: 31 runs give the 16th fastest, 5 runs the 3rd; runs must be at
// least 1.
template <class F> double medianMs(int runs, F&& f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // Succeeds only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Picture-like data: runs and noise, compressible about as a real bitmap.
QByteArray pictureData(qsizetype size, unsigned seed)
{
    // Seeded, so each run of the bench makes the same bytes; runs of 1 to 24 equal bytes.
    std::mt19937 random(seed);
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) {
        const auto value = static_cast<char>(random() & 0xFF);
        const int run = 1 + static_cast<int>(random() % 24);
        // The last run is clipped to what remains, so the result is exactly size bytes.
        data.append(std::min<qsizetype>(run, size - data.size()), value);
    }
    return data;
}

} // namespace

int main()
{
    // Both tools are checked before any files are made.
    for (const char* tool : { "lha", "lhasa" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "unlha32_bench: %s is not installed\n", tool);
            return 1;
        }
    }
    // VELLUMAX_BIN_DIR joins the literal at compile time; RTLD_NOW resolves every symbol at load,
    // so a missing dependency fails here with dlerror's message.
    void* lib = dlopen(VELLUMAX_BIN_DIR "/UNLHA32.DLL", RTLD_NOW);
    if (!lib) {
        std::fprintf(stderr, "unlha32_bench: %s\n", dlerror());
        return 1;
    }
    // The buffer and its length are passed as the third and fourth arguments in the calls below.
    auto unlha = reinterpret_cast<int (*)(void*, const char*, char*, uint32_t)>(dlsym(lib, "Unlha"));

    QTemporaryDir tmp;
    const QString prefix = tmp.path() + QStringLiteral("/prefix");
    // Set before any archive is written or read, so the C: paths in the commands below resolve
    // under prefix/drive_c, as benchDir and extracted show.
    qputenv("VELLUMAX_PREFIX", QFile::encodeName(prefix));
    if (!platform::ensurePrefixLayout(prefix)) {
        std::fprintf(stderr, "unlha32_bench: cannot lay out %s\n", qPrintable(prefix));
        return 1;
    }
    const QString benchDir = prefix + QStringLiteral("/drive_c/BENCH");
    const QString files = tmp.path() + QStringLiteral("/files");
    const QString outDir = tmp.path() + QStringLiteral("/out");
    QDir().mkpath(benchDir);
    QDir().mkpath(files + QStringLiteral("/many"));
    QDir().mkpath(outDir);

    std::printf("writing the archives with lha (jlha-utils)...\n");
    std::fflush(stdout);
    QStringList many { QStringLiteral("lha"), QStringLiteral("ao5q"), benchDir + QStringLiteral("/MANY.LZH") };
    for (int i = 0; i < 500; ++i) {
        // Three-digit zero padding gives wall_000.bmp to wall_499.bmp.
        const QString name = QStringLiteral("wall_%1.bmp").arg(i, 3, 10, QChar(u'0'));
        // Seeding with i gives each member its own data.
        writeFile(files + QStringLiteral("/many/") + name, pictureData(2000, static_cast<unsigned>(i)));
        many << name;
    }
    writeFile(files + QStringLiteral("/BIG.BMP"), pictureData(20 * 1024 * 1024, 7));
    // lha runs inside the source folder with bare names, so members are stored without the folder;
    // both exit codes and both archives are checked.
    if (runQuiet(many, files + QStringLiteral("/many")) != 0
        || runQuiet({ QStringLiteral("lha"), QStringLiteral("ao5q"), benchDir + QStringLiteral("/BIG.LZH"),
                        QStringLiteral("BIG.BMP") },
               files)
            != 0
        || !QFile::exists(benchDir + QStringLiteral("/MANY.LZH"))
        || !QFile::exists(benchDir + QStringLiteral("/BIG.LZH"))) {
        std::fprintf(stderr, "unlha32_bench: lha could not write the archives\n");
        return 1;
    }

    // 40000 bytes covers the list call's stated length; the extract call states 8000.
    std::vector<char> buffer(40000);
    const QByteArray list = QByteArrayLiteral("v  \"C:\\BENCH\\MANY.LZH\"");
    int failures = 0;
    // Failures are counted rather than stopping the loop, so both medians still complete and the
    // count is reported after all runs.
    const double oursList
        = medianMs(31, [&] { failures += unlha(nullptr, list.constData(), buffer.data(), 40000) != 0; });
    const double theirsList = medianMs(31, [&] {
        failures += runQuiet({ "lhasa", "l", benchDir + QStringLiteral("/MANY.LZH") }) != 0;
    });

    const QByteArray extract = QByteArrayLiteral("e -n  \"C:\\BENCH\\BIG.LZH\" C:\\WINDOWS\\TEMP\\ big.bmp");
    const QString extracted = prefix + QStringLiteral("/drive_c/WINDOWS/TEMP/big.bmp");
    const double oursExtract = medianMs(5, [&] {
        failures += unlha(nullptr, extract.constData(), buffer.data(), 8000) != 0;
        // The removal is timed, as lhasa's cleanup is below, and each run then writes a fresh file
        // rather than finding one there.
        QFile::remove(extracted);
    });
    const double theirsExtract = medianMs(5, [&] {
        failures += runQuiet({ "lhasa", "xfqw=" + outDir, benchDir + QStringLiteral("/BIG.LZH") }) != 0;
        // Both spellings are removed, so whichever case lhasa writes the name in, the next run
        // starts from an empty folder.
        QFile::remove(outDir + QStringLiteral("/BIG.BMP"));
        QFile::remove(outDir + QStringLiteral("/big.bmp"));
    });
    if (failures != 0) {
        std::fprintf(stderr, "unlha32_bench: %d runs failed\n", failures);
        return 1;
    }

    std::printf("%-32s %10s %10s %8s\n", "median of runs", "UNLHA32", "lhasa", "ratio");
    std::printf(
        "%-32s %8.2fms %8.2fms %8.2f\n", "list 500 members (v / l)", oursList, theirsList, oursList / theirsList);
    std::printf("%-32s %8.2fms %8.2fms %8.2f\n", "extract 20 MB member (e / x)", oursExtract, theirsExtract,
        oursExtract / theirsExtract);
    return 0;
}
