// SPDX-License-Identifier: MIT
#include "archiver.h"

#include "platform/dosfiles.h"
#include "platform/dospath.h"
#include "platform/environment.h"
#include "platform/sharedlibrary.h"
#include "platform/textcodec.h"

namespace mainwindow
{

// Only a plain file counts: a directory that carries the library's name is passed over, and the
// loop moves on to the next candidate.
std::optional<QString> findArchiverLibrary(const platform::DosFiles& files, const platform::Environment& env)
{
    // The backslash is added once so that "C:\WINDOWS" and "C:\WINDOWS\" give the same candidates,
    // such as "C:\WINDOWS\SYSTEM\UNLHA32.DLL".
    const QString windir = platform::withBackslash(env.windowsDirectory());
    for (const QString& dir : { windir + QStringLiteral("SYSTEM\\"), windir, windir + QStringLiteral("SYSTEM32\\") }) {
        const QString path = dir + kArchiverLibraryName;
        if (files.exists(path) && !files.isDirectory(path))
            return path;
    }
    return std::nullopt;
}

Archiver::Archiver(const Entries& entries)
    : m_entries(entries)
{
}

Archiver::~Archiver() = default;

platform::Result<std::unique_ptr<Archiver>> Archiver::load(platform::LibraryLoader& loader, const QString& dosPath)
{
    // Until all five calls resolve, the library is held only in this local result; any early
    // return builds no Archiver.
    auto library = loader.load(dosPath);
    if (!library)
        return platform::fail(library.error());
    const platform::SharedLibrary& lib = *library.value();
    Entries entries;
    entries.getRunning = reinterpret_cast<int (*)()>(lib.symbol("UnlhaGetRunning"));
    entries.setBackGroundMode = reinterpret_cast<int (*)(int)>(lib.symbol("UnlhaSetBackGroundMode"));
    entries.setCursorMode = reinterpret_cast<int (*)(int)>(lib.symbol("UnlhaSetCursorMode"));
    entries.getFileCount = reinterpret_cast<int (*)(const char*)>(lib.symbol("UnlhaGetFileCount"));
    entries.unlha = reinterpret_cast<int (*)(void*, const char*, char*, std::uint32_t)>(lib.symbol("Unlha"));
    // All five entries are checked, so the wrappers below can call through them without a null
    // test.
    if (!entries.getRunning || !entries.setBackGroundMode || !entries.setCursorMode || !entries.getFileCount
        || !entries.unlha)
        return platform::fail(QStringLiteral("The archiver library %1 lacks one of its calls").arg(dosPath));
    // The library moves into the archiver only after the check. The entries constructor alone
    // leaves m_library empty, which is how entries given by a test stay unloaded.
    auto archiver = std::make_unique<Archiver>(entries);
    archiver->m_library = std::move(library.value());
    return archiver;
}

int Archiver::UnlhaGetRunning() const { return m_entries.getRunning(); }

int Archiver::UnlhaSetBackGroundMode(int mode) const { return m_entries.setBackGroundMode(mode); }

int Archiver::UnlhaSetCursorMode(int mode) const { return m_entries.setCursorMode(mode); }

int Archiver::UnlhaGetFileCount(const QString& archive) const
{
    // The encoded temporary lives until the end of the full expression, so the pointer stays valid
    // for the whole call.
    return m_entries.getFileCount(platform::encodeAnsi(archive).constData());
}

int Archiver::Unlha(void* window, const QString& command, std::uint32_t size, QByteArray* output) const
{
    // The library writes into this blank-filled buffer of exactly `size` bytes, the same size it
    // is told.
    QByteArray buffer(static_cast<qsizetype>(size), ' ');
    const int result = m_entries.unlha(window, platform::encodeAnsi(command).constData(), buffer.data(), size);
    if (output) {
        // The text is cut at the first zero byte. For a 1200-byte listing followed by a zero, 1200
        // bytes are kept. With no zero at all, the whole buffer is kept, trailing blanks included.
        const qsizetype zero = buffer.indexOf('\0');
        *output = zero < 0 ? buffer : buffer.left(zero);
    }
    return result;
}

} // namespace mainwindow
