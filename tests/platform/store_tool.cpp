// SPDX-License-Identifier: MIT
// Hammers the profile and registry stores of a prefix from one process; the
// store test runs two at once and checks that nothing was lost.
//   vmx_store_tool <prefix> <writer id> <count>
#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>

// Each round writes one key to HAMMER.INI, overwrites the same Desktop Wallpaper entry, sets one
// value under Software\Hammer, and flips TileWallpaper under Control Panel\desktop. It exits with
// 2 when the argument count is wrong, with 1 at the first failed step after printing why on
// stderr, and with 0 once all count rounds have succeeded.
int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    platform::DosWorld world(QString::fromLocal8Bit(argv[1]));
    platform::HostEnvironment env(world, QString(), platform::hostProgramDirectory());
    platform::Profile profile(world, env);
    platform::Registry registry(world, env);
    const QString id = QString::fromLocal8Bit(argv[2]);
    // std::atoi yields 0 for text that is no number, so such a count runs no rounds and the tool
    // exits with 0.
    const int count = std::atoi(argv[3]);
    for (int n = 0; n < count; ++n) {
        // The key is distinct for each writer and round: id "A" and round 3 give "PA_3". Two tools
        // with different ids therefore never write the same key, and each written key can be
        // counted afterwards.
        const QString key = QStringLiteral("P%1_%2").arg(id).arg(n);
        const QString value = QString::number(n);
        platform::Status s
            = profile.WritePrivateProfileStringA(QStringLiteral("Hammer"), key, value, QStringLiteral("HAMMER.INI"));
        if (s)
            s = profile.WriteProfileStringA(QStringLiteral("Desktop"), QStringLiteral("Wallpaper"), key);
        if (!s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.error()));
            return 1;
        }
        platform::HKEY h = 0;
        long r = registry.RegCreateKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Software\\Hammer"), &h);
        if (r == platform::ERROR_SUCCESS)
            r = registry.RegSetValueExA(h, key, 0, platform::REG_SZ, value, platform::DWORD(value.size() + 1));
        if (r == platform::ERROR_SUCCESS)
            r = registry.RegCloseKey(h);
        // The other way round through the mirror.
        if (r == platform::ERROR_SUCCESS
            && registry.RegOpenKeyA(platform::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\desktop"), &h)
                == platform::ERROR_SUCCESS) {
            // This alternates 0, 1, 0, … from round to round.
            const platform::DWORD tile = n % 2;
            r = registry.RegSetValueExA(h, QStringLiteral("TileWallpaper"), 0, platform::REG_DWORD, &tile, 4);
            // The close result is dropped, so r keeps the result of the set. If the desktop key
            // cannot be opened, the whole block is skipped and r stays ERROR_SUCCESS from the
            // earlier close.
            registry.RegCloseKey(h);
        }
        if (r != platform::ERROR_SUCCESS) {
            std::fprintf(stderr, "%ld %s\n", r, qPrintable(registry.lastError()));
            return 1;
        }
    }
    return 0;
}
