// SPDX-License-Identifier: MIT
#include "platform/environment.h"
#include "support/tempprefix.h"

#include <gtest/gtest.h>

namespace
{

// With WINDIR, TMP and TEMP unset, WINDIR and TEMP are supplied as DOS paths and TMP is left out;
// host values set later are read at each lookup, a host path such as /tmp returning as its path on
// Z:, a DOS value kept as written.
TEST(Environment, WindirTmpTempAsDosPaths)
{
    testsupport::TempPrefix tmp;
    platform::DosWorld& world = tmp.world();
    unsetenv("WINDIR");
    unsetenv("TMP");
    unsetenv("TEMP");
    platform::HostEnvironment env(world, QStringLiteral("/c x"), tmp.driveC() + QStringLiteral("/VELLUMAX"));
    EXPECT_EQ(env.variable(QStringLiteral("WINDIR")).value(), QStringLiteral("C:\\WINDOWS"));
    EXPECT_EQ(env.variable(QStringLiteral("TEMP")).value(), QStringLiteral("C:\\WINDOWS\\TEMP"));
    EXPECT_FALSE(env.variable(QStringLiteral("TMP")).has_value());
    EXPECT_EQ(env.programDirectory(), QStringLiteral("C:\\VELLUMAX"));
    EXPECT_EQ(env.commandLine(), QStringLiteral("/c x"));
    EXPECT_EQ(env.version(), 0xC0000004u);

    setenv("TMP", "/tmp", 1);
    setenv("WINDIR", "D:\\WIN", 1);
    EXPECT_EQ(env.variable(QStringLiteral("TMP")).value(), QStringLiteral("Z:\\tmp"));
    // Once TMP is set, TEMP is no longer supplied, and names match in any case.
    EXPECT_FALSE(env.variable(QStringLiteral("TEMP")).has_value());
    EXPECT_EQ(env.variable(QStringLiteral("windir")).value(), QStringLiteral("D:\\WIN"));
    unsetenv("TMP");
    unsetenv("WINDIR");
}

// argv[0] is skipped and the rest joined with single blanks; with only argv[0] the result is
// empty.
TEST(Environment, CommandLineIsTheArgumentsJoined)
{
    const char* argv[] = { "/usr/bin/vellumax", "-display", ":3", "/c" };
    EXPECT_EQ(platform::joinCommandLine(4, argv), QStringLiteral("-display :3 /c"));
    EXPECT_EQ(platform::joinCommandLine(1, argv), QString());
}

} // namespace
