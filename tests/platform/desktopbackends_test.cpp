// SPDX-License-Identifier: MIT
// The gsettings, xfconf and Plasma backends against recording stand-ins put
// first on PATH (and on a private session bus), which answer the read-back.
#include "platform/desktop.h"
#include "platform/desktopbackend.h"
#include "platform/displaysession.h"
#include "platform/externalcommand.h"
#include "support/qtgtest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace
{

// Returns the whole file, or an empty array when it cannot be opened. A record the tools never
// wrote therefore reads as empty rather than as an error.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's contents. ASSERT_TRUE here returns only from this helper, so a failed open
// is recorded as a failure but the calling test carries on.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

// Each test gets a private temporary directory, named to the recording tools through STANDIN_DIR,
// and the tools' directory is put in front of the host's PATH. SetUp saves both variables and
// TearDown puts them back, so a test may change PATH freely.
class StandIns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldPath = qgetenv("PATH");
        m_oldDir = qgetenv("STANDIN_DIR");
        // Putting the recording tools first makes them shadow any real gsettings, xfconf-query or
        // swaymsg installed on the host.
        qputenv("PATH", QByteArray(VMX_STANDINS_DIR) + ':' + m_oldPath);
        // Every input file (keys, fail, lie, outputs, screens) and every record (calls, props,
        // state) lives under this one directory.
        qputenv("STANDIN_DIR", QFile::encodeName(dir.path()));
        // A name that needs quoting everywhere it goes.
        fresh = dir.path() + QStringLiteral("/it's 壁紙/desktop-000000000000001-7.png");
        // The apostrophe and the non-ASCII folder test both quoting and URL encoding. FullyEncoded
        // percent-encodes them, so the URI holds no quote character. The folder itself is not
        // created here; tests that write picture pieces create it with mkpath.
        uri = QUrl::fromLocalFile(fresh).toString(QUrl::FullyEncoded);
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        qputenv("STANDIN_DIR", m_oldDir);
    }
    // One entry per recorded call, in the form "tool [arg] [arg]" that the expectations spell out.
    // The list is empty when no tool ran.
    QStringList calls() const
    {
        return QString::fromUtf8(readAll(dir.filePath(QStringLiteral("calls")))).split(u'\n', Qt::SkipEmptyParts);
    }
    // Makes the named backend and shows a picture whose fresh path is the awkward name above. It
    // uses EXPECT rather than ASSERT because ASSERT can only be used in functions that return
    // void.
    platform::Status show(const QString& backendName, const QImage* screen = nullptr,
        const QList<platform::DesktopMonitor>& monitors = {})
    {
        auto backend = platform::makeDesktopBackend(backendName, QString());
        EXPECT_TRUE(backend.ok());
        // Every backend passed through this helper must report readsFile() as true.
        EXPECT_TRUE(backend.value()->readsFile());
        platform::DesktopPicture p;
        // pngPath and freshPath are different files. The expectations look for freshPath, or
        // pieces named after it, in the settings, not for desktop.png.
        p.pngPath = dir.filePath(QStringLiteral("desktop.png"));
        p.freshPath = fresh;
        // screen and monitors are left at null and empty unless a test asks for pieces.
        p.screen = screen;
        p.monitors = monitors;
        return backend.value()->show(p);
    }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString fresh;
    QString uri;

private:
    // PATH and STANDIN_DIR as they were before SetUp, written back in TearDown.
    QByteArray m_oldPath;
    QByteArray m_oldDir;
};

// Wraps the text in single quotes and puts a backslash before each inner quote. For example, it's
// becomes 'it\'s'. The parameter is taken by value because replace changes the string in place.
QString quoted(QString s) { return u'\'' + s.replace(u'\'', QStringLiteral("\\'")) + u'\''; }

// keys is what list-keys answers with. expected is a function because the URI and path it needs
// exist only after SetUp has run.
struct GsettingsCase {
    const char* name;
    const char* backend;
    const char* keys;
    std::function<QStringList(const QString& uri, const QString& path)> expected;
};
VMX_PRINTS_AS_NAME(GsettingsCase)

class Gsettings : public StandIns, public ::testing::WithParamInterface<GsettingsCase>
{
};

TEST_P(Gsettings, ExactCallsAndReadBack)
{
    // The keys file sets which keys list-keys reports. The cases show that only listed keys are
    // set: without picture-uri-dark, no dark call is expected.
    writeText(dir.filePath(QStringLiteral("keys")), GetParam().keys);
    platform::Status s = show(QString::fromLatin1(GetParam().backend));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // The order is exact: list the keys first, then every set, then a get reading back each key
    // that was set.
    EXPECT_EQ(calls(), GetParam().expected(uri, fresh));
}

// Schema name shared by both GNOME cases.
const QString kGnome = QStringLiteral("org.gnome.desktop.background");

