// SPDX-License-Identifier: MIT
#include "platform/prefix.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/textcodec.h"
#include "support/limitedchild.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

using namespace platform;

// Returns "<missing>" for a file that cannot be read, so it never equals an expected content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Registry and Profile share the same world and environment. The desktop-store tests depend on
// this, because a write through one must show in the other.
class RegistryTest : public ::testing::Test
{
protected:
    RegistryTest()
        : env(prefix.world(), QString(), QDir::currentPath())
        , reg(prefix.world(), env)
        , profile(prefix.world(), env)
    {
    }
    // user.reg lies at the prefix root, not inside drive_c.
    QString regPath() const { return prefix.prefix() + QStringLiteral("/user.reg"); }
    void writeReg(const QByteArray& bytes) const { prefix.writeFile(QStringLiteral("prefix/user.reg"), bytes); }

    // What the program's string reader does: type and size first, then the text.
    QString readString(const QString& key, const QString& name)
    {
        // Asks for the type and size with a null buffer first, then makes a buffer of size-1
        // characters and reads again. Any type other than REG_SZ gives "<no value>".
        HKEY h = 0;
        if (reg.RegOpenKeyA(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS)
            return u"<no key>"_qs;
        DWORD type = 0, size = 0;
        QString out = u"<no value>"_qs;
        if (reg.RegQueryValueExA(h, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            // The size counts the closing zero, so "abc" reports 4 and needs a buffer of 3
            // characters.
            QString buffer(size - 1, u' ');
            if (reg.RegQueryValueExA(h, name, nullptr, &type, &buffer, &size) == ERROR_SUCCESS)
                out = buffer.left(size - 1);
        }
        reg.RegCloseKey(h);
        return out;
    }
    // Type and size of a value, {0, 0} when it cannot be read.
    std::pair<DWORD, DWORD> typeAndSize(const QString& key, const QString& name)
    {
        HKEY h = 0;
        DWORD type = 0, size = 0;
        if (reg.RegOpenKeyA(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS)
            return { 0, 0 };
        // A failed query reports {0, 0} even when type was filled in before the failure.
        if (reg.RegQueryValueExA(h, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            type = size = 0;
        reg.RegCloseKey(h);
        return { type, size };
    }
    // RegCreateKeyA opens the key or creates it with any missing levels. The size passed is the
    // number of characters plus the closing zero.
    long writeString(const QString& key, const QString& name, const QString& text)
    {
        HKEY h = 0;
        long r = reg.RegCreateKeyA(HKEY_CURRENT_USER, key, &h);
        if (r != ERROR_SUCCESS)
            return r;
        r = reg.RegSetValueExA(h, name, 0, REG_SZ, text, DWORD(text.size() + 1));
        reg.RegCloseKey(h);
        return r;
    }
    QString winIni(const QString& section, const QString& key)
    {
        QString buffer(255, u' ');
        std::uint32_t n = profile.GetProfileStringA(section, key, u"<none>"_qs, buffer, 255);
        return buffer.left(n);
    }

    // Declared first, because the members below are built from prefix.world() in declaration
    // order.
    testsupport::TempPrefix prefix;
    HostEnvironment env;
    Registry reg;
    Profile profile;
};

TEST_F(RegistryTest, TextAndNumberRoundTrip)
{
    (void)prefix.world();
    // Holds backslashes, quotes and non-ASCII characters, so the file's escaping is exercised in
    // the file check below.
    const QString text = u"C:\\壁紙\\\"q\".BMP"_qs;
    ASSERT_EQ(writeString(u"Software\\Vellumax\\Test"_qs, u"Path"_qs, text), ERROR_SUCCESS)
        << reg.lastError().toStdString();
    HKEY h = 0;
    // The key path is looked up case-blind, and a trailing backslash is ignored.
    ASSERT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"software\\VELLUMAX\\test\\"_qs, &h), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(reg.RegQueryValueExA(h, u"PATH"_qs, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, DWORD(text.size() + 1)) << "characters with the closing zero";
    QString small(3, u' ');
    DWORD smallSize = 3;
    // A three-character buffer is too small. The call answers ERROR_MORE_DATA and sets the size it
    // needs.
    EXPECT_EQ(reg.RegQueryValueExA(h, u"Path"_qs, nullptr, &type, &small, &smallSize), ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, size);
    EXPECT_EQ(readString(u"Software\\Vellumax\\Test"_qs, u"Path"_qs), text);

    const DWORD ten = 10;
    // A REG_DWORD is passed as a pointer to 4 bytes, and its size is given in bytes.
    ASSERT_EQ(reg.RegSetValueExA(h, u"Count"_qs, 0, REG_DWORD, &ten, 4), ERROR_SUCCESS);
    DWORD number = 0;
    size = 4;
    ASSERT_EQ(reg.RegQueryValueExA(h, u"count"_qs, nullptr, &type, &number, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 10u);
    // readString only accepts REG_SZ, so a number reads as "<no value>".
    EXPECT_EQ(readString(u"Software\\Vellumax\\Test"_qs, u"Count"_qs), u"<no value>"_qs) << "a number is no text";
    QString buffer(10, u' ');
    size = 10;
    // Reading a number into a text buffer is refused with ERROR_UNSUPPORTED_TYPE.
    EXPECT_EQ(reg.RegQueryValueExA(h, u"Count"_qs, nullptr, &type, &buffer, &size), ERROR_UNSUPPORTED_TYPE);

    // The unnamed value and an empty text.
    ASSERT_EQ(reg.RegSetValueExA(h, QString(), 0, REG_SZ, u"default"_qs, 8), ERROR_SUCCESS);
    // An empty text with size 1, just the closing zero, is stored as "".
    ASSERT_EQ(reg.RegSetValueExA(h, u"Empty"_qs, 0, REG_SZ, QString(), 1), ERROR_SUCCESS);
    EXPECT_EQ(readString(u"Software\\Vellumax\\Test"_qs, u"Empty"_qs), QString());
    EXPECT_EQ(reg.RegCloseKey(h), ERROR_SUCCESS);
    // A closed handle is invalid: closing it a second time fails.
    EXPECT_EQ(reg.RegCloseKey(h), ERROR_INVALID_HANDLE);

    // The file must show a block for each new level, with a blank line between them, and the
    // values in the order they were set.
    const QByteArray file = readAll(regPath());
    EXPECT_TRUE(file.contains(
        "[HKEY_CURRENT_USER\\Software\\Vellumax]\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vellumax\\Test]\r\n"))
        << "every missing level gets its block";
    EXPECT_FALSE(file.contains("[HKEY_CURRENT_USER\\Software]")) << "Software exists already, through Plus!";
    // In the file, each backslash is doubled and each quote escaped. A dword is written as eight
    // hex digits, and the unnamed value as @.
    EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Vellumax\\Test]\r\n"
                              "\"Path\"=\"C:\\\\\xE5\xA3\x81\xE7\xB4\x99\\\\\\\"q\\\".BMP\"\r\n"
                              "\"Count\"=dword:0000000a\r\n"
                              "@=\"default\"\r\n"
                              "\"Empty\"=\"\"\r\n"))
        << file.toStdString();
    // The new blocks come after the untouched initial content.
    EXPECT_TRUE(file.startsWith(initialUserReg())) << "the rest of the file is kept";
}

TEST_F(RegistryTest, KeysOpenCreateAndDelete)
{
    (void)prefix.world();
    HKEY h = 0;
    EXPECT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Software\\Microsoft\\Plus!"_qs, &h), ERROR_SUCCESS);
    EXPECT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Software\\Nobody"_qs, &h), ERROR_FILE_NOT_FOUND);
    // An unknown root handle is refused before any lookup.
    EXPECT_EQ(reg.RegOpenKeyA(0x1234, u"x"_qs, &h), ERROR_INVALID_HANDLE);

    HKEY a = 0, b = 0;
    ASSERT_EQ(reg.RegCreateKeyA(HKEY_CURRENT_USER, u"Software\\A"_qs, &a), ERROR_SUCCESS);
    ASSERT_EQ(reg.RegCreateKeyA(a, u"B"_qs, &b), ERROR_SUCCESS);
    EXPECT_EQ(reg.RegSetValueExA(b, u"v"_qs, 0, REG_SZ, u"1"_qs, 2), ERROR_SUCCESS);
    // The 95 family deletes a key with everything below it.
    EXPECT_EQ(reg.RegDeleteKeyA(HKEY_CURRENT_USER, u"software\\a"_qs), ERROR_SUCCESS);
    // The subkey B went with A.
    EXPECT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Software\\A\\B"_qs, &h), ERROR_FILE_NOT_FOUND);
    // A handle opened before the delete now reports ERROR_KEY_DELETED.
    EXPECT_EQ(reg.RegSetValueExA(b, u"v"_qs, 0, REG_SZ, u"2"_qs, 2), ERROR_KEY_DELETED);
    EXPECT_FALSE(readAll(regPath()).contains("Software\\A"));
    EXPECT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Software"_qs, &h), ERROR_SUCCESS) << "its parent stays";
    // Deleting with an empty subkey would delete the root itself, which is refused.
    EXPECT_EQ(reg.RegDeleteKeyA(HKEY_CURRENT_USER, QString()), ERROR_ACCESS_DENIED);
    // h here is the Software key opened just above.
    EXPECT_EQ(reg.RegDeleteValueA(h, u"nothing"_qs), ERROR_FILE_NOT_FOUND);
    // A line break cannot be kept in the file.
    HKEY d = 0;
    ASSERT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Control Panel\\desktop"_qs, &d), ERROR_SUCCESS);
    // The CRLF would start a new block in the file, so the value is refused and nothing is
    // written.
    EXPECT_EQ(
        reg.RegSetValueExA(d, u"x"_qs, 0, REG_SZ, u"a\r\n[HKEY_CURRENT_USER\\Evil]"_qs, 30), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(readAll(regPath()).contains("Evil"));
}

TEST_F(RegistryTest, ForeignLinesSurviveARewrite)
{
    (void)prefix.world();
    // An export from a Japanese system: code page 932, other roots, binary
    // and expandable values continued over lines, comments, LF line ends.
    const QByteArray exported = "REGEDIT4\n"
                                "\n"
                                "; exported\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                "\"Name\"=\"keep me\"\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
                                "\"Wallpaper\"=\"C:\\\\WINDOWS\\\\\x95\xC7\x8E\x86.BMP\"\n"
                                "\"Blob\"=hex:01,02,03,\\\n"
                                "  04,05\n"
                                "\"Path\"=hex(2):25,53,59,53,00\n"
                                "\"TileWallPaper\"=\"0\"\n"
                                "\n";
    writeReg(exported);
    // The Wallpaper value is stored in code page 932 and must read as text.
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"Wallpaper"_qs), u"C:\\WINDOWS\\壁紙.BMP"_qs);
    // The hex value continues onto a second line, and both lines together give 5 bytes.
    EXPECT_EQ(typeAndSize(u"Control Panel\\desktop"_qs, u"Blob"_qs), std::make_pair(REG_BINARY, DWORD(5)));
    // hex(2) is read as REG_EXPAND_SZ.
    EXPECT_EQ(typeAndSize(u"Control Panel\\desktop"_qs, u"Path"_qs).first, REG_EXPAND_SZ);
    HKEY h = 0;
    ASSERT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Control Panel\\desktop"_qs, &h), ERROR_SUCCESS);

    // Written as TileWallpaper, it updates the existing TileWallPaper line, which keeps its
    // spelling. The rewrite changes every line ending to CRLF and keeps the foreign root, the
    // comment and the continued value.
    ASSERT_EQ(reg.RegSetValueExA(h, u"TileWallpaper"_qs, 0, REG_SZ, u"1"_qs, 2), ERROR_SUCCESS);
    // The whole file must read as UTF-8 to the expected text, including the Wallpaper line that
    // was in code page 932.
    EXPECT_EQ(QString::fromUtf8(readAll(regPath())),
        u"REGEDIT4\r\n"
        "\r\n"
        "; exported\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
        "\"Name\"=\"keep me\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Control Panel\\desktop]\r\n"
        "\"Wallpaper\"=\"C:\\\\WINDOWS\\\\壁紙.BMP\"\r\n"
        "\"Blob\"=hex:01,02,03,\\\r\n"
        "  04,05\r\n"
        "\"Path\"=hex(2):25,53,59,53,00\r\n"
        "\"TileWallPaper\"=\"1\"\r\n"
        "\r\n"_qs);
    // Every line parsed, so no damaged copy is kept.
    EXPECT_TRUE(QDir(prefix.prefix()).entryList({ u"user.reg.damaged*"_qs }).isEmpty());
}

TEST_F(RegistryTest, DamagedFileIsKeptAndWhatParsesIsUsed)
{
    (void)prefix.world();
    // Holds an unclosed quote, a bad dword, garbage bytes, an unclosed header and bad hex among
    // the good lines.
    const QByteArray damaged = "REGEDIT4\r\n"
                               "\r\n"
                               "[HKEY_CURRENT_USER\\Good]\r\n"
                               "\"A\"=\"1\"\r\n"
                               "\"Broken=\"2\"\r\n"
                               "\"B\"=dword:zz\r\n"
                               "garbage "
        + QByteArray("\x01\xFF\x00", 3)
        + " here\r\n"
          "\"C\"=\"3\"\r\n"
          "[HKEY_CURRENT_USER\\Half\r\n"
          "\"Lost\"=\"4\"\r\n"
          "\"Bin\"=hex:01,zz\r\n";
    writeReg(damaged);
    EXPECT_EQ(readString(u"Good"_qs, u"A"_qs), u"1"_qs);
    EXPECT_EQ(readString(u"Good"_qs, u"C"_qs), u"3"_qs);
    EXPECT_EQ(readString(u"Good"_qs, u"Lost"_qs), u"<no value>"_qs) << "a value under a broken header has no key";
    EXPECT_TRUE(QDir(prefix.prefix()).entryList({ u"user.reg.damaged*"_qs }).isEmpty()) << "reading changes nothing";

    // The first write keeps exactly one user.reg.damaged-* copy with the original bytes. It then
    // writes only what parsed.
    ASSERT_EQ(writeString(u"Good"_qs, u"D"_qs, u"5"_qs), ERROR_SUCCESS) << reg.lastError().toStdString();
    const QStringList kept = QDir(prefix.prefix()).entryList({ u"user.reg.damaged-*"_qs });
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readAll(prefix.prefix() + u'/' + kept.first()), damaged);
    // Only A, C and the new D remain. The lines that did not parse, and the values under the
    // broken header, are gone.
    EXPECT_EQ(readAll(regPath()),
        QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"1\"\r\n\"C\"=\"3\"\r\n\"D\"=\"5\"\r\n"));
    // The file is sound now: the next write keeps no second copy.
    ASSERT_EQ(writeString(u"Good"_qs, u"E"_qs, u"6"_qs), ERROR_SUCCESS);
    // Still one copy: the rewritten file parses, so no second damaged copy is made.
    EXPECT_EQ(QDir(prefix.prefix()).entryList({ u"user.reg.damaged-*"_qs }).size(), 1);
}

