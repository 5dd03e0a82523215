// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the archiver library as an archive: lists it and
// extracts every member into a scratch directory, which must then hold
// nothing but plain files.
#include "unlha32/command.h"
#include "unlha32/listing.h"
#include "unlha32/operations.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir scratch;
    static const QString archivePath = scratch.path() + QStringLiteral("/input.lzh");
    static const QString outDir = scratch.path() + QStringLiteral("/out");
    QDir().mkpath(outDir);
    {
        QFile file(archivePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    QStringList names;
    unlha32::ListingWriter listing(QStringLiteral("C:\\FUZZ.LZH"), 4000);
    const auto read = unlha32::forEachMember(archivePath, [&](const unlha32::LzhEntry& m) {
        listing.add(m);
        // Members that inflate to megabytes only slow the search down.
        if (names.size() < 8 && m.length <= 1024 * 1024)
            names << m.name;
    });
    char small[97];
    unlha32::copyToBuffer(listing.finish(), small, sizeof small);
    if (read) {
        for (const QString& name : names)
            (void)unlha32::extractMember(archivePath, outDir, name);
    }
    // Command parsing on the same bytes, read as a command line.
    const QString line
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(std::min<size_t>(size, 4096)));
    if (const auto cmd = unlha32::parseCommand(line); cmd && cmd->kind == unlha32::Command::Kind::Extract)
        (void)unlha32::splitTarget(cmd->target);

    // Only plain files may appear, and only directly in the output folder.
    QDir out(outDir);
    for (const QFileInfo& info :
        out.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (info.isSymLink() || !info.isFile())
            std::abort();
        QFile::remove(info.absoluteFilePath());
    }
    QDir parent(scratch.path());
    if (parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size() != 2)
        std::abort();
    return 0;
}
