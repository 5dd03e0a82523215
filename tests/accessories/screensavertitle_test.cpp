// SPDX-License-Identifier: MIT
// The screen saver title: the description of a 16-bit executable, from
// headers built here byte by byte, and from real files of every kind in a
// temporary prefix.
#include "accessories/screensavertitle.h"
#include "platform/dosfiles.h"
#include "platform/textcodec.h"
#include "support/tempprefix.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// A 16-bit executable's first bytes: the stub with its new-header offset,
// the "NE" header and its name table with the description.
struct NeBuilder {
    QByteArray description = "SCRNSAVE : Stars";
    int header = 128;
    int table = 400;
    int stubLength = 64;
    QByteArray signature = "NE";

    QByteArray build() const
    {
        // The array is long enough for both the description at the table and the header's table
        // offset at header+44..47. With the defaults that is 400 + 1 + 16 = 417 bytes.
        QByteArray bytes(std::max(table + 1 + int(description.size()), header + 48), '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        bytes[24] = char(stubLength);
        // The word at 60 holds the header's offset.
        putDword(bytes, 60, header);
        bytes.replace(header, 2, signature);
        putDword(bytes, header + 44, table);
        bytes[table] = char(description.size());
        bytes.replace(table + 1, description.size(), description);
        return bytes;
    }
    // Writes the value as four bytes, low byte first.
    static void putDword(QByteArray& bytes, int at, int value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xff);
    }
};