TEST_F(RegistryTest, EmptyOrMissingFileIsAnEmptyRegistry)
{
    (void)prefix.world();
    QFile::remove(regPath());
    HKEY h = 0;
    // With no file, even Control Panel, which the layout otherwise seeds, does not exist.
    EXPECT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Control Panel"_qs, &h), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(writeString(u"Control Panel\\Colors"_qs, u"Background"_qs, u"0 0 0"_qs), ERROR_SUCCESS);
    // A new file starts with the REGEDIT4 header. Each level gets its own block, followed by a
    // blank line.
    EXPECT_EQ(readAll(regPath()),
        QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel]\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n\"Background\"=\"0 0 0\"\r\n\r\n"));
}

TEST_F(RegistryTest, AKeyAfterACutContinuationIsNotSwallowed)
{
    (void)prefix.world();
    // h ends in a continuation, but the next line is a header. That header must start key B
    // instead of being read as more of h.
    const QByteArray file = "REGEDIT4\r\n"
                            "\r\n"
                            "[HKEY_CURRENT_USER\\A]\r\n"
                            "\"h\"=hex:01,02,\\\r\n"
                            "[HKEY_CURRENT_USER\\B]\r\n"
                            "\"v\"=\"kept\"\r\n";
    writeReg(file);
    EXPECT_EQ(readString(u"B"_qs, u"v"_qs), u"kept"_qs);
    // Only the two bytes before the cut belong to h.
    EXPECT_EQ(typeAndSize(u"A"_qs, u"h"_qs), std::make_pair(REG_BINARY, DWORD(2)));

    // A write keeps both; the cut value is written without its dangling
    // continuation, so the value written after it stays a value of its own.
    ASSERT_EQ(writeString(u"A"_qs, u"x"_qs, u"1"_qs), ERROR_SUCCESS) << reg.lastError().toStdString();
    EXPECT_EQ(readString(u"B"_qs, u"v"_qs), u"kept"_qs);
    EXPECT_EQ(readString(u"A"_qs, u"x"_qs), u"1"_qs);
    EXPECT_EQ(typeAndSize(u"A"_qs, u"h"_qs), std::make_pair(REG_BINARY, DWORD(2)));
    QByteArray expected = file;
    // The dangling backslash is dropped, and x is placed right after h in block A.
    expected.replace("\"h\"=hex:01,02,\\\r\n", "\"h\"=hex:01,02\r\n\"x\"=\"1\"\r\n");
    EXPECT_EQ(readAll(regPath()), expected);
    EXPECT_TRUE(QDir(prefix.prefix()).entryList({ u"user.reg.damaged*"_qs }).isEmpty());
}

