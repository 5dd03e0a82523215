// SPDX-License-Identifier: MIT
#include "platform/prefix.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file fails
// the comparisons below instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lays out an empty prefix and checks the drive links, the WINDOWS folders and one line from each
// seeded file. The INI lines are matched with their CRLF endings, so a file written with bare LF
// would fail here.
TEST(Prefix, FreshLayout)
{
    testsupport::TempPrefix tmp;
    ASSERT_TRUE(platform::ensurePrefixLayout(tmp.prefix()).ok());
    const QString p = tmp.prefix();
    // c: must lead to the prefix's own drive_c, and z: to the file system root.
    EXPECT_EQ(QFileInfo(p + QStringLiteral("/dosdevices/c:")).symLinkTarget(), p + QStringLiteral("/drive_c"));
    EXPECT_EQ(QFile::symLinkTarget(p + QStringLiteral("/dosdevices/z:")), QStringLiteral("/"));
    for (const char* dir : { "SYSTEM", "SYSTEM32", "TEMP" })
        EXPECT_TRUE(QFileInfo(p + QStringLiteral("/drive_c/WINDOWS/") + QLatin1String(dir)).isDir()) << dir;
    const QString win = QString::fromUtf8(readAll(p + QStringLiteral("/drive_c/WINDOWS/WIN.INI")));
    EXPECT_TRUE(win.contains(QStringLiteral("Wallpaper=(なし)\r\n")));
    EXPECT_TRUE(win.contains(QStringLiteral("IconTitleFaceName=ＭＳ Ｐゴシック\r\n")));
    EXPECT_TRUE(win.contains(QStringLiteral("Background=0 128 128\r\n")));
    // SYSTEM.INI is matched as raw bytes rather than as decoded text, so the bytes the file holds
    // are checked as well as what they say.
    EXPECT_TRUE(
        readAll(p + QStringLiteral("/drive_c/WINDOWS/SYSTEM.INI")).contains("SCRNSAVE.EXE=(\xE3\x81\xAA\xE3\x81\x97)"));
    EXPECT_TRUE(
        readAll(p + QStringLiteral("/drive_c/WINDOWS/CONTROL.INI")).contains("Boxes=127 65 65 65 65 65 127 0\r\n"));
    const QByteArray reg = readAll(p + QStringLiteral("/user.reg"));
    // user.reg must begin with the REGEDIT4 header and a CRLF before anything else.
    EXPECT_TRUE(reg.startsWith("REGEDIT4\r\n"));
    EXPECT_TRUE(reg.contains("\"ScreenSaveTimeOut\"=\"600\""));
    EXPECT_TRUE(reg.contains("[HKEY_CURRENT_USER\\Software\\Microsoft\\Plus!]"));
}

// Seeds a WIN.INI of the user's own and a c: link to a place of its own choosing. The layout must
// leave both as they are and still add the files that are missing.
TEST(Prefix, KeepsWhatExistsAndRepairsWhatIsMissing)
{
    testsupport::TempPrefix tmp;
    const QString p = tmp.prefix();
    tmp.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/WIN.INI"), "[mine]\r\n");
    QDir().mkpath(p + QStringLiteral("/dosdevices"));
    // The link points at the temporary root, which is not drive_c, so the check below can only
    // pass if the existing link was kept rather than made again.
    QFile::link(tmp.root(), p + QStringLiteral("/dosdevices/c:"));
    ASSERT_TRUE(platform::ensurePrefixLayout(p).ok());
    EXPECT_EQ(readAll(p + QStringLiteral("/drive_c/WINDOWS/WIN.INI")), QByteArray("[mine]\r\n"));
    EXPECT_EQ(QFile::symLinkTarget(p + QStringLiteral("/dosdevices/c:")), tmp.root());
    EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral("/user.reg")));
    EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral("/drive_c/WINDOWS/CONTROL.INI")));
}

// A plain file where the drive_c folder belongs makes the layout fail. The error must name that
// path, so the user can see what is in the way.
TEST(Prefix, ErrorsNameThePath)
{
    testsupport::TempPrefix tmp;
    tmp.writeFile(QStringLiteral("prefix/drive_c"), "a file where a folder belongs");
    platform::Status s = platform::ensurePrefixLayout(tmp.prefix());
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("drive_c"))) << s.error().toStdString();
    // A relative prefix path is refused outright, without looking at the disk.
    EXPECT_FALSE(platform::ensurePrefixLayout(QStringLiteral("relative/prefix")).ok());
}

