// SPDX-License-Identifier: MIT
#include "platform/dosworld.h"
#include "support/limitedchild.h"
#include "support/tempprefix.h"

#include "support/qtgtest.h"
#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace
{

// A prefix with C: (the prefix's drive_c), D: (a folder of pictures), a
// drive whose target is missing, and Z: (/).
class DosWorldTest : public ::testing::Test
{
protected:
    // Builds what every mapping test reads: two names that differ only in case, a mixed-case path,
    // host names ending in a dot or a blank, and two drive links added to dosdevices after the
    // world was taken, which the drive tests still expect to see.
    void SetUp() override
    {
        world = &prefix.world();
        prefix.writeFile(QStringLiteral("prefix/drive_c/Pictures/Sea.BMP"), "x");
        // Sea.BMP and sea.bmp differ only in case, so matching without case cannot choose between
        // them; the table expects the exact spelling to win where one exists.
        prefix.writeFile(QStringLiteral("prefix/drive_c/Pictures/sea.bmp"), "y");
        prefix.writeFile(QStringLiteral("prefix/drive_c/Mixed/Case/File.txt"), "z");
        // Host names Windows could not have: only these reach them.
        prefix.writeFile(QStringLiteral("prefix/drive_c/Odd/dotted."), "d");
        prefix.writeFile(QStringLiteral("prefix/drive_c/Odd/blank "), "b");
        // both and both-with-a-blank sit side by side: a DOS name with a trailing blank is
        // expected to reach the bare one first.
        prefix.writeFile(QStringLiteral("prefix/drive_c/Odd/both"), "n");
        prefix.writeFile(QStringLiteral("prefix/drive_c/Odd/both "), "b");
        // pics lies outside the prefix and becomes D: through the link below.
        prefix.writeFile(QStringLiteral("pics/Inside/a.bmp"), "a");
        QFile::link(prefix.root() + QStringLiteral("/pics"), prefix.prefix() + QStringLiteral("/dosdevices/d:"));
        // gone is never created here, so E: lists as not ready and any path on it fails to map.
        QFile::link(prefix.root() + QStringLiteral("/gone"), prefix.prefix() + QStringLiteral("/dosdevices/e:"));
    }
    // Turns a path relative to the test root into the absolute host path the world is expected to
    // return.
    QString host(const char* rel) const { return prefix.root() + u'/' + QString::fromUtf8(rel); }

    testsupport::TempPrefix prefix;
    // Points into prefix, which keeps the world for the whole test; the fixture never deletes it.
    platform::DosWorld* world = nullptr;
};

struct ToHostCase {
    const char* name;
    const char* dos;
    const char* host; // relative to the test root; nullptr: the call fails
};

VMX_PRINTS_AS_NAME(ToHostCase)

class DosToHost : public DosWorldTest, public ::testing::WithParamInterface<ToHostCase>
{
};

TEST_P(DosToHost, MapsAsDosWould)
{
    const ToHostCase& c = GetParam();
    platform::Result<QString> r = world->toHost(QString::fromUtf8(c.dos));
    if (c.host == nullptr) {
        EXPECT_FALSE(r.ok()) << r.value().toStdString();
        EXPECT_FALSE(r.error().isEmpty());
        return;
    }
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), host(c.host));
}

