// SPDX-License-Identifier: MIT
#include "archiver.h"

#include "platform/dosfiles.h"
#include "platform/dosworld.h"
#include "platform/environment.h"
#include "platform/textcodec.h"

#include <QFile>
#include <dlfcn.h>

namespace engine
{

std::optional<QString> findArchiverLibrary(const platform::DosFiles& files, const platform::Environment& env)
{
    QString windir = env.variable(QStringLiteral("WINDIR")).value_or(QStringLiteral("C:\\WINDOWS"));
    if (!windir.endsWith(u'\\'))
        windir += u'\\';
    for (const QString& dir : { windir + QStringLiteral("SYSTEM\\"), windir, windir + QStringLiteral("SYSTEM32\\") }) {
        const QString path = dir + kArchiverLibraryName;
        if (files.exists(path) && !files.isDirectory(path))
            return path;
    }
    return std::nullopt;
}

// Deleter for the library handle; a null handle is left alone.
void Archiver::HandleCloser::operator()(void* handle) const
{
    if (handle)
        ::dlclose(handle);
}

Archiver::Archiver(const Entries& entries)
    : m_entries(entries)
{
}

Archiver::~Archiver() = default;

platform::Result<std::unique_ptr<Archiver>> Archiver::load(const platform::DosWorld& world, const QString& dosPath)
{
    const auto host = world.toHost(dosPath);
    if (!host)
        return platform::fail(QStringLiteral("The archiver library %1 cannot be found: %2").arg(dosPath, host.error()));
    if (!QFile::exists(host.value()))
        return platform::fail(QStringLiteral("The archiver library %1 does not exist").arg(dosPath));
    // RTLD_NOW resolves all of the library's symbols at load, and RTLD_LOCAL keeps them from other
    // libraries. On any later failure the deleter closes the handle when it leaves scope.
    std::unique_ptr<void, HandleCloser> handle(
        ::dlopen(QFile::encodeName(host.value()).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        const char* why = ::dlerror();
        return platform::fail(QStringLiteral("The archiver library %1 cannot be loaded: %2")
                                  .arg(dosPath, QString::fromLocal8Bit(why ? why : "unknown error")));
    }
    Entries entries;
    entries.getRunning = reinterpret_cast<int (*)()>(::dlsym(handle.get(), "UnlhaGetRunning"));
    entries.setBackGroundMode = reinterpret_cast<int (*)(int)>(::dlsym(handle.get(), "UnlhaSetBackGroundMode"));
    entries.setCursorMode = reinterpret_cast<int (*)(int)>(::dlsym(handle.get(), "UnlhaSetCursorMode"));
    entries.getFileCount = reinterpret_cast<int (*)(const char*)>(::dlsym(handle.get(), "UnlhaGetFileCount"));
    entries.unlha = reinterpret_cast<int (*)(void*, const char*, char*, std::uint32_t)>(::dlsym(handle.get(), "Unlha"));
    // All five calls must resolve; a library lacking any one fails the load rather than giving a
    // half-usable archiver.
    if (!entries.getRunning || !entries.setBackGroundMode || !entries.setCursorMode || !entries.getFileCount
        || !entries.unlha)
        return platform::fail(QStringLiteral("The archiver library %1 lacks one of its calls").arg(dosPath));
    auto archiver = std::make_unique<Archiver>(entries);
    // The handle moves into the archiver only after every check passed, so a returned archiver
    // always has both the library and its calls.
    archiver->m_handle = std::move(handle);
    return archiver;
}

int Archiver::UnlhaGetRunning() const { return m_entries.getRunning(); }

int Archiver::UnlhaSetBackGroundMode(int mode) const { return m_entries.setBackGroundMode(mode); }

int Archiver::UnlhaSetCursorMode(int mode) const { return m_entries.setCursorMode(mode); }

int Archiver::UnlhaGetFileCount(const QString& archive) const
{
    // The archive name goes to the library as ANSI bytes.
    return m_entries.getFileCount(platform::encodeAnsi(archive).constData());
}

int Archiver::Unlha(void* window, const QString& command, std::uint32_t size, QByteArray* output) const
{
    // The library writes into a buffer of `size` bytes, filled with spaces beforehand; a size of 0
    // gives an empty buffer.
    QByteArray buffer(static_cast<qsizetype>(size), ' ');
    const int result = m_entries.unlha(window, platform::encodeAnsi(command).constData(), buffer.data(), size);
    // With a null `output` the text is dropped. Otherwise it is cut at the first NUL; with no NUL,
    // all `size` bytes are kept, so size 4 with no terminator gives four bytes.
    if (output) {
        const qsizetype zero = buffer.indexOf('\0');
        *output = zero < 0 ? buffer : buffer.left(zero);
    }
    return result;
}

} // namespace engine