TEST_F(RegistryTest, AValueContinuedOverManyLinesIsReadInLinearTime)
{
    (void)prefix.world();
    constexpr int kLines = 40000;
    // Each line adds 25 bytes. With 40000 lines and the final 00, the value has 25*40000+1 =
    // 1000001 bytes.
    const QByteArray line = QByteArray("00,").repeated(25) + "\\\r\n  ";
    writeReg("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Big]\r\n\"h\"=hex:" + line.repeated(kLines) + "00\r\n");
    // A rebuild of the value at every line takes half a minute here.
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] { return typeAndSize(u"Big"_qs, u"h"_qs) == std::make_pair(REG_BINARY, DWORD(25 * kLines + 1)) ? 0 : 1; },
        { .cpuSeconds = 10 });
    // The read runs in a child limited to 10 CPU seconds.
    EXPECT_TRUE(outcome.ok()) << "the read " << outcome.describe().toStdString();
}

// ---- The one store of WIN.INI [Desktop] and Control Panel\desktop --------

TEST_F(RegistryTest, DesktopValuesAreOneStore)
{
    (void)prefix.world();
    // Through WIN.INI: the registry keeps its own spelling (TileWallPaper).
    ASSERT_TRUE(profile.WriteProfileStringA(u"desktop"_qs, u"TILEWALLPAPER"_qs, u"1"_qs).ok());
    // The value holds non-ASCII characters, so a plain copy between the two stores would show in
    // the reads below.
    ASSERT_TRUE(profile.WriteProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, u"C:\\WINDOWS\\壁紙.BMP"_qs).ok());
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"TileWallPaper"_qs), u"1"_qs);
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"Wallpaper"_qs), u"C:\\WINDOWS\\壁紙.BMP"_qs);
    EXPECT_TRUE(readAll(regPath()).contains("\"TileWallPaper\"=\"1\"\r\n"));
    // WIN.INI keeps its own spelling, TileWallpaper, beside the registry's TileWallPaper.
    EXPECT_TRUE(readAll(prefix.driveC() + u"/WINDOWS/WIN.INI"_qs).contains("TileWallpaper=1\r\n"));

    // Through the registry, also as a number.
    ASSERT_EQ(writeString(u"control panel\\Desktop"_qs, u"pattern"_qs, u"Boxes"_qs), ERROR_SUCCESS);
    HKEY h = 0;
    ASSERT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Control Panel\\desktop"_qs, &h), ERROR_SUCCESS);
    const DWORD two = 2;
    // A REG_DWORD 2 shows in WIN.INI as the text "2".
    ASSERT_EQ(reg.RegSetValueExA(h, u"WallpaperStyle"_qs, 0, REG_DWORD, &two, 4), ERROR_SUCCESS);
    EXPECT_EQ(winIni(u"Desktop"_qs, u"Pattern"_qs), u"Boxes"_qs);
    EXPECT_EQ(winIni(u"Desktop"_qs, u"WallpaperStyle"_qs), u"2"_qs);

    // A private write to WIN.INI by its path is the same store.
    ASSERT_TRUE(
        profile.WritePrivateProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, u"(なし)"_qs, u"c:\\windows\\win.ini"_qs)
            .ok());
    // A private write that names WIN.INI by its DOS path reaches the registry just like a
    // WriteProfileStringA call.
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"Wallpaper"_qs), u"(なし)"_qs);

    // Other names and other sections stay apart.
    ASSERT_TRUE(profile.WriteProfileStringA(u"Desktop"_qs, u"IconTitleSize"_qs, u"12"_qs).ok());
    ASSERT_TRUE(profile.WriteProfileStringA(u"Other"_qs, u"Wallpaper"_qs, u"x"_qs).ok());
    // IconTitleSize is not mirrored into the registry, and a Wallpaper in another section left the
    // desktop value alone.
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"IconTitleSize"_qs), u"<no value>"_qs);
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"Wallpaper"_qs), u"(なし)"_qs);

    // Deleting goes to both.
    ASSERT_EQ(reg.RegDeleteValueA(h, u"PATTERN"_qs), ERROR_SUCCESS);
    // Deleting PATTERN in the registry removes Pattern from WIN.INI too. The name matches
    // case-blind.
    EXPECT_EQ(winIni(u"Desktop"_qs, u"Pattern"_qs), u"<none>"_qs);
    // nullopt deletes the key from WIN.INI, and from the registry with it.
    ASSERT_TRUE(profile.WriteProfileStringA(u"Desktop"_qs, u"TileWallpaper"_qs, std::nullopt).ok());
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"TileWallPaper"_qs), u"<no value>"_qs);
    // The deletes touched nothing else: the seeded ScreenSaveTimeOut is still there.
    EXPECT_EQ(readString(u"Control Panel\\desktop"_qs, u"ScreenSaveTimeOut"_qs), u"600"_qs);
    reg.RegCloseKey(h);
}

} // namespace