TEST(ScreenSaverTitle, DescriptionOfTheHeaderOrNothing)
{
    const QByteArray stars = platform::encodeAnsi(QStringLiteral("SCRNSAVE : 星空"));
    struct Case {
        const char* what;
        QByteArray head;
        QByteArray expected;
    };
    auto with = [](auto change) {
        NeBuilder b;
        change(b);
        return b.build();
    };
    const QByteArray plain = NeBuilder().build();
    QByteArray noZ = plain;
    noZ[1] = 'X';
    QByteArray lengthPastEnd = plain;
    // The length byte says 200, but only 16 bytes follow it, so the text would run past the end.
    lengthPastEnd[400] = char(200);
    QByteArray farTable = plain;
    // A table offset near 2^31 that lies far past the end. It must yield nothing rather than be
    // read.
    NeBuilder::putDword(farTable, 128 + 44, 0x7fffff00);
    QByteArray farHeader = plain;
    // Read as a 32-bit value this offset is far past the end, and as an int it is negative. Either
    // way the reader must refuse it.
    NeBuilder::putDword(farHeader, 60, int(0xffffff80u));
    // A header beyond 64 KiB whose offset's low 16 bits point at a decoy.
    QByteArray decoyBelow = with([](NeBuilder& b) {
        b.header = 0x10000 + 128;
        b.table = 0x10000 + 400;
    });
    decoyBelow.replace(128, 2, "NE");
    NeBuilder::putDword(decoyBelow, 128 + 44, 600);
    decoyBelow[600] = char(5);
    decoyBelow.replace(601, 5, "Spoof");
    const Case cases[] = {
        { "plain", plain, "SCRNSAVE : Stars" },
        { "CP932 text, as stored", with([&](NeBuilder& b) { b.description = stars; }), stars },
        { "no colon", with([](NeBuilder& b) { b.description = "Stars"; }), "Stars" },
        { "zero inside, kept", with([](NeBuilder& b) { b.description = QByteArray("AB\0CD", 5); }),
            QByteArray("AB\0CD", 5) },
        { "n 0", with([](NeBuilder& b) { b.description.clear(); }), "" },
        { "M without Z", noZ, "" },
        { "stub length 63", with([](NeBuilder& b) { b.stubLength = 63; }), "" },
        { "a PE header", with([](NeBuilder& b) { b.signature = "PE"; }), "" },
        { "header past the end", plain.left(100), "" },
        { "h + 44 past the end", plain.left(128 + 47), "" },
        { "table past the end", plain.left(400), "" },
        { "text past the end", lengthPastEnd, "" },
        { "header at 16 bits' end", with([](NeBuilder& b) {
             // Offsets near the top of 16 bits, with the largest length a byte can hold. The 255
             // bytes after 65535 are still read.
             b.header = 65000;
             b.table = 65535;
             b.description = QByteArray(255, 'x');
         }),
            QByteArray(255, 'x') },
        { "table beyond 64 KiB", with([](NeBuilder& b) { b.table = 70000; }), "SCRNSAVE : Stars" },
        { "header beyond 64 KiB, a decoy at its low 16 bits", decoyBelow, "SCRNSAVE : Stars" },
        { "a table offset of 32 bits past the end", farTable, "" },
        { "a header offset of 32 bits past the end", farHeader, "" },
        { "empty", QByteArray(), "" },
        { "MZ alone", QByteArray("MZ"), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessories::newExecutableDescription(c.head), c.expected) << c.what;
}

TEST(ScreenSaverTitle, FilesOfEveryKindGiveTheirTitleOrNothingWithoutBlocking)
{
    testsupport::TempPrefix prefix;
    platform::DosFiles files(prefix.world());
    NeBuilder japanese;
    // The length byte also covers "\0junk". This raw reader keeps zeros, as the "zero inside" case
    // shows, but the title has to stop at the first zero and decode the ANSI text.
    japanese.description = platform::encodeAnsi(QStringLiteral("SCRNSAVE : 星空")) + QByteArray("\0junk", 5);
    prefix.writeFile(QStringLiteral("prefix/drive_c/S/STARS.SCR"), japanese.build());
    // A megabyte with the header at its start: only the head is read.
    QByteArray big = NeBuilder().build();
    big.resize(1024 * 1024, 'z');
    prefix.writeFile(QStringLiteral("prefix/drive_c/S/BIG.SCR"), big);
    NeBuilder farTable;
    // The table lies 300000 bytes into the file, and the title is still found there.
    farTable.table = 300000;
    prefix.writeFile(QStringLiteral("prefix/drive_c/S/FAR.SCR"), farTable.build());
    prefix.writeFile(QStringLiteral("prefix/drive_c/S/EMPTY.SCR"), QByteArray());
    prefix.writeFile(QStringLiteral("prefix/drive_c/S/HUGE.SCR"), NeBuilder().build());
    // A file of 4 GiB whose head is the plain header. Its size must not keep the title from being
    // read.
    ASSERT_TRUE(QFile::resize(prefix.driveC() + QStringLiteral("/S/HUGE.SCR"), qint64(4) * 1024 * 1024 * 1024));
    // Opening a FIFO for reading with no writer would wait. An empty title for PIPE.SCR therefore
    // shows that the reader neither blocks nor reads it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(prefix.driveC() + QStringLiteral("/S/PIPE.SCR")).constData(), 0644), 0);

    EXPECT_EQ(accessories::ReadScreenSaverTitle(files, QStringLiteral("C:\\S\\STARS.SCR")),
        QStringLiteral("SCRNSAVE : 星空"));
    EXPECT_EQ(
        accessories::ReadScreenSaverTitle(files, QStringLiteral("C:\\S\\BIG.SCR")), QStringLiteral("SCRNSAVE : Stars"));
    EXPECT_EQ(
        accessories::ReadScreenSaverTitle(files, QStringLiteral("C:\\S\\FAR.SCR")), QStringLiteral("SCRNSAVE : Stars"));
    EXPECT_EQ(accessories::ReadScreenSaverTitle(files, QStringLiteral("C:\\S\\HUGE.SCR")),
        QStringLiteral("SCRNSAVE : Stars"));
    // An empty file, a pipe, a missing file, a directory and a device path all give an empty
    // title.
    for (const char* nothing : { "C:\\S\\EMPTY.SCR", "C:\\S\\PIPE.SCR", "C:\\S\\GONE.SCR", "C:\\S", "Z:\\dev\\zero" })
        EXPECT_EQ(accessories::ReadScreenSaverTitle(files, QString::fromUtf8(nothing)), QString()) << nothing;
}

} // namespace
