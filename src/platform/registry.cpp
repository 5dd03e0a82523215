// SPDX-License-Identifier: MIT
#include "registry.h"

namespace platform
{

Registry::Registry(const DosWorld& world, const Environment& environment)
    : m_world(world)
    , m_environment(environment)
{
}

long Registry::RegOpenKeyA(HKEY, const QString&, HKEY*) { return ERROR_FILE_NOT_FOUND; }
long Registry::RegCreateKeyA(HKEY, const QString&, HKEY*) { return ERROR_REGISTRY_IO_FAILED; }
long Registry::RegQueryValueExA(HKEY, const QString&, std::nullptr_t, DWORD*, std::nullptr_t, DWORD*) const
{
    return ERROR_FILE_NOT_FOUND;
}
long Registry::RegQueryValueExA(HKEY, const QString&, std::nullptr_t, DWORD*, QString*, DWORD*) const
{
    return ERROR_FILE_NOT_FOUND;
}
long Registry::RegQueryValueExA(HKEY, const QString&, std::nullptr_t, DWORD*, DWORD*, DWORD*) const
{
    return ERROR_FILE_NOT_FOUND;
}
long Registry::RegSetValueExA(HKEY, const QString&, DWORD, DWORD, const QString&, DWORD)
{
    return ERROR_REGISTRY_IO_FAILED;
}
long Registry::RegSetValueExA(HKEY, const QString&, DWORD, DWORD, const DWORD*, DWORD)
{
    return ERROR_REGISTRY_IO_FAILED;
}
long Registry::RegDeleteValueA(HKEY, const QString&) { return ERROR_FILE_NOT_FOUND; }
long Registry::RegDeleteKeyA(HKEY, const QString&) { return ERROR_FILE_NOT_FOUND; }
long Registry::RegCloseKey(HKEY) { return ERROR_SUCCESS; }
QString Registry::hostPath() const { return m_world.prefixRoot() + QStringLiteral("/user.reg"); }
bool Registry::resolve(HKEY, const QString&, QString*) const { return false; }
long Registry::failWith(long code, QString reason) const
{
    m_lastError = std::move(reason);
    return code;
}

} // namespace platform
