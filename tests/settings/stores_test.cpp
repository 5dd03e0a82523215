// SPDX-License-Identifier: MIT
#include "platform/environment.h"
#include "platform/registrystrings.h"
#include "settings/profilestrings.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Fixture: each test gets a fresh temporary prefix with a registry and a profile read from it.
// Members are built in declaration order, so prefix exists before env, registry and profile are
// constructed from its world; moving the prefix field below them would hand them an unbuilt
// prefix.
class StoresTest : public ::testing::Test
{
protected:
    StoresTest()
        : env(prefix.world(), QString(), QDir::currentPath())
        , registry(prefix.world(), env)
        , profile(prefix.world(), env)
    {
    }
    // Replaces the prefix's user.reg as a whole, so a test sees only the keys and values it writes
    // here.
    void writeReg(const QByteArray& bytes) const { prefix.writeFile(QStringLiteral("prefix/user.reg"), bytes); }

    testsupport::TempPrefix prefix;
    platform::HostEnvironment env;
    platform::Registry registry;
    platform::Profile profile;
};

TEST_F(StoresTest, RegistryStrings)
{
    (void)prefix.world();
    writeReg("REGEDIT4\r\n\r\n"
             "[HKEY_CURRENT_USER\\Control Panel\\desktop]\r\n"
             "\"TileWallPaper\"=\"1\"\r\n"
             "\"Number\"=dword:00000002\r\n"
             "\"Empty\"=\"\"\r\n"
             "\"Binary\"=hex:31,00\r\n"
             "\r\n"
             "[HKEY_CURRENT_USER\\Software\\Microsoft\\Plus!]\r\n");
    const QString desktop = u"Control Panel\\desktop"_qs;
    EXPECT_EQ(platform::RegReadString(registry, desktop, u"TileWallPaper"_qs), u"1"_qs);
    // Only string values read back as text: a dword, a hex value, an empty string, a missing value
    // and a missing key all compare equal to an empty QString.
    EXPECT_EQ(platform::RegReadString(registry, desktop, u"Number"_qs), QString()) << "a number is no text";
    EXPECT_EQ(platform::RegReadString(registry, desktop, u"Empty"_qs), QString());
    EXPECT_EQ(platform::RegReadString(registry, desktop, u"Binary"_qs), QString());
    EXPECT_EQ(platform::RegReadString(registry, desktop, u"Missing"_qs), QString());
    EXPECT_EQ(platform::RegReadString(registry, u"No\\Such\\Key"_qs, u"x"_qs), QString());

    // A key counts as existing even with no values under it.
    EXPECT_TRUE(platform::RegKeyExists(registry, u"Software\\Microsoft\\Plus!"_qs));
    EXPECT_FALSE(platform::RegKeyExists(registry, u"Software\\Microsoft\\Minus"_qs));

    // A write to a key path that does not exist creates it.
    EXPECT_TRUE(platform::RegWriteString(registry, u"Software\\Vellumax\\Origin"_qs, u"WallpaperOriginX"_qs, u"12"_qs));
    EXPECT_TRUE(platform::RegKeyExists(registry, u"Software\\Vellumax\\Origin"_qs));
    // The key path is matched without regard to case: the lower-case path finds the key the write
    // just created.
    EXPECT_EQ(platform::RegReadString(registry, u"software\\vellumax\\origin"_qs, u"WallpaperOriginX"_qs), u"12"_qs);
    // A number value is replaced by the text.
    EXPECT_TRUE(platform::RegWriteString(registry, desktop, u"Number"_qs, u"3"_qs));
    EXPECT_EQ(platform::RegReadString(registry, desktop, u"Number"_qs), u"3"_qs);
}

TEST_F(StoresTest, PlusKeyMissing)
{
    (void)prefix.world();
    // Only the desktop key is present, so the check for the other key has nothing to find.
    writeReg("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\r\n");
    EXPECT_FALSE(platform::RegKeyExists(registry, u"Software\\Microsoft\\Plus!"_qs));
}

TEST_F(StoresTest, VellumaxSectionOfWinIni)
{
    (void)prefix.world();
    // The kArcWindow key is read before any write, so it has not yet been written to WIN.INI.
    EXPECT_EQ(settings::ReadVellumaxKey(profile, settings::kArcWindow), QString()) << "missing reads as empty";
    ASSERT_TRUE(settings::WriteVellumaxKey(profile, settings::kArcWindow, u"ON"_qs).ok());
    ASSERT_TRUE(settings::WriteVellumaxKey(profile, settings::kLastLzhWall, u"C:\\WINDOWS\\TEMP\\壁紙.BMP"_qs).ok());
    ASSERT_TRUE(settings::WriteVellumaxKey(profile, settings::kArcOption, QString()).ok());
    // Key names are matched without regard to case, so "arcwindow" finds ArcWindow.
    EXPECT_EQ(settings::ReadVellumaxKey(profile, u"arcwindow"_qs), u"ON"_qs);
    EXPECT_EQ(settings::ReadLastLzhWall(profile), u"C:\\WINDOWS\\TEMP\\壁紙.BMP"_qs);
    QFile win(prefix.driveC() + u"/WINDOWS/WIN.INI"_qs);
    ASSERT_TRUE(win.open(QIODevice::ReadOnly));
    // WIN.INI keeps CRLF line ends, the new section comes last, its keys stand in the order
    // written, and the empty value is still written as a bare "ArcOption=".
    EXPECT_TRUE(win.readAll().endsWith("\r\n[VELLUMAX]\r\nArcWindow=ON\r\nLastLzhWall=C:\\WINDOWS\\TEMP\\"
                                       "\xE5\xA3\x81\xE7\xB4\x99.BMP\r\nArcOption=\r\n"));
    // This test never writes the Desktop section, so this value comes from the WIN.INI the prefix
    // already holds.
    EXPECT_EQ(settings::ReadProfileStringCut(profile, u"Desktop"_qs, u"IconTitleFaceName"_qs), u"ＭＳ Ｐゴシック"_qs);
    // A value longer than the buffer comes back cut to 254 characters.
    ASSERT_TRUE(settings::WriteVellumaxKey(profile, settings::kArcOption, QString(300, u'a')).ok());
    EXPECT_EQ(settings::ReadVellumaxKey(profile, settings::kArcOption), QString(254, u'a'));
}

} // namespace