// Each case's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(Table, Gsettings,
    ::testing::Values(
        GsettingsCase { "GnomeLightAndDark", "gnome", "picture-options\npicture-uri\npicture-uri-dark\nprimary-color\n",
            [](const QString& uri, const QString&) {
                // The light and the dark key get the same URI, and picture-options is set to
                // 'spanned' before either of them.
                return QStringList {
                    QStringLiteral("gsettings [list-keys] [%1]").arg(kGnome),
                    QStringLiteral("gsettings [set] [%1] [picture-options] ['spanned']").arg(kGnome),
                    QStringLiteral("gsettings [set] [%1] [picture-uri] [%2]").arg(kGnome, quoted(uri)),
                    QStringLiteral("gsettings [set] [%1] [picture-uri-dark] [%2]").arg(kGnome, quoted(uri)),
                    QStringLiteral("gsettings [get] [%1] [picture-options]").arg(kGnome),
                    QStringLiteral("gsettings [get] [%1] [picture-uri]").arg(kGnome),
                    QStringLiteral("gsettings [get] [%1] [picture-uri-dark]").arg(kGnome),
                };
            } },
        GsettingsCase { "GnomeBeforeDarkKeys", "gnome", "picture-options\npicture-uri\n",
            [](const QString& uri, const QString&) {
                // Same as the case above, minus every call for the dark key.
                return QStringList {
                    QStringLiteral("gsettings [list-keys] [%1]").arg(kGnome),
                    QStringLiteral("gsettings [set] [%1] [picture-options] ['spanned']").arg(kGnome),
                    QStringLiteral("gsettings [set] [%1] [picture-uri] [%2]").arg(kGnome, quoted(uri)),
                    QStringLiteral("gsettings [get] [%1] [picture-options]").arg(kGnome),
                    QStringLiteral("gsettings [get] [%1] [picture-uri]").arg(kGnome),
                };
            } },
        GsettingsCase { "CinnamonSlideshowOff", "cinnamon", "picture-options\npicture-uri\n",
            [](const QString& uri, const QString&) {
                // Cinnamon switches its slideshow off in the child schema before the picture is
                // set. The slideshow flag is also the first value read back.
                const QString s = QStringLiteral("org.cinnamon.desktop.background");
                return QStringList {
                    QStringLiteral("gsettings [list-keys] [%1]").arg(s),
                    QStringLiteral("gsettings [set] [%1.slideshow] [slideshow-enabled] [false]").arg(s),
                    QStringLiteral("gsettings [set] [%1] [picture-options] ['spanned']").arg(s),
                    QStringLiteral("gsettings [set] [%1] [picture-uri] [%2]").arg(s, quoted(uri)),
                    QStringLiteral("gsettings [get] [%1.slideshow] [slideshow-enabled]").arg(s),
                    QStringLiteral("gsettings [get] [%1] [picture-options]").arg(s),
                    QStringLiteral("gsettings [get] [%1] [picture-uri]").arg(s),
                };
            } },
        GsettingsCase { "MateTakesAPath", "mate", "picture-filename\npicture-options\n",
            [](const QString&, const QString& path) {
                // MATE takes a plain file path in picture-filename instead of a URI. It is quoted
                // in the same way.
                const QString s = QStringLiteral("org.mate.background");
                return QStringList {
                    QStringLiteral("gsettings [list-keys] [%1]").arg(s),
                    QStringLiteral("gsettings [set] [%1] [picture-options] ['spanned']").arg(s),
                    QStringLiteral("gsettings [set] [%1] [picture-filename] [%2]").arg(s, quoted(path)),
                    QStringLiteral("gsettings [get] [%1] [picture-options]").arg(s),
                    QStringLiteral("gsettings [get] [%1] [picture-filename]").arg(s),
                };
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// A settings tool planted in the current directory, or in a folder that a
// relative PATH entry names, is never run: tools come from the absolute
// PATH entries or not at all.
TEST_F(StandIns, ToolsAreFoundOnlyThroughAbsolutePathEntries)
{
    // Holds the planted programs and the marker file that any of them would create when run.
    QTemporaryDir here;
    const QString marker = here.filePath(QStringLiteral("ran"));
    // The planted names are a bare name, a name under a relative folder, and a second tool.
    for (const char* name : { "gsettings", "bin/gsettings", "xfconf-query" }) {
        const QString planted = here.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(planted).path());
        // Each planted script appends to the marker. Any run of one, by any lookup, leaves the
        // file behind.
        writeText(planted, "#!/bin/sh\necho planted >> '" + QFile::encodeName(marker) + "'\n");
        // Owner-only execute permission is enough for the test process to run them.
        QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    writeText(dir.filePath(QStringLiteral("keys")), "picture-options\npicture-uri\n");
    // The current directory moves into here, so that "." and "bin" resolve to the planted scripts.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(here.path());
    // Relative entries first, the stand-ins' absolute one further on.
    const QByteArray hostPath = qgetenv("PATH");
    // ".:bin::" gives the entries ".", "bin" and an empty one, then the host's. A shell-style
    // lookup treats the empty entry as the current directory, so all three would reach planted
    // scripts ahead of the recording tools.
    qputenv("PATH", ".:bin::" + hostPath);
    // Expected to skip the relative entries and reach the recording gsettings in the absolute
    // entry further on.
    const platform::Status shown = show(QStringLiteral("gnome"));
    // Relative entries only: nothing to run.
    qputenv("PATH", ".:bin:");
    // With only relative entries left, a bare name must fail with a "gsettings: not found"
    // message.
    const platform::Result<QString> alone
        = platform::runCommand(QStringLiteral("gsettings"), { QStringLiteral("help") });
    // A name holding a slash resolves against the current directory, and it must be refused too.
    const platform::Result<QString> relative
        = platform::runCommand(QStringLiteral("bin/gsettings"), { QStringLiteral("help") });
    // The working directory is restored before any assertion, so a failure cannot leave it
    // changed. TearDown restores PATH.
    QDir::setCurrent(oldCwd);

    EXPECT_TRUE(shown.ok()) << shown.error().toStdString();
    EXPECT_FALSE(calls().isEmpty()) << "the stand-in answered";
    EXPECT_FALSE(alone.ok());
    EXPECT_TRUE(alone.error().contains(QStringLiteral("gsettings: not found"))) << alone.error().toStdString();
    EXPECT_FALSE(relative.ok());
    // An absent marker proves no planted script ran. If one did, the message prints what it wrote.
    EXPECT_FALSE(QFileInfo::exists(marker)) << readAll(marker).toStdString();
}

TEST_F(StandIns, GsettingsFailureAndWrongReadBackAreReported)
{
    writeText(dir.filePath(QStringLiteral("keys")), "picture-options\npicture-uri\n");
    // With "set" in the fail file, the set call is expected to end with exit status 1. The error
    // should then carry an explanation that names the dconf service.
    writeText(dir.filePath(QStringLiteral("fail")), "set");
    platform::Status failed = show(QStringLiteral("gnome"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(QStringLiteral("exit status 1"))) << failed.error().toStdString();
    EXPECT_TRUE(failed.error().contains(QStringLiteral("the dconf service is not answering")))
        << failed.error().toStdString();

    // Drops the failure, so the second show meets only the wrong read-back.
    QFile::remove(dir.filePath(QStringLiteral("fail")));
    // Names picture-uri as the key whose read-back differs. The backend must report the mismatch
    // with "reads back" and show the path it got.
    writeText(dir.filePath(QStringLiteral("lie")), "picture-uri");
    platform::Status lied = show(QStringLiteral("gnome"));
    ASSERT_FALSE(lied.ok());
    EXPECT_TRUE(lied.error().contains(QStringLiteral("reads back"))) << lied.error().toStdString();
    EXPECT_TRUE(lied.error().contains(QStringLiteral("somewhere/else.png"))) << lied.error().toStdString();
}

// Properties are kept as files under props, one per property, each holding its value. Those made
// in SetUp start as "old".
class Xfconf : public StandIns
{
protected:
    void SetUp() override
    {
        StandIns::SetUp();
        // The props folder must exist before the property files can be written into it.
        QDir().mkpath(dir.filePath(QStringLiteral("props")));
        // Two monitors, two workspaces on the first; only some style and
        // cycle properties exist yet.
        for (const char* p : { "/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                 "/backdrop/screen0/monitorHDMI-1/workspace0/image-style",
                 "/backdrop/screen0/monitorHDMI-1/workspace0/backdrop-cycle-enable",
                 "/backdrop/screen0/monitorHDMI-1/workspace1/last-image",
                 "/backdrop/screen0/monitorDP-2/workspace0/last-image", "/desktop-icons/style" })
            writeText(prop(QString::fromLatin1(p)), "old");
    }
    // The file name is the property path with every slash turned into an underscore. For example,
    // /desktop-icons/style becomes props/_desktop-icons_style. The parameter is taken by value
    // because replace works in place.
    QString prop(QString name) const { return dir.filePath(QStringLiteral("props/") + name.replace(u'/', u'_')); }
};

TEST_F(Xfconf, EveryMonitorAndWorkspaceIsSetAndReadBack)
{
    // No screen image and no monitors are given, so one picture goes everywhere.
    platform::Status s = show(QStringLiteral("xfce"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // All three existing last-image bases get the fresh path and an image-style of 3. Two of them
    // had no image-style file before, so missing style properties must be made.
    for (const char* base : { "/backdrop/screen0/monitorHDMI-1/workspace0",
             "/backdrop/screen0/monitorHDMI-1/workspace1", "/backdrop/screen0/monitorDP-2/workspace0" }) {
        const QString b = QString::fromLatin1(base);
        EXPECT_EQ(QString::fromUtf8(readAll(prop(b + QStringLiteral("/last-image")))), fresh) << base;
        EXPECT_EQ(readAll(prop(b + QStringLiteral("/image-style"))), "3") << base;
    }
    // Only this workspace had a cycle property, and it must end as false.
    EXPECT_EQ(
        readAll(prop(QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/backdrop-cycle-enable"))), "false");
    // A property outside /backdrop keeps its "old" value.
    EXPECT_EQ(readAll(prop(QStringLiteral("/desktop-icons/style"))), "old");
    const QStringList c = calls();
    // -n with -t int is the form that creates a property. DP-2's workspace had no image-style
    // before the show.
    EXPECT_TRUE(
        c.contains(QStringLiteral("xfconf-query [-c] [xfce4-desktop] [-p] "
                                  "[/backdrop/screen0/monitorDP-2/workspace0/image-style] [-n] [-t] [int] [-s] [3]")))
        << c.join(u'\n').toStdString();
    // The read-back is a plain query on the same property.
    EXPECT_TRUE(c.contains(QStringLiteral(
        "xfconf-query [-c] [xfce4-desktop] [-p] [/backdrop/screen0/monitorDP-2/workspace0/last-image]")));
}

// Two monitors: each one's properties get the piece of the picture it shows.
TEST_F(Xfconf, EachMonitorGetsItsPiece)
{
    // The pieces are written next to the fresh path, so its folder must exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    // A 40 by 20 picture: red on the left half, blue on the right.
    QImage screen(40, 20, QImage::Format_RGB32);
    screen.fill(qRgb(200, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            screen.setPixel(x, y, qRgb(0, 0, 200));
    // DP-2 comes first in the list, though it is on the right. Pieces are numbered by list
    // position, so DP-2 gets -m0 and HDMI-1 gets -m1.
    platform::Status s = show(QStringLiteral("xfce"), &screen,
        { { QStringLiteral("DP-2"), QRect(20, 0, 20, 20) }, { QStringLiteral("HDMI-1"), QRect(0, 0, 20, 20) } });
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // chopped(4) drops ".png", leaving the stem that the piece names extend.
    const QString stem = fresh.chopped(4);
    // Both HDMI-1 workspaces get the same piece.
    for (const char* workspace : { "workspace0", "workspace1" })
        EXPECT_EQ(QString::fromUtf8(readAll(prop(
                      QStringLiteral("/backdrop/screen0/monitorHDMI-1/%1/last-image").arg(QLatin1String(workspace))))),
            stem + QStringLiteral("-m1.png"));
    EXPECT_EQ(QString::fromUtf8(readAll(prop(QStringLiteral("/backdrop/screen0/monitorDP-2/workspace0/last-image")))),
        stem + QStringLiteral("-m0.png"));
    const QImage left(stem + QStringLiteral("-m1.png"));
    const QImage right(stem + QStringLiteral("-m0.png"));
    ASSERT_EQ(left.size(), QSize(20, 20));
    ASSERT_EQ(right.size(), QSize(20, 20));
    // The corner pixels show where each crop was taken. The left piece's bottom-right corner is
    // red and the right piece's top-left corner is blue.
    EXPECT_EQ(left.pixel(19, 19), qRgb(200, 0, 0));
    EXPECT_EQ(right.pixel(0, 0), qRgb(0, 0, 200));
}

// A monitor xfdesktop has not got round to (no properties yet) gets them
// made, with its piece, beside the monitors that have them.
TEST_F(Xfconf, AMonitorWithoutPropertiesGetsThemMade)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    QImage screen(60, 20, QImage::Format_RGB32);
    screen.fill(qRgb(0, 200, 0));
    // DP-3 is third in the list, so its piece is -m2. None of its properties existed before the
    // show.
    platform::Status s = show(QStringLiteral("xfce"), &screen,
        { { QStringLiteral("HDMI-1"), QRect(0, 0, 20, 20) }, { QStringLiteral("DP-2"), QRect(20, 0, 20, 20) },
            { QStringLiteral("DP-3"), QRect(40, 0, 20, 20) } });
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QString base = QStringLiteral("/backdrop/screen0/monitorDP-3/workspace0");
    EXPECT_EQ(QString::fromUtf8(readAll(prop(base + QStringLiteral("/last-image")))),
        fresh.chopped(4) + QStringLiteral("-m2.png"));
    EXPECT_EQ(readAll(prop(base + QStringLiteral("/image-style"))), "3");
    // Its last-image is created with -n and typed as a string.
    EXPECT_TRUE(calls().contains(QStringLiteral("xfconf-query [-c] [xfce4-desktop] [-p] [%1/last-image] [-n] [-t] "
                                                "[string] [-s] [%2]")
                                     .arg(base, fresh.chopped(4) + QStringLiteral("-m2.png"))));
    // The monitors that had properties keep the ones they had.
    EXPECT_FALSE(QFileInfo::exists(prop(QStringLiteral("/backdrop/screen0/monitorDP-2/workspace1/last-image"))));
}

TEST_F(Xfconf, FailureAndWrongReadBackAreReported)
{
    // With "set" in the fail file, xfconf-query's set is expected to fail with a "permission
    // denied" message in the error.
    writeText(dir.filePath(QStringLiteral("fail")), "set");
    platform::Status failed = show(QStringLiteral("xfce"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(QStringLiteral("permission denied"))) << failed.error().toStdString();

    QFile::remove(dir.filePath(QStringLiteral("fail")));
    // Only DP-2's last-image reads back wrong. The error must name that monitor.
    writeText(dir.filePath(QStringLiteral("lie")), "/backdrop/screen0/monitorDP-2/workspace0/last-image");
    platform::Status lied = show(QStringLiteral("xfce"));
    ASSERT_FALSE(lied.ok());
    EXPECT_TRUE(lied.error().contains(QStringLiteral("monitorDP-2"))) << lied.error().toStdString();
}

// LXQt and LXDE: the file manager's command line, read back from the
// settings it saves.
struct PcmanfmCase {
    // Used for the test's name suffix.
    const char* name;
    const char* backend;
    // The program expected in the single recorded call.
    const char* program;
    // Expected --wallpaper-mode value for this desktop.
    const char* mode;
    // Settings file relative to XDG_CONFIG_HOME, where the saved path is expected.
    const char* settings;
};
VMX_PRINTS_AS_NAME(PcmanfmCase)

class Pcmanfm : public StandIns, public ::testing::WithParamInterface<PcmanfmCase>
{
protected:
    void SetUp() override
    {
        StandIns::SetUp();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Sends the file manager's saved settings into the test directory, so the read-back file
        // can be checked.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    }
    void TearDown() override
    {
        // Restored before the base TearDown, the reverse of SetUp's order.
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        StandIns::TearDown();
    }

private:
    QByteArray m_oldConfig;
};

TEST_P(Pcmanfm, SetsThePictureAndReadsItBack)
{
    const PcmanfmCase& c = GetParam();
    const QString backend = QString::fromLatin1(c.backend);
    platform::Status s = show(backend);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // A single call, with the fresh path passed unquoted as one argument.
    EXPECT_EQ(calls(),
        QStringList { QStringLiteral("%1 [--set-wallpaper=%2] [--wallpaper-mode=%3]")
                          .arg(QLatin1String(c.program), fresh, QLatin1String(c.mode)) });
    // The saved settings must contain the path byte for byte, as UTF-8.
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("config/") + QLatin1String(c.settings))).contains(fresh.toUtf8()));

    // An empty lie file is enough here. The error is expected to name /somewhere/else.png as what
    // was read back.
    writeText(dir.filePath(QStringLiteral("lie")), "");
    platform::Status lied = show(backend);
    ASSERT_FALSE(lied.ok());
    EXPECT_TRUE(lied.error().contains(QStringLiteral("/somewhere/else.png"))) << lied.error().toStdString();

    QFile::remove(dir.filePath(QStringLiteral("lie")));
    // An empty fail file makes the program fail. The error must say that the desktop could not be
    // reached.
    writeText(dir.filePath(QStringLiteral("fail")), "");
    platform::Status failed = show(backend);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(QStringLiteral("cannot connect to the desktop")))
        << failed.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, Pcmanfm,
    ::testing::Values(PcmanfmCase { "Lxqt", "lxqt", "pcmanfm-qt", "stretch", "pcmanfm-qt/lxqt/settings.conf" },
        PcmanfmCase { "Lxde", "lxde", "pcmanfm", "screen", "pcmanfm/LXDE/desktop-items-0.conf" }),
    [](const auto& info) { return std::string(info.param.name); });

// sway: each output its piece, by name; one output takes the whole picture.
TEST_F(StandIns, SwayGivesEachOutputItsPiece)
{
    // Two active outputs side by side and one inactive output with a zero rectangle.
    writeText(dir.filePath(QStringLiteral("outputs")),
        R"([ { "name": "HDMI-A-1", "active": true, "rect": { "x": 0, "y": 0, "width": 20, "height": 20 } },
             { "name": "DP-1", "active": true, "rect": { "x": 20, "y": 0, "width": 20, "height": 20 } },
             { "name": "DP-2", "active": false, "rect": { "x": 0, "y": 0, "width": 0, "height": 0 } } ])");
    auto backend = platform::makeDesktopBackend(QStringLiteral("sway"), QString());
    ASSERT_TRUE(backend.ok());
    // No X display: sway tells the layout.
    EXPECT_EQ(backend.value()->screenSize(), QSize(40, 20));
    // The inactive DP-2 is dropped, and the others keep their listed order.
    const QList<platform::DesktopMonitor> monitors = backend.value()->monitors();
    ASSERT_EQ(monitors.size(), 2);
    EXPECT_EQ(monitors[1].name, QStringLiteral("DP-1"));
    EXPECT_EQ(monitors[1].rect, QRect(20, 0, 20, 20));

    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    QImage screen(40, 20, QImage::Format_RGB32);
    screen.fill(qRgb(0, 0, 200));
    // Cleared so that only the calls made by show are compared.
    QFile::remove(dir.filePath(QStringLiteral("calls")));
    platform::Status s = show(QStringLiteral("sway"), &screen, monitors);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QString stem = fresh.chopped(4);
    // One swaymsg call per output, with the output name and the piece path in double quotes and
    // fill mode. HDMI-A-1 is first, so it gets -m0.
    EXPECT_EQ(calls(),
        (QStringList { QStringLiteral("swaymsg [output \"HDMI-A-1\" bg \"%1-m0.png\" fill]").arg(stem),
            QStringLiteral("swaymsg [output \"DP-1\" bg \"%1-m1.png\" fill]").arg(stem) }));

    QFile::remove(dir.filePath(QStringLiteral("calls")));
    // One monitor covering the whole picture needs no pieces. Every output, given as *, takes the
    // fresh picture itself.
    ASSERT_TRUE(show(QStringLiteral("sway"), &screen, { { QStringLiteral("DP-1"), QRect(0, 0, 40, 20) } }).ok());
    EXPECT_EQ(calls(), QStringList { QStringLiteral("swaymsg [output * bg \"%1\" fill]").arg(fresh) });

    // A failing swaymsg is expected to give exit status 2. Its "Invalid output" text must reach
    // the error.
    writeText(dir.filePath(QStringLiteral("fail")), "");
    platform::Status refused = show(QStringLiteral("sway"), &screen, monitors);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("exit status 2"))) << refused.error().toStdString();
    EXPECT_TRUE(refused.error().contains(QStringLiteral("Invalid output"))) << refused.error().toStdString();
}

// The user's own setter: the command line split into words, never through
// a shell, the picture's path one word wherever %f stands.
TEST_F(StandIns, TheUsersCommandGetsThePathAsOneArgument)
{
    // arguments holds what follows the program name. Every %1 in it is replaced by the fresh path.
    struct Case {
        const char* line;
        QStringList arguments; // after the program's name; %1 is the path
    };
    // Saved so it can be put back after the loop.
    const QByteArray old = qgetenv("VELLUMAX_DESKTOP_COMMAND");
    // The second line shows that double quotes group words, while ";", "rm" and the rest stay
    // ordinary arguments. The third shows that %% gives a single % and that $(id) stays literal
    // text next to the path.
    for (const Case& c : {
             Case { "wallpaper-setter %f", { QStringLiteral("%1") } },
             Case { "wallpaper-setter --file=%f --mode \"a b\" ; rm -rf x",
                 { QStringLiteral("--file=%1"), QStringLiteral("--mode"), QStringLiteral("a b"), QStringLiteral(";"),
                     QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("x") } },
             Case { "wallpaper-setter 100%% %f$(id)", { QStringLiteral("100%"), QStringLiteral("%1$(id)") } },
         }) {
        // Each case is compared against its own record only.
        QFile::remove(dir.filePath(QStringLiteral("calls")));
        qputenv("VELLUMAX_DESKTOP_COMMAND", c.line);
        platform::Status s = show(QStringLiteral("command"));
        ASSERT_TRUE(s.ok()) << c.line << ": " << s.error().toStdString();
        // This tool's record puts the program name, then each argument in brackets, on a line of
        // its own.
        QStringList expected { QStringLiteral("wallpaper-setter") };
        for (const QString& a : c.arguments)
            expected.append(u'[' + QString(a).replace(QStringLiteral("%1"), fresh) + u']');
        EXPECT_EQ(QString::fromUtf8(readAll(dir.filePath(QStringLiteral("calls")))).split(u'\n', Qt::SkipEmptyParts),
            expected)
            << c.line;
    }

    // Its exit status is the result.
    qputenv("VELLUMAX_DESKTOP_COMMAND", "wallpaper-setter %f");
    // The failing setter is expected to end with exit status 4. Its message text must appear in
    // the error.
    writeText(dir.filePath(QStringLiteral("fail")), "");
    platform::Status failed = show(QStringLiteral("command"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(QStringLiteral("exit status 4"))) << failed.error().toStdString();
    EXPECT_TRUE(failed.error().contains(QStringLiteral("no such output")));

    // Lines that cannot be run are refused before anything starts.
    for (const char* bad : { "", "wallpaper-setter", "bin/wallpaper-setter %f", "no-such-setter-here %f" }) {
        qputenv("VELLUMAX_DESKTOP_COMMAND", bad);
        auto made = platform::makeDesktopBackend(QStringLiteral("command"), QString());
        if (made.ok()) {
            platform::DesktopPicture p;
            p.freshPath = fresh;
            EXPECT_FALSE(made.value()->show(p).ok()) << bad;
        }
    }
    // Puts back the value saved before the first case.
    qputenv("VELLUMAX_DESKTOP_COMMAND", old);
}

// The kde backend on a private session bus with a stand-in shell.
class Plasma : public StandIns
{
protected:
    // Starts a private session bus and the recording shell on it. The test is skipped when
    // dbus-daemon is missing.
    void SetUp() override
    {
        StandIns::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup.sh installs it)";
        // The socket lives in the test directory. --nofork keeps the daemon a child that TearDown
        // can kill. --print-address writes the address on its first output line.
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus")) });
        // Waits up to 10 seconds for that first line.
        ASSERT_TRUE(m_bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        const QByteArray address = m_bus.readLine().trimmed();
        m_oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Set before the shell starts, so both the shell and the backend under test use the
        // private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // Read after the qputenv calls, so the shell inherits the bus address, PATH and
        // STANDIN_DIR.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        m_shell.setProcessEnvironment(env);
        m_shell.start(QStringLiteral(VMX_PLASMA_STANDIN), {});
        ASSERT_TRUE(m_shell.waitForStarted(10000));
        // Wait until the stand-in owns its name.
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("probe"));
        // Polls up to 200 times at 20 ms, about four seconds in all.
        for (int i = 0; i < 200; ++i) {
            if (bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")))
                break;
            QThread::msleep(20);
        }
        ASSERT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")));
        // Dropped so the backend under test starts without this connection.
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    }
    void TearDown() override
    {
        // The shell is stopped before the bus it is registered on.
        m_shell.kill();
        m_shell.waitForFinished();
        m_bus.kill();
        m_bus.waitForFinished();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress);
        StandIns::TearDown();
    }
    // The recorded scripts are separated by a line of four dashes.
    QStringList scripts() const
    {
        return QString::fromUtf8(readAll(dir.filePath(QStringLiteral("calls"))))
            .split(QStringLiteral("\n----\n"), Qt::SkipEmptyParts);
    }

private:
    QProcess m_bus;
    QProcess m_shell;
    QByteArray m_oldAddress;
};

TEST_F(Plasma, ScriptSetsEveryDesktopAndReadsBack)
{
    platform::Status s = show(QStringLiteral("kde"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QStringList sent = scripts();
    // Two scripts are sent. The first is checked for what it writes.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";")));
    EXPECT_TRUE(sent[0].contains(QStringLiteral("d.writeConfig(\"Image\", image || uri);")));
    // The URI is percent-encoded, so the script's string needs no escapes.
    EXPECT_TRUE(sent[0].contains(QStringLiteral("var uri = \"%1\";").arg(uri))) << sent[0].toStdString();
}

TEST_F(Plasma, FailureIsReported)
{
    // An empty fail file makes script evaluation fail. The script engine's error must reach the
    // caller.
    writeText(dir.filePath(QStringLiteral("fail")), "");
    platform::Status s = show(QStringLiteral("kde"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("desktops is not defined"))) << s.error().toStdString();
}

TEST_F(Plasma, WrongReadBackIsReported)
{
    // The read-back is expected to return a different picture, which the error names.
    writeText(dir.filePath(QStringLiteral("lie")), "");
    platform::Status s = show(QStringLiteral("kde"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("elsewhere.png"))) << s.error().toStdString();
}

// Three screens, two of them the monitors of the picture: each of those
// desktops shows its monitor's piece, the third the whole picture.
TEST_F(Plasma, EachDesktopGetsThePieceOfItsScreen)
{
    // Three screens in logical pixels, each given as x y width height.
    writeText(dir.filePath(QStringLiteral("screens")), "0 0 20 20\n20 0 20 20\n40 0 20 20\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    QImage screen(40, 20, QImage::Format_RGB32);
    screen.fill(qRgb(200, 0, 0));
    // The desktop at 0,0 matches HDMI-1, second in the list, so it gets -m1. The desktop at 20,0
    // matches DP-2 and gets -m0. The one at 40,0 matches no monitor and gets the whole picture.
    platform::Status s = show(QStringLiteral("kde"), &screen,
        { { QStringLiteral("DP-2"), QRect(20, 0, 20, 20) }, { QStringLiteral("HDMI-1"), QRect(0, 0, 20, 20) } });
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // The shell's final desktop state is kept as a JSON array, one object per desktop.
    const QJsonArray desktops = QJsonDocument::fromJson(readAll(dir.filePath(QStringLiteral("state")))).array();
    ASSERT_EQ(desktops.size(), 3);
    // Also checks that each desktop uses the image plugin.
    auto image = [&](int i) {
        const QJsonObject d = desktops[i].toObject();
        EXPECT_EQ(d[QStringLiteral("plugin")].toString(), QStringLiteral("org.kde.image")) << i;
        return d[QStringLiteral("config")]
            .toObject()[QStringLiteral("Wallpaper/org.kde.image/General/Image")]
            .toString();
    };
    const QString stem = fresh.chopped(4);
    EXPECT_EQ(image(0), QUrl::fromLocalFile(stem + QStringLiteral("-m1.png")).toString(QUrl::FullyEncoded));
    EXPECT_EQ(image(1), QUrl::fromLocalFile(stem + QStringLiteral("-m0.png")).toString(QUrl::FullyEncoded));
    EXPECT_EQ(image(2), uri);
    EXPECT_EQ(QImage(stem + QStringLiteral("-m1.png")).size(), QSize(20, 20));
}

// Qt's scaling at factor 2: Plasma tells each screen in logical pixels, half
// the monitor's; each desktop still gets its monitor's piece, and a desktop
// that reads back anything else is reported.
TEST_F(Plasma, ScaledScreensGetTheirMonitorsPieces)
{
    // Logical halves of a 1920 by 1080 picture at scale factor 2.
    writeText(dir.filePath(QStringLiteral("screens")), "0 0 480 540\n480 0 480 540\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(qRgb(0, 200, 0));
    // Physical rectangles, listed right monitor first.
    const QList<platform::DesktopMonitor> monitors { { QStringLiteral("DUMMY1"), QRect(960, 0, 960, 1080) },
        { QStringLiteral("DUMMY0"), QRect(0, 0, 960, 1080) } };
    platform::Status s = show(QStringLiteral("kde"), &screen, monitors);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QJsonArray desktops = QJsonDocument::fromJson(readAll(dir.filePath(QStringLiteral("state")))).array();
    ASSERT_EQ(desktops.size(), 2);
    const QString stem = fresh.chopped(4);
    // Desktop 0 spans logical x 0 to 480, which is physical 0 to 960, so it matches DUMMY0 at list
    // index 1 and gets -m1. Desktop 1 gets -m0, hence 1 - i.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(desktops[i]
                      .toObject()[QStringLiteral("config")]
                      .toObject()[QStringLiteral("Wallpaper/org.kde.image/General/Image")]
                      .toString(),
            QUrl::fromLocalFile(stem + QStringLiteral("-m%1.png").arg(1 - i)).toString(QUrl::FullyEncoded))
            << i;

    // The first desktop whose read-back differs is expected to be reported with its piece, -m0.
    writeText(dir.filePath(QStringLiteral("lie")), "");
    platform::Status lied = show(QStringLiteral("kde"), &screen, monitors);
    ASSERT_FALSE(lied.ok());
    EXPECT_TRUE(lied.error().contains(QStringLiteral("-m0.png"))) << lied.error().toStdString();
}

// The real gsettings over its key-file backend in a private home.
class RealGsettings : public ::testing::Test
{
protected:
    // Runs the real gsettings with its key-file backend under a temporary HOME and
    // XDG_CONFIG_HOME. The test is skipped when gsettings or the GNOME schemas are missing.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
            GTEST_SKIP() << "gsettings is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(home.isValid());
        // Each variable is saved before any change, in kNames order. If the first skip happens,
        // m_old is empty and TearDown restores nothing.
        for (const QByteArray& n : kNames)
            m_old.append(qgetenv(n.constData()));
        // The keyfile backend keeps settings in a file under XDG_CONFIG_HOME, so nothing reaches
        // the user's own settings.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(home.path()));
        // A failed or empty list-keys means the schema is not installed. The variables are already
        // changed by then, and TearDown restores them.
        if (gsettings({ QStringLiteral("list-keys"), kSchema }).value_or(QString()).isEmpty())
            GTEST_SKIP() << "the GNOME desktop schemas are not installed (scripts/setup.sh installs them)";
    }
    void TearDown() override
    {
        // Indexes line up because m_old was filled in kNames order.
        for (qsizetype i = 0; i < m_old.size(); ++i)
            qputenv(kNames[i].constData(), m_old[i]);
    }
    // What it prints; nothing when it fails.
    static std::optional<QString> gsettings(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("gsettings"), args);
        // Waits up to 10 seconds for the command to finish.
        p.waitForFinished(10000);
        // A crash or a nonzero exit gives nullopt, so callers can tell failure apart from empty
        // output.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        // trimmed drops the newline that gsettings prints after the value.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    const QString kSchema = QStringLiteral("org.gnome.desktop.background");
    // Order must match m_old.
    const QList<QByteArray> kNames { "GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "HOME" };
    QTemporaryDir home;

private:
    QList<QByteArray> m_old;
};

// GNOME spreads the one picture over all monitors.
TEST_F(RealGsettings, GnomeSpansThePictureOverTheMonitors)
{
    auto backend = platform::makeDesktopBackend(QStringLiteral("gnome"), QString());
    ASSERT_TRUE(backend.ok());
    platform::DesktopPicture p;
    p.pngPath = home.filePath(QStringLiteral("desktop.png"));
    // No screen or monitors are given, so one picture is set.
    p.freshPath = home.filePath(QStringLiteral("desktop-000000000000001-000001-7.png"));
    const platform::Status shown = backend.value()->show(p);
    EXPECT_TRUE(shown.ok()) << shown.error().toStdString();
    // gsettings prints the stored string as a GVariant literal, with its single quotes.
    EXPECT_EQ(
        gsettings({ QStringLiteral("get"), kSchema, QStringLiteral("picture-options") }), QStringLiteral("'spanned'"));
    // The value must also be in the keyfile itself, proving the private home was used.
    EXPECT_TRUE(readAll(home.filePath(QStringLiteral("config/glib-2.0/settings/keyfile"))).contains("spanned"));
}

// A string set the way the backends set it reads back the same from what
// gsettings prints, whatever escapes GLib chose (a path with a line break
// in it was once reported as not taken).
TEST_F(RealGsettings, StringsReadBackAsTheyWereSet)
{
    // Samples cover line breaks, both quote kinds, backslashes, control characters and non-ASCII
    // text.
    const QString samples[] = {
        QStringLiteral("/home/a\nb/desktop.png"),
        QStringLiteral("tab\tand carriage\rreturn"),
        QStringLiteral("it's"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("both ' and \""),
        QStringLiteral("back\\slash \\n"),
        QString::fromUtf8("\a\b\f\v\x01\x1f\x7f"),
        QStringLiteral("壁紙 \uFFFD \U0001F600"),
    };
    for (const QString& sample : samples) {
        // Written with the same quoting the backends use, then read back through gsettings and
        // parsed. The parsed value must equal the sample exactly.
        ASSERT_TRUE(gsettings(
            { QStringLiteral("set"), kSchema, QStringLiteral("picture-uri"), platform::gvariantString(sample) }));
        const std::optional<QString> printed
            = gsettings({ QStringLiteral("get"), kSchema, QStringLiteral("picture-uri") });
        ASSERT_TRUE(printed);
        EXPECT_EQ(platform::parseGvariantString(*printed), sample) << printed->toStdString();
    }
}

// A start without an X display: a Wayland session's Xwayland where one
// answers (none in the empty socket folder here), else the change-once run
// on a desktop reached without X, else a message in both languages.
TEST(DisplaySettling, GoesOnOrEndsWithAMessage)
{
    // status is nullopt when the start goes on; otherwise it is the exit status to end with.
    struct Case {
        const char* name;
        const char* display;
        const char* wayland;
        const char* platform; // QT_QPA_PLATFORM before
        const char* desktop; // VELLUMAX_DESKTOP
        platform::DisplayUse use;
        std::optional<int> status;
        const char* platformAfter;
    };
    using platform::DisplayUse;
    // Without DISPLAY, a desktop-only change on gnome, sway or kde goes on offscreen. The x11
    // desktop, or any start that needs a window, ends with kChangeNoDisplay. A given DISPLAY
    // selects xcb, and an already chosen platform is kept.
    const Case cases[] = {
        { "WaylandChangeOnGnome", "", "wayland-1", "", "gnome", DisplayUse::DesktopOnly, std::nullopt, "offscreen" },
        { "WaylandChangeOnSway", "", "wayland-1", "", "sway", DisplayUse::DesktopOnly, std::nullopt, "offscreen" },
        { "WaylandChangeOnX11", "", "wayland-1", "", "x11", DisplayUse::DesktopOnly, platform::kChangeNoDisplay, "" },
        { "WaylandWindow", "", "wayland-1", "", "gnome", DisplayUse::Required, platform::kChangeNoDisplay, "" },
        { "NoDisplayChangeOnKde", "", "", "", "kde", DisplayUse::DesktopOnly, std::nullopt, "offscreen" },
        { "NoDisplayWindow", "", "", "", "kde", DisplayUse::Required, platform::kChangeNoDisplay, "" },
        { "XwaylandGiven", ":5", "wayland-1", "", "gnome", DisplayUse::Required, std::nullopt, "xcb" },
        { "PlatformChosen", "", "wayland-1", "offscreen", "x11", DisplayUse::Required, std::nullopt, "offscreen" },
    };
    // These four variables are changed per case and restored after the loop.
    const QList<QByteArray> names { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELLUMAX_DESKTOP" };
    QList<QByteArray> old;
    for (const QByteArray& n : names)
        old.append(qgetenv(n.constData()));
    // An empty folder, so no Wayland socket answers here.
    QTemporaryDir noSockets;
    for (const Case& c : cases) {
        // Every variable is set for each case, possibly to empty, so nothing carries over from the
        // previous case.
        qputenv("DISPLAY", c.display);
        qputenv("WAYLAND_DISPLAY", c.wayland);
        qputenv("QT_QPA_PLATFORM", c.platform);
        qputenv("VELLUMAX_DESKTOP", c.desktop);
        ::testing::internal::CaptureStderr();
        const std::optional<int> status = platform::settleDisplay(c.use, "vellumax", noSockets.path());
        const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platformAfter)) << c.name;
        // In every case DISPLAY is left as it was.
        EXPECT_EQ(qgetenv("DISPLAY"), QByteArray(c.display)) << c.name;
        // Ending prints the message in Japanese and in English. A Wayland session is also told to
        // enable Xwayland.
        if (c.status) {
            EXPECT_TRUE(said.contains(QStringLiteral("vellumax: X ディスプレイがありません"))) << c.name;
            EXPECT_TRUE(said.contains(QStringLiteral("vellumax: no X display"))) << c.name;
            if (*c.wayland != 0) {
                EXPECT_TRUE(said.contains(QStringLiteral("enable Xwayland"))) << c.name;
            }
        } else {
            // Going on prints nothing at all.
            EXPECT_TRUE(said.isEmpty()) << c.name << ": " << said.toStdString();
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        qputenv(names[i].constData(), old[i]);
}

TEST(DesktopBackendChoice, ByVariableOrDetected)
{
    // choice is the explicit setting, current is the colon-separated desktop list, and display is
    // the X display.
    struct Case {
        const char* choice;
        const char* current;
        const char* display;
        const char* expected;
    };
    // A GNOME entry in the list picks gnome, as does Pantheon. An unknown desktop with a display
    // falls back to x11, and nothing at all gives none. An explicit choice wins over detection and
    // matches in any letter case: "X11" picks x11 even on KDE, and "Command" picks command.
    for (const Case& c : { Case { "", "ubuntu:GNOME", ":0", "gnome" }, Case { "", "X-Cinnamon", ":0", "cinnamon" },
             Case { "", "MATE", ":0", "mate" }, Case { "", "KDE", "", "kde" }, Case { "", "XFCE", ":1", "xfce" },
             Case { "", "openbox", ":1", "x11" }, Case { "", "", "", "none" }, Case { "X11", "KDE", "", "x11" },
             Case { "none", "GNOME", ":0", "none" }, Case { "", "LXQt", ":0", "lxqt" },
             Case { "", "LXDE", ":0", "lxde" }, Case { "", "sway", "", "sway" },
             Case { "", "Budgie:GNOME", ":0", "gnome" }, Case { "", "GNOME-Flashback:GNOME", ":0", "gnome" },
             Case { "", "Pantheon", ":0", "gnome" }, Case { "Command", "LXQt", ":0", "command" } }) {
        auto r = platform::chooseDesktopBackend(
            QString::fromLatin1(c.choice), QString::fromLatin1(c.current), QString::fromLatin1(c.display));
        ASSERT_TRUE(r.ok()) << c.choice;
        EXPECT_EQ(*r, QString::fromLatin1(c.expected)) << c.choice << " " << c.current;
    }
    // "wayland" is not an accepted choice.
    EXPECT_FALSE(platform::chooseDesktopBackend(QStringLiteral("wayland"), {}, {}).ok());
    // The x11 backend cannot be made here with an empty second argument.
    EXPECT_FALSE(platform::makeDesktopBackend(QStringLiteral("x11"), QString()).ok());
}

} // namespace
