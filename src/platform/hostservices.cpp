// SPDX-License-Identifier: MIT
#include "hostservices.h"

#include "prefix.h"

namespace platform
{

// Fails with the root's own error when there is no default root, and with the layout's error when
// the prefix cannot be laid out.
Result<QString> preparedPrefixRoot()
{
    Result<QString> root = defaultPrefixRoot();
    if (!root)
        return root;
    if (const Status laidOut = ensurePrefixLayout(*root); !laidOut)
        return fail(laidOut.error());
    return root;
}

// Members are built in declaration order, which this list follows, so each service exists before
// it is handed on; desktop takes *backend, so backend must come first.
HostServices::HostServices(const QString& prefixRoot, const QString& commandLine, const char* program)
    : world(prefixRoot)
    , files(world)
    , env(world, commandLine, hostProgramDirectory())
    , clock(HostClock::rateFromEnvironment())
    , profile(world, env)
    , registry(world, env)
    , backend(makeDesktopBackendOrNone(program))
    , desktop(world, profile, registry, *backend)
    , processes(files)
    , launcher(files)
{
}

} // namespace platform
