// SPDX-License-Identifier: MIT
// Feeds arbitrary text to the command-line splitter over a small prefix
// (programs in the program directory, the Windows directories, the host
// PATH and the browsed folder; a file with blanks): it must not crash, a
// program it finds is an executable the launcher finds too, and what the
// quote splitter makes of a line it makes again of its tokens quoted.
#include "platform/commandline.h"
#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/prefix.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace
{

struct Prefix {
    QTemporaryDir root;
    std::unique_ptr<platform::DosWorld> world;
    std::unique_ptr<platform::DosFiles> files;
    std::unique_ptr<platform::HostEnvironment> env;

    Prefix()
    {
        const QString prefix = root.path() + QStringLiteral("/prefix");
        if (!platform::ensurePrefixLayout(prefix))
            std::abort();
        const QString c = prefix + QStringLiteral("/drive_c/");
        for (const char* program : { "VELLUMAX/mine", "VELLUMAX/sub/SUBP.EXE", "WINDOWS/SYSTEM/sysprog",
                 "WINDOWS/WINPROG.EXE", "BROWSE/ONLYHERE.EXE", "BROWSE/sub/SUBC.EXE", "Ed Itor/editor" })
            executable(c + QString::fromUtf8(program));
        executable(root.path() + QStringLiteral("/bin/pathprog"));
        write(c + QStringLiteral("My Pictures/海 1.BMP"));
        qputenv("PATH", QFile::encodeName(QStringLiteral(".:bin:") + root.path() + QStringLiteral("/bin")));
        world = std::make_unique<platform::DosWorld>(prefix);
        files = std::make_unique<platform::DosFiles>(*world);
        env = std::make_unique<platform::HostEnvironment>(*world, QString(), c + QStringLiteral("VELLUMAX"));
        // The browsed folder; the host's current directory stays (the
        // fuzzer reads its corpus by relative paths).
        world->setCurrentDirectory(QStringLiteral("C:\\BROWSE"));
    }
    static void write(const QString& path)
    {
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write("#!/bin/sh\n");
    }
    static void executable(const QString& path)
    {
        write(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Prefix prefix;
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const platform::Result<platform::CommandLine> split = platform::splitCommandLine(line, *prefix.files, *prefix.env);
    if (split && !prefix.files->findExecutable(split->program))
        std::abort();

    if (const std::optional<QStringList> tokens = platform::splitQuoted(line)) {
        QStringList quoted;
        for (const QString& token : *tokens)
            quoted << u'"' + token + u'"';
        if (platform::splitQuoted(quoted.join(u' ')) != tokens)
            std::abort();
    }
    return 0;
}
