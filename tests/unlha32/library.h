// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace unlha32test
{

// UNLHA32.DLL from build/bin, loaded as the programs load it, and called
// through its five C entry points.
struct Library {
    int (*getRunning)() = nullptr;
    int (*setBackGroundMode)(int) = nullptr;
    int (*setCursorMode)(int) = nullptr;
    int (*getFileCount)(const char*) = nullptr;
    int (*unlha)(void*, const char*, char*, uint32_t) = nullptr;
    QString error;

    static const Library& get();
    QString path() const;
};

struct CallResult {
    int code = 0;
    QByteArray output; // up to the first zero
};

// Unlha with a buffer of `size` bytes filled with blanks first, as the
// programs do.
CallResult run(const QString& command, uint32_t size = 40000);
int fileCount(const QString& dosArchive);

// The member names a listing yields when read as the main program reads
// it: lines cut at line feeds, carriage returns removed, empty lines and
// lines beginning "Listing", "  Name" or fourteen hyphens dropped, trailing
// blanks removed, lower case; then every second kept line, n of them.
QStringList programMemberNames(const QByteArray& listing, int n);

} // namespace unlha32test