// The first check shows that TempPrefix points VELLUMAX_PREFIX at its prefix. Once that variable
// is unset, the root falls back to .local/share/vellumax under the home folder inside tmp.root().
TEST(Prefix, DefaultRootFollowsTheEnvironment)
{
    testsupport::TempPrefix tmp;
    EXPECT_EQ(platform::defaultPrefixRoot().value(), tmp.prefix());
    unsetenv("VELLUMAX_PREFIX");
    EXPECT_EQ(platform::defaultPrefixRoot().value(), tmp.root() + QStringLiteral("/home/.local/share/vellumax"));
}

// A prefix whose bytes are no UTF-8 is refused by name: taken as text it
// once became a second folder beside it, with U+FFFD in its name, while the
// real one stayed empty. A line break is only a character.
TEST(Prefix, APathThatIsNotUtf8IsRefusedByName)
{
    // The root is taken as file system bytes, so the invalid bytes below can be appended without
    // first passing through QString.
    testsupport::TempPrefix tmp;
    const QByteArray root = QFile::encodeName(tmp.root());
    const struct {
        QByteArray variable;
        QByteArray value;
        const char* shown; // nullptr: taken
    } cases[] = {
        { "VELLUMAX_PREFIX", root + "/pre\xff", "/pre\\xff: the prefix's path is not valid UTF-8" },
        { "XDG_DATA_HOME", root + "/data\xfe\xff", "/data\\xfe\\xff/vellumax: the prefix's path is not valid UTF-8" },
        { "VELLUMAX_PREFIX", root + "/line\nbreak", nullptr },
    };
    for (const auto& c : cases) {
        // Cleared on each round, so a value left by an earlier case cannot take the place of the
        // variable set for this case. The second case's message ends in /vellumax, which shows
        // that XDG_DATA_HOME is used once VELLUMAX_PREFIX is gone.
        unsetenv("VELLUMAX_PREFIX");
        qputenv(c.variable.constData(), c.value);
        const platform::Result<QString> prefix = platform::defaultPrefixRoot();
        // The accepted case: its path must round-trip to exactly the bytes that were set, and the
        // prefix must lay out there.
        if (!c.shown) {
            ASSERT_TRUE(prefix) << prefix.error().toStdString();
            EXPECT_EQ(QFile::encodeName(*prefix), c.value);
            EXPECT_TRUE(platform::ensurePrefixLayout(*prefix));
            continue;
        }
        ASSERT_FALSE(prefix) << c.value.toStdString();
        // Invalid bytes appear as \x escapes in the message, so the path can be shown and read.
        EXPECT_TRUE(prefix.error().contains(QString::fromUtf8(c.shown))) << prefix.error().toStdString();
        // The message names VELLUMAX_PREFIX even when XDG_DATA_HOME supplied the path, which
        // points the user at the variable that overrides it.
        EXPECT_TRUE(prefix.error().contains(QStringLiteral("VELLUMAX_PREFIX")));
    }
    unsetenv("XDG_DATA_HOME");
    // Only the folder with the line break may appear beside home and run. The refused paths must
    // leave no folder behind at all.
    EXPECT_EQ(QDir(tmp.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { QStringLiteral("home"), QStringLiteral("line\nbreak"), QStringLiteral("run") }));
}

TEST(Prefix, TwoProcessesLayingOutAtOnce)
{
    // Several processes race to lay out the same prefix; every file ends up
    // whole and exactly once.
    testsupport::TempPrefix tmp;
    // Six copies of the helper tool are given the same prefix and started together, so their
    // layouts overlap.
    QList<QProcess*> procs;
    for (int i = 0; i < 6; ++i) {
        auto* p = new QProcess;
        p->setProgram(QStringLiteral(VELLUMAX_BIN_DIR "/vmx_prefix_tool"));
        p->setArguments({ tmp.prefix() });
        procs.append(p);
    }
    // Fails rather than skips when the tool was not built, so a missing binary cannot make the
    // race look as if it passed.
    if (!QFileInfo::exists(procs.first()->program()))
        GTEST_FAIL() << "missing " << procs.first()->program().toStdString();
    for (QProcess* p : procs)
        p->start();
    for (QProcess* p : procs) {
        // Each process gets 20 seconds. On failure its standard error is shown with the exit code.
        EXPECT_TRUE(p->waitForFinished(20000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        delete p;
    }
    // Each file must equal its initial content byte for byte. A file that was interleaved or
    // written twice would differ.
    EXPECT_EQ(readAll(tmp.prefix() + QStringLiteral("/drive_c/WINDOWS/WIN.INI")), platform::initialWinIni());
    EXPECT_EQ(readAll(tmp.prefix() + QStringLiteral("/user.reg")), platform::initialUserReg());
    // Any *.tmp file left in WINDOWS counts as a failure.
    const QStringList leftovers
        = QDir(tmp.prefix() + QStringLiteral("/drive_c/WINDOWS")).entryList({ QStringLiteral("*.tmp") });
    EXPECT_TRUE(leftovers.isEmpty());
}

} // namespace
