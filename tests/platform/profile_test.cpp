// SPDX-License-Identifier: MIT
#include "platform/profile.h"
#include "platform/textcodec.h"
#include "support/limitedchild.h"
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace
{

using std::nullopt;
using Opt = std::optional<QString>;

// Returns "<missing>" for a file that cannot be read, so a missing file never equals an expected
// content, not even an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives each test a fresh temporary prefix and a Profile that resolves names through a
// HostEnvironment. Both are built from that prefix's world and the current directory.
class ProfileTest : public ::testing::Test
{
protected:
    ProfileTest()
        : env(prefix.world(), QString(), QDir::currentPath())
        , profile(prefix.world(), env)
    {
    }
    // A bare TEST.INI, with no folder, resolves to the WINDOWS folder in drive_c. That is the path
    // checked here.
    QString iniPath() const { return prefix.driveC() + QStringLiteral("/WINDOWS/TEST.INI"); }
    void writeIni(const QByteArray& bytes) const
    {
        // writeFile takes a path relative to the temporary root, so the path starts with
        // "prefix/".
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEST.INI"), bytes);
    }

    // Declared first because members are built in declaration order, and env and profile both use
    // prefix.world() in the constructor.
    testsupport::TempPrefix prefix;
    platform::HostEnvironment env;
    platform::Profile profile;
};

// ---- Reading ----------------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray file;
    // nullopt asks for the list of section names.
    Opt section;
    // nullopt asks for the list of key names in the section.
    Opt key;
    // The default text. nullopt acts as an empty default, as in MissingSectionNullDefault.
    Opt fallback;
    // The buffer size passed to the call, in characters.
    std::uint32_t size;
    QString expected; // what the call copies, zeros included, without the final zero
};
// Makes gtest print a case by its name instead of its bytes.
VMX_PRINTS_AS_NAME(ReadCase)

class ProfileRead : public ProfileTest, public ::testing::WithParamInterface<ReadCase>
{
};

// Each case writes its file and reads through a buffer of 300 spaces. It checks the copy, the
// count, the closing zero, and that nothing past the allowed area was written.
TEST_P(ProfileRead, AsWindowsReadsIt)
{
    const ReadCase& c = GetParam();
    writeIni(c.file);
    // Filled with spaces, so any character written beyond the allowed area shows up in the last
    // check.
    QString buffer(300, u' ');
    const std::uint32_t n
        = profile.GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer, c.size, QStringLiteral("TEST.INI"));
    EXPECT_EQ(buffer.left(n), c.expected);
    // The count excludes the final zero. For lists it includes the zero after each name, so "a",
    // zero, "b", zero counts 4.
    EXPECT_EQ(n, std::uint32_t(c.expected.size()));
    // With a size of 0 nothing may be copied, so there is no zero to check.
    if (c.size > 0) {
        EXPECT_EQ(buffer[n], QChar(u'\0')) << "the copy ends in a zero";
    }
    // Up to the larger of n+2 and size the call may write: the final zero, plus room for a list's
    // second zero. For example, n=3 and size=4 give 5, so positions 5 to 299 must still be spaces.
    const std::uint32_t untouched = std::max(n + 2, c.size);
    EXPECT_EQ(buffer.mid(untouched), QString(300 - untouched, u' ')) << "the rest of the buffer is left alone";
}

// One MiB of 'x', long enough to pass any fixed line buffer.
const QString k1MB(1024 * 1024, u'x');
// A single NUL character, which separates the names in the list cases.
const QString z = QString(QChar(u'\0'));