namespace
{

TEST(StoreSharing, TwoProcessesHammeringLoseNothing)
{
    // Two tool processes write to the same prefix at once. Afterwards every value either wrote
    // must be found in both HAMMER.INI and the registry.
    testsupport::TempPrefix prefix;
    (void)prefix.world();
    const QString tool = QStringLiteral(VELLUMAX_BIN_DIR "/vmx_store_tool");
    if (!QFileInfo::exists(tool))
        GTEST_FAIL() << "missing " << tool.toStdString();
    constexpr int kCount = 40;
    QList<QProcess*> procs;
    for (const char* id : { "A", "B" }) {
        auto* p = new QProcess;
        p->setProgram(tool);
        // The checks below expect each tool to write keys P<id>_<n> with value n for n from 0 to
        // kCount-1, to HAMMER.INI and to Software\Hammer.
        p->setArguments({ prefix.prefix(), QString::fromLatin1(id), QString::number(kCount) });
        procs.append(p);
    }
    for (QProcess* p : procs)
        p->start();
    for (QProcess* p : procs) {
        // Each process gets 120 seconds. On failure its standard error is shown with the exit
        // code.
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    HostEnvironment env(prefix.world(), QString(), QDir::currentPath());
    Profile profile(prefix.world(), env);
    Registry reg(prefix.world(), env);
    HKEY h = 0;
    ASSERT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Software\\Hammer"_qs, &h), ERROR_SUCCESS);
    QString buffer(255, u' ');
    for (const char* id : { "A", "B" }) {
        for (int n = 0; n < kCount; ++n) {
            const QString key = QStringLiteral("P%1_%2").arg(QLatin1String(id)).arg(n);
            std::uint32_t got
                = profile.GetPrivateProfileStringA(u"Hammer"_qs, key, u"lost"_qs, buffer, 255, u"HAMMER.INI"_qs);
            // A key that is missing reads as the default "lost" and fails with its name shown.
            EXPECT_EQ(buffer.left(got), QString::number(n)) << key.toStdString();
            DWORD type = 0, size = 0;
            // Only the presence of the registry value is checked. A lost value gives
            // ERROR_FILE_NOT_FOUND.
            EXPECT_EQ(reg.RegQueryValueExA(h, key, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << key.toStdString();
        }
    }
    // Both sides of the desktop store agree once the writers are done.
    std::uint32_t got = profile.GetProfileStringA(u"Desktop"_qs, u"Wallpaper"_qs, QString(), buffer, 255);
    const QString wallpaper = buffer.left(got);
    got = profile.GetProfileStringA(u"Desktop"_qs, u"TileWallpaper"_qs, QString(), buffer, 255);
    const QString tile = buffer.left(got);
    HKEY d = 0;
    ASSERT_EQ(reg.RegOpenKeyA(HKEY_CURRENT_USER, u"Control Panel\\desktop"_qs, &d), ERROR_SUCCESS);
    // The size is passed in characters, and the answer counts the closing zero.
    DWORD type = 0, size = 255;
    QString regText(255, u' ');
    ASSERT_EQ(reg.RegQueryValueExA(d, u"Wallpaper"_qs, nullptr, &type, &regText, &size), ERROR_SUCCESS);
    EXPECT_EQ(regText.left(size - 1), wallpaper);
    DWORD number = 9;
    size = 4;
    // TileWallPaper is read into a 4-byte number and compared with WIN.INI's text. Starting at 9
    // keeps a read that wrote nothing from matching by chance.
    ASSERT_EQ(reg.RegQueryValueExA(d, u"TileWallPaper"_qs, nullptr, &type, &number, &size), ERROR_SUCCESS);
    EXPECT_EQ(QString::number(number), tile);
    // No *.tmp file and no damaged copy may be left in the prefix.
    EXPECT_TRUE(QDir(prefix.prefix()).entryList({ u"*.tmp"_qs, u"user.reg.damaged*"_qs }).isEmpty());
}

} // namespace
