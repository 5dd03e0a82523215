// SPDX-License-Identifier: MIT
#include "profile.h"

namespace platform
{

Profile::Profile(const DosWorld& world, const Environment& environment)
    : m_world(world)
    , m_environment(environment)
{
}

std::uint32_t Profile::GetProfileStringA(const std::optional<QString>&, const std::optional<QString>&,
    const std::optional<QString>&, QString&, std::uint32_t) const
{
    return 0;
}

Status Profile::WriteProfileStringA(
    const std::optional<QString>&, const std::optional<QString>&, const std::optional<QString>&) const
{
    return fail(QStringLiteral("not yet"));
}

std::uint32_t Profile::GetPrivateProfileStringA(const std::optional<QString>&, const std::optional<QString>&,
    const std::optional<QString>&, QString&, std::uint32_t, const QString&) const
{
    return 0;
}

Status Profile::WritePrivateProfileStringA(
    const std::optional<QString>&, const std::optional<QString>&, const std::optional<QString>&, const QString&) const
{
    return fail(QStringLiteral("not yet"));
}

Result<QString> Profile::hostPath(const QString&) const { return fail(QStringLiteral("not yet")); }

} // namespace platform