// Worked sizes: size 4 copies "abc" plus a zero, and "(なし" is three characters, so the size counts
// characters, not bytes. A list cut at size 5 keeps "alp". A megabyte value at size 255 keeps 254
// 'x'. Sections and keys match case-blind, and the first match wins. A later duplicate section is
// not searched. An empty value returns empty, not the default. A missing key returns the default
// with trailing blanks removed.
INSTANTIATE_TEST_SUITE_P(Table, ProfileRead,
    ::testing::Values(ReadCase { "NamesIgnoreCaseAndBlanks", "[ desktop ]\r\n  WallPaper  =  C:\\A.BMP  \r\n",
                          u"Desktop"_qs, u"wallpaper"_qs, nullopt, 255, u"C:\\A.BMP"_qs },
        ReadCase { "QuotesStripped", "[s]\r\nk=\" a b \"\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u" a b "_qs },
        ReadCase { "LoneQuoteKept", "[s]\r\nk=\"a\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"\"a"_qs },
        ReadCase { "InnerQuotesKept", "[s]\r\nk=a \"b\"\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"a \"b\""_qs },
        ReadCase { "FirstKeyWins", "[s]\r\nk=1\r\nK=2\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"1"_qs },
        ReadCase { "FirstSectionWins", "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"1"_qs },
        ReadCase {
            "LaterDuplicateSectionUnseen", "[s]\r\nk=1\r\n[S]\r\nj=3\r\n", u"s"_qs, u"j"_qs, u"d"_qs, 255, u"d"_qs },
        ReadCase { "MissingKeyDefaultTrimmed", "[s]\r\nk=1\r\n", u"s"_qs, u"x"_qs, u"dflt  "_qs, 255, u"dflt"_qs },
        ReadCase { "MissingSectionNullDefault", "[s]\r\nk=1\r\n", u"t"_qs, u"k"_qs, nullopt, 255, QString() },
        ReadCase { "EmptyFile", QByteArray(), u"s"_qs, u"k"_qs, u"d"_qs, 255, u"d"_qs },
        ReadCase { "EmptyValue", "[s]\r\nk=\r\n", u"s"_qs, u"k"_qs, u"d"_qs, 255, QString() },
        ReadCase { "BufferCutsAtSizeLessOne", "[s]\r\nk=abcdef\r\n", u"s"_qs, u"k"_qs, nullopt, 4, u"abc"_qs },
        ReadCase { "BufferOfOne", "[s]\r\nk=abcdef\r\n", u"s"_qs, u"k"_qs, nullopt, 1, QString() },
        ReadCase { "SizeCountsCharacters", "[s]\r\nk=(なし)\r\n", u"s"_qs, u"k"_qs, nullopt, 4, u"(なし"_qs },
        ReadCase { "KeyNames", "[s]\r\na=1\r\n;c=2\r\nno equals\r\nb=2\r\nA=3\r\n[t]\r\nc=1\r\n", u"s"_qs, nullopt,
            nullopt, 255, u"a"_qs + z + u"b"_qs + z },
        ReadCase { "KeyNamesCut", "[s]\r\nalpha=1\r\nbeta=2\r\n", u"s"_qs, nullopt, nullopt, 5, u"alp"_qs },
        ReadCase { "KeyNamesOfMissingSectionGiveDefault", "[s]\r\na=1\r\n", u"t"_qs, nullopt, u"d"_qs, 255, u"d"_qs },
        ReadCase { "SectionNames", "k=0\r\n[s]\r\na=1\r\n[t]\r\n[S]\r\n", nullopt, nullopt, nullopt, 255,
            u"s"_qs + z + u"t"_qs + z },
        ReadCase { "CommentIsNoKey", "[s]\r\n;k=1\r\n", u"s"_qs, u";k"_qs, u"d"_qs, 255, u"d"_qs },
        ReadCase { "KeyBeforeFirstSectionUnseen", "k=1\r\n[s]\r\n", u"s"_qs, u"k"_qs, u"d"_qs, 255, u"d"_qs },
        ReadCase { "LfOnly", "[s]\nk=v\nj=w\n", u"s"_qs, u"j"_qs, nullopt, 255, u"w"_qs },
        ReadCase { "CrOnly", "[s]\rk=v\rj=w", u"s"_qs, u"j"_qs, nullopt, 255, u"w"_qs },
        ReadCase { "ByteOrderMark", "\xEF\xBB\xBF[s]\r\nk=v\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"v"_qs },
        ReadCase { "CodePage932", "[s]\r\nk=\x95\xC7\x8E\x86\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"壁紙"_qs },
        ReadCase { "Cp932LineBesideUtf8Line", "[s]\r\nk=\x95\xC7\x8E\x86\r\nj=\xE5\xA3\x81\r\n", u"s"_qs, u"j"_qs,
            nullopt, 255, u"壁"_qs },
        ReadCase { "BinaryGarbage", QByteArray("[s]\r\n\x00\x01\xFF\xFE\x80garbage\r\nk=v\r\n", 24), u"s"_qs, u"k"_qs,
            nullopt, 255, u"v"_qs },
        ReadCase {
            "MegabyteLineBefore", "[s]\r\n" + k1MB.toUtf8() + "\r\nk=v\r\n", u"s"_qs, u"k"_qs, nullopt, 255, u"v"_qs },
        ReadCase { "MegabyteValueCut", "[s]\r\nk=" + k1MB.toUtf8() + "\r\n", u"s"_qs, u"k"_qs, nullopt, 255,
            QString(254, u'x') }),
    [](const auto& info) { return std::string(info.param.name); });

// Reads files seeded by the layout. The section, key and file names are given in other letter
// cases than in the files, since matching ignores case.
TEST_F(ProfileTest, WinIniLivesInTheWindowsDirectory)
{
    QString buffer(255, u' ');
    // GetProfileStringA always reads WIN.INI, which sits in the WINDOWS folder.
    std::uint32_t n = profile.GetProfileStringA(u"Desktop"_qs, u"IconTitleFaceName"_qs, u""_qs, buffer, 255);
    EXPECT_EQ(buffer.left(n), u"ＭＳ Ｐゴシック"_qs);
    n = profile.GetPrivateProfileStringA(u"boot"_qs, u"scrnsave.exe"_qs, u" "_qs, buffer, 255, u"system.ini"_qs);
    EXPECT_EQ(buffer.left(n), u"(なし)"_qs);
    // A name with a directory is a DOS path.
    prefix.writeFile(QStringLiteral("prefix/drive_c/APP/MINE.INI"), "[a]\r\nb=c\r\n");
    // A name that includes a drive and folders is taken as a DOS path and mapped under drive_c,
    // case-blind.
    n = profile.GetPrivateProfileStringA(u"a"_qs, u"b"_qs, u""_qs, buffer, 255, u"c:\\app\\mine.ini"_qs);
    EXPECT_EQ(buffer.left(n), u"c"_qs);
}

// ---- Writing ----------------------------------------------------------------

struct WriteCase {
    const char* name;
    QByteArray before; // empty: no file
    Opt section;
    // nullopt deletes the whole section, in every spelling of its name.
    Opt key;
    // nullopt deletes the key. An empty text writes "key=".
    Opt value;
    QByteArray after;
};
VMX_PRINTS_AS_NAME(WriteCase)

class ProfileWrite : public ProfileTest, public ::testing::WithParamInterface<WriteCase>
{
};

// The whole file is compared after the write, so a change to any line other than the one written
// fails.
TEST_P(ProfileWrite, KeepsEveryOtherLine)
{
    const WriteCase& c = GetParam();
    // isNull rather than isEmpty: NewFile uses a null array to mean no file. An empty but non-null
    // array would still write an empty file.
    if (!c.before.isNull())
        writeIni(c.before);
    platform::Status s = profile.WritePrivateProfileStringA(c.section, c.key, c.value, QStringLiteral("TEST.INI"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(readAll(iniPath()), c.after);
}

// New keys go after the section's last key and before its trailing comments and blank lines. A new
// section gets a blank line before it. A replaced key keeps its spelling and loses the blanks
// around '='. Deleting removes every case-blind duplicate. A write that changes nothing leaves the
// file's bytes alone, LF endings included. Any actual rewrite uses CRLF throughout, drops the
// mark, and keeps undecodable lines byte for byte.
INSTANTIATE_TEST_SUITE_P(Table, ProfileWrite,
    ::testing::Values(WriteCase { "ReplaceKeepsSpellingAndComments", "; top\r\n[s]\r\nKey = 1\r\n; note\r\nz=2\r\n",
                          u"S"_qs, u"key"_qs, u"9"_qs, "; top\r\n[s]\r\nKey=9\r\n; note\r\nz=2\r\n" },
        WriteCase { "NewKeyAfterLastKey", "[s]\r\na=1\r\n; trailing comment\r\n\r\n[t]\r\n", u"s"_qs, u"b"_qs, u"2"_qs,
            "[s]\r\na=1\r\nb=2\r\n; trailing comment\r\n\r\n[t]\r\n" },
        WriteCase {
            "NewSectionAtEnd", "[s]\r\na=1\r\n", u"t"_qs, u"b"_qs, u"2"_qs, "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n" },
        WriteCase { "NewFile", QByteArray(), u"s"_qs, u"k"_qs, u"v"_qs, "[s]\r\nk=v\r\n" },
        WriteCase { "EmptyValueWritesKeyEquals", "[s]\r\na=1\r\n", u"s"_qs, u"a"_qs, u""_qs, "[s]\r\na=\r\n" },
        WriteCase { "NullValueDeletesKey", "[s]\r\na=1\r\nb=2\r\nA=3\r\n[t]\r\na=4\r\n", u"s"_qs, u"a"_qs, nullopt,
            "[s]\r\nb=2\r\n[t]\r\na=4\r\n" },
        WriteCase { "NullKeyDeletesSection", "; c\r\n[s]\r\na=1\r\n[t]\r\nb=2\r\n[S]\r\nc=3\r\n", u"s"_qs, nullopt,
            nullopt, "; c\r\n[t]\r\nb=2\r\n" },
        WriteCase { "DeletingMissingKeyKeepsFile", "[s]\na=1\n", u"s"_qs, u"x"_qs, nullopt, "[s]\na=1\n" },
        WriteCase { "SameValueKeepsFile", "[s]\na=1\n", u"s"_qs, u"a"_qs, u"1"_qs, "[s]\na=1\n" },
        WriteCase { "LfOnlyBecomesCrLf", "[s]\na=1\n", u"s"_qs, u"a"_qs, u"2"_qs, "[s]\r\na=2\r\n" },
        WriteCase { "CrOnlyBecomesCrLf", "[s]\ra=1\rb=2", u"s"_qs, u"a"_qs, u"2"_qs, "[s]\r\na=2\r\nb=2\r\n" },
        WriteCase { "Cp932LinesKeptChangedLineUtf8", "[s]\r\nj=\x95\xC7\r\nk=1\r\n", u"s"_qs, u"k"_qs, u"壁"_qs,
            "[s]\r\nj=\x95\xC7\r\nk=\xE5\xA3\x81\r\n" },
        WriteCase { "GarbageLinesKept", QByteArray("[s]\r\n\x00\xFF\x01junk\r\nk=1\r\n", 19), u"s"_qs, u"k"_qs, u"2"_qs,
            QByteArray("[s]\r\n\x00\xFF\x01junk\r\nk=2\r\n", 19) },
        WriteCase {
            "ByteOrderMarkDropped", "\xEF\xBB\xBF[s]\r\nk=1\r\n", u"s"_qs, u"k"_qs, u"2"_qs, "[s]\r\nk=2\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// A megabyte line beside the written key must come back whole. Only "k=1" may change.
TEST_F(ProfileTest, MegabyteLineSurvivesAWrite)
{
    const QByteArray big = "[s]\r\nlong=" + QByteArray(1024 * 1024, 'y') + "\r\nk=1\r\n";
    writeIni(big);
    ASSERT_TRUE(profile.WritePrivateProfileStringA(u"s"_qs, u"k"_qs, u"2"_qs, u"TEST.INI"_qs).ok());
    QByteArray expected = big;
    expected.replace("k=1", "k=2");
    EXPECT_EQ(readAll(iniPath()), expected);
}

// Each entry would add, split or hide a line: a line break in a value or key, '=' in a key, a key
// that looks like a header or a comment, ']' or nothing in the section. Every one must fail, name
// the file, and leave it untouched.
TEST_F(ProfileTest, RefusesWhatWouldChangeOtherLines)
{
    writeIni("[s]\r\nk=1\r\n");
    const struct {
        Opt section, key, value;
    } bad[] = {
        { u"s"_qs, u"k"_qs, u"1\r\n[evil]"_qs },
        { u"s"_qs, u"k\nx"_qs, u"1"_qs },
        { u"s"_qs, u"a=b"_qs, u"1"_qs },
        { u"s"_qs, u"[t]"_qs, u"1"_qs },
        { u"s"_qs, u";c"_qs, u"1"_qs },
        { u"s]x"_qs, u"k"_qs, u"1"_qs },
        { u""_qs, u"k"_qs, u"1"_qs },
        { nullopt, u"k"_qs, u"1"_qs },
    };
    // b.key is printed with "-" in place of a missing key, so a failing entry can be found in the
    // output.
    for (const auto& b : bad) {
        platform::Status s = profile.WritePrivateProfileStringA(b.section, b.key, b.value, u"TEST.INI"_qs);
        EXPECT_FALSE(s.ok()) << b.key.value_or(u"-"_qs).toStdString();
        EXPECT_TRUE(s.error().contains(u"TEST.INI"_qs)) << s.error().toStdString();
    }
    // After every refusal the file is still exactly the one written at the start.
    EXPECT_EQ(readAll(iniPath()), QByteArray("[s]\r\nk=1\r\n"));
}

TEST_F(ProfileTest, UnreadableFileIsNeverOverwritten)
{
    // A folder stands at the file's path, so the file can be neither read nor written.
    QDir().mkpath(iniPath()); // a folder where the file should be
    platform::Status s = profile.WritePrivateProfileStringA(u"s"_qs, u"k"_qs, u"v"_qs, u"TEST.INI"_qs);
    EXPECT_FALSE(s.ok());
    // The failed write must not have replaced the folder with a file.
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
    QString buffer(10, u' ');
    // Reading falls back to the default "d", which has length 1.
    EXPECT_EQ(profile.GetPrivateProfileStringA(u"s"_qs, u"k"_qs, u"d"_qs, buffer, 10, u"TEST.INI"_qs), 1u);
}

// ---- Files that begin like a byte-order mark ----------------------------

struct MarkCase {
    const char* name;
    QByteArray file;
    // The value of k read before any write. All cases here read "1".
    QString before; // k as read at first ("d": the default)
};
VMX_PRINTS_AS_NAME(MarkCase)

class ProfileMark : public ProfileTest, public ::testing::WithParamInterface<MarkCase>
{
};

// A file that starts with a UTF-8 mark and then more mark-like bytes must still read. After each
// write it must read back the new value, and its first line after one mark must keep its bytes.
TEST_P(ProfileMark, WritesReadBackAndTheFileKeepsItsEncoding)
{
    const MarkCase& c = GetParam();
    writeIni(c.file);
    auto read = [&] {
        QString buffer(64, u' ');
        const std::uint32_t n = profile.GetPrivateProfileStringA(u"s"_qs, u"k"_qs, u"d"_qs, buffer, 64, u"TEST.INI"_qs);
        return buffer.left(n);
    };
    EXPECT_EQ(read(), c.before);
    // After the mark, the first line keeps its bytes.
    const auto afterMark = [](const QByteArray& bytes) { return bytes.mid(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0); };
    // The first line runs up to the first '\r'. Every case file has one, so indexOf never returns
    // -1 here.
    const QByteArray firstLine = afterMark(c.file.left(c.file.indexOf('\r')));
    // Three writes in a row, one of them non-ASCII, so each write works on the file the previous
    // write produced.
    for (const QString& value : { u"2"_qs, u"壁紙"_qs, u"3"_qs }) {
        const platform::Status s = profile.WritePrivateProfileStringA(u"s"_qs, u"k"_qs, value, u"TEST.INI"_qs);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        EXPECT_EQ(read(), value);
        // On failure the file is printed as hex, because its first bytes may not print as text.
        EXPECT_TRUE(afterMark(readAll(iniPath())).startsWith(firstLine)) << readAll(iniPath()).toHex(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileMark,
    ::testing::Values(
        MarkCase { "Utf8MarkThenUtf16LittleEndianMark", "\xEF\xBB\xBF\xFF\xFEjunk\r\n[s]\r\nk=1\r\n", u"1"_qs },
        MarkCase { "Utf8MarkThenUtf16BigEndianMark", "\xEF\xBB\xBF\xFE\xFF\r\n[s]\r\nk=1\r\n", u"1"_qs },
        MarkCase { "TwoUtf8Marks", "\xEF\xBB\xBF\xEF\xBB\xBF[s]\r\nk=1\r\n", u"1"_qs },
        MarkCase { "Cp932LineAfterTheMark", "\xEF\xBB\xBF\x95\xC7\r\n[s]\r\nk=1\r\n", u"1"_qs }),
    [](const auto& info) { return std::string(info.param.name); });

// The value cannot be written so that it reads back the same. The write must fail, give the full
// file path, and leave the file as it was.
TEST_F(ProfileTest, AWriteThatWouldNotReadBackFails)
{
    writeIni("[s]\r\nk=1\r\n");
    // A lone surrogate has no UTF-8 form: the file could not say it.
    const platform::Status s
        = profile.WritePrivateProfileStringA(u"s"_qs, u"k"_qs, QString(QChar(0xD800)), u"TEST.INI"_qs);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(iniPath())) << s.error().toStdString();
    EXPECT_EQ(readAll(iniPath()), QByteArray("[s]\r\nk=1\r\n"));
}

// ---- Cost ------------------------------------------------------------------

TEST_F(ProfileTest, AFileOfBlankLinesIsReadInMemoryOfItsSize)
{
    // A memory limit cannot work under the sanitizers, so the test is skipped there.
    if (testsupport::kSanitized)
        GTEST_SKIP() << "the sanitizers' address space reservation leaves no room for a memory limit";
    // 20 MiB of CRLF pairs, that is 10 Mi blank lines before the section.
    constexpr qsizetype kSize = 20 * 1024 * 1024;
    writeIni(QByteArray("\r\n").repeated(kSize / 2) + "[s]\r\nk=v\r\n");
    // The read runs in a child with an extra memory allowance of three times the file size (60
    // MiB) and 30 CPU seconds. The child's exit status is 0 only when "v" is read.
    const testsupport::ChildOutcome outcome = testsupport::runInChild(
        [&] {
            QString buffer(16, u' ');
            const std::uint32_t n
                = profile.GetPrivateProfileStringA(u"s"_qs, u"k"_qs, u"d"_qs, buffer, 16, u"TEST.INI"_qs);
            return buffer.left(n) == u"v"_qs ? 0 : 1;
        },
        { .extraMemory = 3 * kSize, .cpuSeconds = 30 });
    EXPECT_TRUE(outcome.ok()) << "the read " << outcome.describe().toStdString();
}

} // namespace
