// SPDX-License-Identifier: MIT
// The library's own rules for names and command lines, as plain functions.
#include "unlha32/command.h"
#include "unlha32/crc16.h"
#include "unlha32/membername.h"

#include "platform/textcodec.h"
#include "support/qtgtest.h"

#include <gtest/gtest.h>

namespace
{

// One row per case: name labels the instantiated test, stored is the raw header bytes, and
// expected is what memberFileName should return.
struct NameCase {
    const char* name;
    QByteArray stored;
    QString expected;
};
VMX_PRINTS_AS_NAME(NameCase)

class MemberNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(MemberNameTest, IsTheBareDecodedName)
{
    // An empty expected value means the stored name yields no file at all.
    EXPECT_EQ(unlha32::memberFileName(GetParam().stored), GetParam().expected);
}

// The cases show the separators memberFileName cuts at (backslash, slash and the 0xFF folder
// mark), a colon after a drive letter turned into an underscore, one underscore for each control
// or reserved byte, dropped trailing blanks, and an empty name for folders, "..", and names
// starting with the same prefixes programMemberNames drops; thirteen hyphens are not such a prefix
// and pass through.
INSTANTIATE_TEST_SUITE_P(Names, MemberNameTest,
    ::testing::Values(NameCase { "plain", "SEA.BMP", "SEA.BMP" },
        NameCase { "dos_folders", "PICS\\SUB\\SEA.BMP", "SEA.BMP" },
        NameCase { "unix_folders", "pics/sea.bmp", "sea.bmp" },
        NameCase { "level2_folder_mark", "pics\xffsea.bmp", "sea.bmp" },
        NameCase { "parent_folders", "..\\..\\x", "x" }, NameCase { "absolute", "/etc/x", "x" },
        NameCase { "drive", "C:\\x", "x" }, NameCase { "drive_relative", "C:x", "C_x" },
        NameCase { "sjis_hyo_trail_5c", platform::encodeCp932(QStringLiteral("表.bmp")), QStringLiteral("表.bmp") },
        NameCase {
            "sjis_so_in_folder", platform::encodeCp932(QStringLiteral("壁紙\\ソ.bmp")), QStringLiteral("ソ.bmp") },
        NameCase { "sjis_name_ending_in_5c", platform::encodeCp932(QStringLiteral("ソ")), QStringLiteral("ソ") },
        // A lead byte that makes no character with the separator after it
        // hides no separator.
        NameCase { "sjis_stray_lead_before_backslash", "\x85\\evil.txt", "evil.txt" },
        NameCase { "sjis_lead_before_slash", "\x81/evil.txt", "evil.txt" },
        NameCase { "sjis_stray_lead_after_folder", "\x95\xC7\x8E\x86\xEF\\evil.txt", "evil.txt" },
        NameCase { "sjis_lead_at_the_end", "\x95\xC7\x81", QStringLiteral("壁\uFFFD") },
        NameCase { "utf8", "壁紙/海.bmp", QStringLiteral("海.bmp") },
        NameCase { "control_and_reserved", "a\x1b]2;b\x07?*.bmp", "a_]2;b___.bmp" },
        NameCase { "line_breaks", "a\r\nb.bmp", "a__b.bmp" }, NameCase { "trailing_blanks", "a.bmp  ", "a.bmp" },
        NameCase { "folder_only", "pics\\", "" }, NameCase { "dot_dot", "a\\..", "" },
        NameCase { "listing_line", "Listing of x", "" }, NameCase { "listing_any_case", "LISTING.BMP", "" },
        NameCase { "header_line", "  Name", "" }, NameCase { "hyphen_line", "--------------.bmp", "" },
        NameCase { "thirteen_hyphens", "-------------.bmp", "-------------.bmp" }),
    ::testing::PrintToStringParamName());

TEST(Crc16Test, MatchesTheBitwiseDefinitionForAnyLengthAndSplit)
{
    // 0xBB3D is the published check value of the reflected 0xA001 CRC-16 started at zero, the same
    // one computed bit by bit below.
    EXPECT_EQ(unlha32::crc16(0, "123456789", 9), 0xBB3D);
    QByteArray data;
    // A fixed, repeatable pattern of 300 bytes, so every run checks the same data.
    for (int i = 0; i < 300; ++i)
        data += static_cast<char>((i * 131 + 7) & 0xFF);
    // Lengths run 0, 13, 26, up to 299, so the empty input is checked too.
    for (qsizetype length = 0; length <= data.size(); length += 13) {
        uint16_t bitwise = 0;
        for (qsizetype i = 0; i < length; ++i) {
            bitwise ^= static_cast<unsigned char>(data[i]);
            for (int bit = 0; bit < 8; ++bit)
                bitwise = (bitwise & 1) ? (bitwise >> 1) ^ 0xA001 : bitwise >> 1;
        }
        // Splitting at a third shows crc16 can be chained: for length 13, four bytes are hashed
        // first and that result seeds the call over the other nine.
        const qsizetype half = length / 3;
        const uint16_t split
            = unlha32::crc16(unlha32::crc16(0, data.constData(), half), data.constData() + half, length - half);
        EXPECT_EQ(unlha32::crc16(0, data.constData(), length), bitwise) << length;
        EXPECT_EQ(split, bitwise) << length;
    }
}

TEST(CommandTest, ReadsSwitchesArchiveAndTarget)
{
    // Two blanks after the switches, a quoted archive path holding a blank, a target holding
    // blanks, and a trailing CR LF that the parser must strip from the target.
    const auto cmd = unlha32::parseCommand(QStringLiteral("e -n -a1  \"C:\\My Arc\\W.LZH\"  C:\\T MP\\ a b.bmp \r\n"));
    ASSERT_TRUE(cmd.ok()) << cmd.error().toStdString();
    EXPECT_EQ(cmd->kind, unlha32::Command::Kind::Extract);
    EXPECT_TRUE(cmd->noProgressWindow);
    EXPECT_EQ(cmd->switches, QStringList({ "-n", "-a1" }));
    EXPECT_EQ(cmd->archive, QStringLiteral("C:\\My Arc\\W.LZH"));
    EXPECT_EQ(cmd->target, QStringLiteral("C:\\T MP\\ a b.bmp"));

    const auto list = unlha32::parseCommand(QStringLiteral("v  \"C:\\W.LZH\""));
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->kind, unlha32::Command::Kind::List);
    EXPECT_FALSE(list->noProgressWindow);

    // Refused in turn: empty text, an unknown command letter, a listing with no archive or with
    // only a switch, an extraction with no target, an unclosed quote, and text joined straight
    // onto the closing quote.
    for (const char* bad : { "", "l \"a\"", "v", "v -n", "e \"a\"", "e \"a", "e \"a\"x b" })
        EXPECT_FALSE(unlha32::parseCommand(QString::fromUtf8(bad)).ok()) << bad;
}

TEST(CommandTest, SplitsTheTargetAtTheLastBackslashBlank)
{
    // The split happens after the last backslash followed by a blank: the directory keeps that
    // backslash, the blank is dropped, and the rest is the member name.
    const auto split = unlha32::splitTarget(QStringLiteral("C:\\A\\ B\\ x y.bmp"));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->directory, QStringLiteral("C:\\A\\ B\\"));
    EXPECT_EQ(split->member, QStringLiteral("x y.bmp"));
    // With no backslash followed by a blank, or with nothing after it, there is no split.
    EXPECT_FALSE(unlha32::splitTarget(QStringLiteral("C:\\T\\b.bmp")));
    EXPECT_FALSE(unlha32::splitTarget(QStringLiteral("C:\\T\\ ")));
}

} // namespace
