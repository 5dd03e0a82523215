// SPDX-License-Identifier: MIT
#include "sharedlibrary.h"

#include "dosworld.h"

#include <QFile>
#include <dlfcn.h>

namespace platform
{

namespace
{

// Owns one dlopen handle and closes it when destroyed. Copying is deleted so that the handle is
// closed only once.
class DlLibrary final : public SharedLibrary
{
public:
    explicit DlLibrary(void* handle)
        : m_handle(handle)
    {
    }
    ~DlLibrary() override { ::dlclose(m_handle); }
    DlLibrary(const DlLibrary&) = delete;
    DlLibrary& operator=(const DlLibrary&) = delete;
    void* symbol(const char* name) const override { return ::dlsym(m_handle, name); }

private:
    void* m_handle;
};

} // namespace

HostLibraryLoader::HostLibraryLoader(const DosWorld& world)
    : m_world(world)
{
}

Result<std::unique_ptr<SharedLibrary>> HostLibraryLoader::load(const QString& dosPath)
{
    // A DOS path that cannot be mapped fails with the mapping's own reason appended.
    const auto host = m_world.toHost(dosPath);
    if (!host)
        return fail(QStringLiteral("The library %1 cannot be found: %2").arg(dosPath, host.error()));
    // Checking existence first gives a missing file its own message instead of the loader's.
    if (!QFile::exists(host.value()))
        return fail(QStringLiteral("The library %1 does not exist").arg(dosPath));
    // RTLD_NOW resolves every symbol now, so an unresolved one fails here rather than at its first
    // call. RTLD_LOCAL keeps this library's symbols from resolving libraries loaded later.
    void* handle = ::dlopen(QFile::encodeName(host.value()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror can return null, in which case a fixed text stands in.
        const char* why = ::dlerror();
        return fail(QStringLiteral("The library %1 cannot be loaded: %2")
                        .arg(dosPath, QString::fromLocal8Bit(why ? why : "unknown error")));
    }
    // The pointer is converted to the base type so that Result<std::unique_ptr<SharedLibrary>> can
    // be built from it.
    return std::unique_ptr<SharedLibrary>(std::make_unique<DlLibrary>(handle));
}

} // namespace platform