INSTANTIATE_TEST_SUITE_P(Table, DosToHost,
    ::testing::Values(ToHostCase { "Root", "C:\\", "prefix/drive_c" },
        ToHostCase { "ExactMatchFirst", "C:\\Pictures\\sea.bmp", "prefix/drive_c/Pictures/sea.bmp" },
        ToHostCase { "ExactMatchFirstOther", "C:\\Pictures\\Sea.BMP", "prefix/drive_c/Pictures/Sea.BMP" },
        ToHostCase { "IgnoringCase", "c:\\MIXED\\case\\FILE.TXT", "prefix/drive_c/Mixed/Case/File.txt" },
        ToHostCase { "MissingRestAsWritten", "C:\\mixed\\New\\X.BMP", "prefix/drive_c/Mixed/New/X.BMP" },
        ToHostCase { "ForwardSlashes", "C:/Mixed/case", "prefix/drive_c/Mixed/Case" },
        ToHostCase { "DotDot", "C:\\Mixed\\Case\\..\\..\\Pictures", "prefix/drive_c/Pictures" },
        ToHostCase { "DotDotNeverAboveRoot", "C:\\..\\..\\..\\WINDOWS", "prefix/drive_c/WINDOWS" },
        ToHostCase { "Dot", "C:\\.\\WINDOWS\\.", "prefix/drive_c/WINDOWS" },
        ToHostCase { "TrailingBlanksIgnored", "C:\\Pictures\\Sea.BMP   ", "prefix/drive_c/Pictures/Sea.BMP" },
        ToHostCase { "TrailingDotsIgnored", "C:\\Pictures.\\sea.bmp. .", "prefix/drive_c/Pictures/sea.bmp" },
        ToHostCase {
            "BlanksAndDotsOnlyIsNothing", "C:\\Pictures\\. .\\...\\sea.bmp", "prefix/drive_c/Pictures/sea.bmp" },
        ToHostCase { "DotDotWithABlankClimbsNot", "C:\\Pictures\\.. \\sea.bmp", "prefix/drive_c/Pictures/sea.bmp" },
        ToHostCase {
            "MissingNameWithoutTrailingBlanks", "C:\\Pictures\\new.bmp . ", "prefix/drive_c/Pictures/new.bmp" },
        ToHostCase { "HostNameEndingInADot", "C:\\Odd\\DOTTED.", "prefix/drive_c/Odd/dotted." },
        ToHostCase { "HostNameEndingInABlank", "C:\\Odd\\blank ", "prefix/drive_c/Odd/blank " },
        ToHostCase { "TheNameWithoutBlanksFirst", "C:\\Odd\\both ", "prefix/drive_c/Odd/both" },
        ToHostCase { "OtherDrive", "D:\\INSIDE\\A.BMP", "pics/Inside/a.bmp" },
        ToHostCase { "RelativeToCurrentDirectory", "WINDOWS", "prefix/drive_c/WINDOWS" },
        ToHostCase { "MissingDrive", "Q:\\X", nullptr }, ToHostCase { "DriveNotReady", "E:\\X", nullptr },
        ToHostCase { "NotADrive", "1:\\X", nullptr }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosWorldTest, APathLongerThanTheHostTakesIsRefusedAtOnce)
{
    // Components of 200 characters: far below the host's limit a deep path
    // maps; at and beyond it the path is refused with a reason, quickly and
    // in little memory however long it is (it once took seconds and grew
    // with the square of its length).
    const QString component = QString(200, u'x') + u'\\';
    const QString within = QStringLiteral("C:\\") + component.repeated(10) + QStringLiteral("a.bmp");
    ASSERT_TRUE(world->toHost(within).ok());
    for (const qsizetype length : { qsizetype(platform::DosWorld::kMaxHostPathBytes), qsizetype(800000) }) {
        // One component more than fits: for 800000 that is 800000 / 201 + 1 = 3981 components,
        // 800181 characters after C:\, always longer than length.
        const QString dos = QStringLiteral("C:\\") + component.repeated(length / component.size() + 1);
        const testsupport::ChildOutcome outcome = testsupport::runInChild(
            [&] {
                const platform::Result<QString> host = world->toHost(dos);
                // The reason must stay under 200 characters, so it cannot repeat the path it
                // refuses.
                return !host && host.error().contains(QStringLiteral("longer than the host allows"))
                        && host.error().size() < 200
                    ? 0
                    : 1;
            },
            { .extraMemory = testsupport::kSanitized ? 0 : 64 * 1024 * 1024, .cpuSeconds = 5 });
        EXPECT_TRUE(outcome.ok()) << length << " characters: " << outcome.describe().toStdString();
    }
}

// Z: is the host root and holds C:, so a path under drive_c must take the longest matching drive,
// C:, keeping the host's spelling.
TEST_F(DosWorldTest, HostToDosTakesTheLongestDrive)
{
    EXPECT_EQ(world->toDos(host("prefix/drive_c/Pictures/Sea.BMP")).value(), QStringLiteral("C:\\Pictures\\Sea.BMP"));
    EXPECT_EQ(world->toDos(host("pics/Inside")).value(), QStringLiteral("D:\\Inside"));
    // Through a link into drive C: the canonical path decides.
    QFile::link(host("prefix/drive_c/Pictures"), host("alias"));
    // alias is a link to drive_c/Pictures; the mapping follows it and names the result on C:,
    // though x.bmp does not exist.
    EXPECT_EQ(world->toDos(host("alias/x.bmp")).value(), QStringLiteral("C:\\Pictures\\x.bmp"));
    // Outside every other drive: Z:.
    EXPECT_EQ(world->toDos(QStringLiteral("/usr/bin")).value(), QStringLiteral("Z:\\usr\\bin"));
    // A colon cannot appear in a DOS name, so this host name has no DOS path.
    EXPECT_FALSE(world->toDos(host("bad:name")).ok());
}

TEST_F(DosWorldTest, DrivesAndCurrentDirectories)
{
    // Builds a string like C+D+E-Z+: each letter, then + if ready or - if not; the expectation
    // fixes the order too.
    QString letters;
    for (const auto& d : world->drives())
        letters += QString(d.letter) + (d.ready ? u'+' : u'-');
    EXPECT_EQ(letters, QStringLiteral("C+D+E-Z+"));

    EXPECT_EQ(world->currentDirectory(u'd'), QStringLiteral("D:\\"));
    // Given in lower case with a detour through .., the directory is kept resolved and in the
    // host's spelling, D:\Inside, and D: becomes the current drive.
    world->setCurrentDirectory(QStringLiteral("d:\\inside\\..\\Inside"));
    EXPECT_EQ(world->currentDirectory(u'D'), QStringLiteral("D:\\Inside"));
    EXPECT_EQ(world->currentDrive(), u'D');
    // A bare name resolves in D:\Inside, while C:Pictures resolves against C:'s own current
    // directory, still its root.
    EXPECT_EQ(world->toHost(QStringLiteral("a.bmp")).value(), host("pics/Inside/a.bmp"));
    EXPECT_EQ(world->toHost(QStringLiteral("C:Pictures")).value(), host("prefix/drive_c/Pictures"));
    // A path rooted without a drive takes the current drive and need not exist.
    EXPECT_EQ(world->absolute(QStringLiteral("\\x")).value(), QStringLiteral("D:\\x"));
}

// What the world keeps between calls (the drive links, a directory's names
// by case) never hides a change: each change below comes after the kept copy
// has settled, and the next call sees it.
TEST_F(DosWorldTest, KeptDrivesAndNamesFollowEveryChange)
{
    auto letters = [&] {
        QString out;
        for (const auto& d : world->drives())
            out += QString(d.letter) + (d.ready ? u'+' : u'-');
        return out;
    };
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(120)); };
    ASSERT_EQ(letters(), QStringLiteral("C+D+E-Z+"));
    // With both Sea.BMP and sea.bmp present an upper-case name reaches Sea.BMP; after Sea.BMP is
    // removed the same lookup must reach sea.bmp.
    EXPECT_EQ(world->toHost(QStringLiteral("C:\\PICTURES\\SEA.BMP")).value(), host("prefix/drive_c/Pictures/Sea.BMP"));
    settle();
    ASSERT_EQ(letters(), QStringLiteral("C+D+E-Z+"));

    // Creating the target makes E: ready and the f: link adds F:, both seen by the very next
    // listing.
    QDir().mkpath(host("gone")); // the missing target comes
    QFile::link(host("pics"), prefix.prefix() + QStringLiteral("/dosdevices/f:"));
    EXPECT_EQ(letters(), QStringLiteral("C+D+E+F+Z+"));
    settle();
    QDir(host("gone")).removeRecursively();
    // Removing gone and the d: link drops D: and makes E: not ready again.
    QFile::remove(prefix.prefix() + QStringLiteral("/dosdevices/d:"));
    EXPECT_EQ(letters(), QStringLiteral("C+E-F+Z+"));
    EXPECT_FALSE(world->toHost(QStringLiteral("E:\\X")).ok());

    settle();
    QFile::remove(host("prefix/drive_c/Pictures/Sea.BMP"));
    prefix.writeFile(QStringLiteral("prefix/drive_c/Pictures/Wave.bmp"), "w");
    EXPECT_EQ(world->toHost(QStringLiteral("C:\\PICTURES\\SEA.BMP")).value(), host("prefix/drive_c/Pictures/sea.bmp"));
    EXPECT_EQ(
        world->toHost(QStringLiteral("C:\\PICTURES\\WAVE.BMP")).value(), host("prefix/drive_c/Pictures/Wave.bmp"));
    settle();
    // A rename that changes only the case must be seen: wave.BMP then reaches WAVE.bmp.
    QFile::rename(host("prefix/drive_c/Pictures/Wave.bmp"), host("prefix/drive_c/Pictures/WAVE.bmp"));
    EXPECT_EQ(
        world->toHost(QStringLiteral("C:\\Pictures\\wave.BMP")).value(), host("prefix/drive_c/Pictures/WAVE.bmp"));
}

// isDosName takes raw host bytes: valid UTF-8, non-Latin letters included, passes, while reserved
// characters, bytes that are not UTF-8 and the empty name fail.
TEST(DosName, RejectsWhatDosCannotName)
{
    EXPECT_TRUE(platform::DosWorld::isDosName("Sea.BMP"));
    EXPECT_TRUE(platform::DosWorld::isDosName(QStringLiteral("表ソ.bmp").toUtf8()));
    for (const char* bad : { "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "\xff\xfe", "" })
        EXPECT_FALSE(platform::DosWorld::isDosName(bad)) << bad;
}

} // namespace
