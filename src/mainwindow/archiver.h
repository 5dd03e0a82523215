// SPDX-License-Identifier: MIT
#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform
{
class DosFiles;
class Environment;
class LibraryLoader;
class SharedLibrary;
} // namespace platform

namespace mainwindow
{

inline const QString kArchiverLibraryName = QStringLiteral("UNLHA32.DLL");

// Where start-up looks for the archiver library, in this order: WINDIR +
// "SYSTEM\", WINDIR itself, WINDIR + "SYSTEM32\" (WINDIR with a backslash
// appended when missing). Returns the DOS path of the first that exists.
std::optional<QString> findArchiverLibrary(const platform::DosFiles& files, const platform::Environment& env);

// The archiver library, loaded at run time, and its five calls.
//
// Contract: load() loads the library through the loader and resolves UnlhaGetRunning, UnlhaSetBackGroundMode,
// UnlhaSetCursorMode, UnlhaGetFileCount and Unlha; it fails with a message naming the path when the file is missing,
// cannot be loaded or lacks one of the calls. The library stays loaded while the Archiver lives. Strings are passed in
// the ANSI code page. UI thread only; the calls block until the library returns.
class Archiver
{
public:
    // The library's entry points, as resolved (or given by a test).
    struct Entries {
        int (*getRunning)() = nullptr;
        int (*setBackGroundMode)(int) = nullptr;
        int (*setCursorMode)(int) = nullptr;
        int (*getFileCount)(const char*) = nullptr;
        int (*unlha)(void*, const char*, char*, std::uint32_t) = nullptr;
    };

    static platform::Result<std::unique_ptr<Archiver>> load(platform::LibraryLoader& loader, const QString& dosPath);
    // An archiver over entry points that are already there; nothing is
    // loaded or unloaded.
    explicit Archiver(const Entries& entries);
    ~Archiver();
    Archiver(const Archiver&) = delete;
    Archiver& operator=(const Archiver&) = delete;

    int UnlhaGetRunning() const;
    int UnlhaSetBackGroundMode(int mode) const;
    int UnlhaSetCursorMode(int mode) const;
    int UnlhaGetFileCount(const QString& archive) const;
    // Runs a command line with an output buffer of `size` bytes filled with
    // blanks first; `output` receives the text before the first zero byte.
    int Unlha(void* window, const QString& command, std::uint32_t size, QByteArray* output = nullptr) const;

private:
    Entries m_entries;
    std::unique_ptr<platform::SharedLibrary> m_library;
};

} // namespace mainwindow
