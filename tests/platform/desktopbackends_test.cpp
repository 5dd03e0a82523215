// SPDX-License-Identifier: MIT
// The gsettings, xfconf and Plasma backends against recording stand-ins put
// first on PATH (and on a private session bus), which answer the read-back.
#include "platform/desktopbackend.h"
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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

class StandIns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldPath = qgetenv("PATH");
        m_oldDir = qgetenv("STANDIN_DIR");
        qputenv("PATH", QByteArray(VMX_STANDINS_DIR) + ':' + m_oldPath);
        qputenv("STANDIN_DIR", QFile::encodeName(dir.path()));
        // A name that needs quoting everywhere it goes.
        fresh = dir.path() + QStringLiteral("/it's 壁紙/desktop-000000000000001-7.png");
        uri = QUrl::fromLocalFile(fresh).toString(QUrl::FullyEncoded);
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        qputenv("STANDIN_DIR", m_oldDir);
    }
    QStringList calls() const
    {
        return QString::fromUtf8(readAll(dir.filePath(QStringLiteral("calls")))).split(u'\n', Qt::SkipEmptyParts);
    }
    platform::Status show(const QString& backendName, const QImage* screen = nullptr,
        const QList<platform::DesktopMonitor>& monitors = {})
    {
        auto backend = platform::makeDesktopBackend(backendName, QString());
        EXPECT_TRUE(backend.ok());
        EXPECT_TRUE(backend.value()->readsFile());
        platform::DesktopPicture p;
        p.pngPath = dir.filePath(QStringLiteral("desktop.png"));
        p.freshPath = fresh;
        p.screen = screen;
        p.monitors = monitors;
        return backend.value()->show(p);
    }

    QTemporaryDir dir;
    QString fresh;
    QString uri;

private:
    QByteArray m_oldPath;
    QByteArray m_oldDir;
};

QString quoted(QString s) { return u'\'' + s.replace(u'\'', QStringLiteral("\\'")) + u'\''; }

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
    writeText(dir.filePath(QStringLiteral("keys")), GetParam().keys);
    platform::Status s = show(QString::fromLatin1(GetParam().backend));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(calls(), GetParam().expected(uri, fresh));
}

const QString kGnome = QStringLiteral("org.gnome.desktop.background");

INSTANTIATE_TEST_SUITE_P(Table, Gsettings,
    ::testing::Values(
        GsettingsCase { "GnomeLightAndDark", "gnome", "picture-options\npicture-uri\npicture-uri-dark\nprimary-color\n",
            [](const QString& uri, const QString&) {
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
    QTemporaryDir here;
    const QString marker = here.filePath(QStringLiteral("ran"));
    for (const char* name : { "gsettings", "bin/gsettings", "xfconf-query" }) {
        const QString planted = here.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(planted).path());
        writeText(planted, "#!/bin/sh\necho planted >> '" + QFile::encodeName(marker) + "'\n");
        QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    writeText(dir.filePath(QStringLiteral("keys")), "picture-options\npicture-uri\n");
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(here.path());
    // Relative entries first, the stand-ins' absolute one further on.
    const QByteArray hostPath = qgetenv("PATH");
    qputenv("PATH", ".:bin::" + hostPath);
    const platform::Status shown = show(QStringLiteral("gnome"));
    // Relative entries only: nothing to run.
    qputenv("PATH", ".:bin:");
    const platform::Result<QString> alone
        = platform::runCommand(QStringLiteral("gsettings"), { QStringLiteral("help") });
    const platform::Result<QString> relative
        = platform::runCommand(QStringLiteral("bin/gsettings"), { QStringLiteral("help") });
    QDir::setCurrent(oldCwd);

    EXPECT_TRUE(shown.ok()) << shown.error().toStdString();
    EXPECT_FALSE(calls().isEmpty()) << "the stand-in answered";
    EXPECT_FALSE(alone.ok());
    EXPECT_TRUE(alone.error().contains(QStringLiteral("gsettings: not found"))) << alone.error().toStdString();
    EXPECT_FALSE(relative.ok());
    EXPECT_FALSE(QFileInfo::exists(marker)) << readAll(marker).toStdString();
}

TEST_F(StandIns, GsettingsFailureAndWrongReadBackAreReported)
{
    writeText(dir.filePath(QStringLiteral("keys")), "picture-options\npicture-uri\n");
    writeText(dir.filePath(QStringLiteral("fail")), "set");
    platform::Status failed = show(QStringLiteral("gnome"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(QStringLiteral("exit status 1"))) << failed.error().toStdString();
    EXPECT_TRUE(failed.error().contains(QStringLiteral("the dconf service is not answering")))
        << failed.error().toStdString();

    QFile::remove(dir.filePath(QStringLiteral("fail")));
    writeText(dir.filePath(QStringLiteral("lie")), "picture-uri");
    platform::Status lied = show(QStringLiteral("gnome"));
    ASSERT_FALSE(lied.ok());
    EXPECT_TRUE(lied.error().contains(QStringLiteral("reads back"))) << lied.error().toStdString();
    EXPECT_TRUE(lied.error().contains(QStringLiteral("somewhere/else.png"))) << lied.error().toStdString();
}

class Xfconf : public StandIns
{
protected:
    void SetUp() override
    {
        StandIns::SetUp();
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
    QString prop(QString name) const { return dir.filePath(QStringLiteral("props/") + name.replace(u'/', u'_')); }
};

TEST_F(Xfconf, EveryMonitorAndWorkspaceIsSetAndReadBack)
{
    platform::Status s = show(QStringLiteral("xfce"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    for (const char* base : { "/backdrop/screen0/monitorHDMI-1/workspace0",
             "/backdrop/screen0/monitorHDMI-1/workspace1", "/backdrop/screen0/monitorDP-2/workspace0" }) {
        const QString b = QString::fromLatin1(base);
        EXPECT_EQ(QString::fromUtf8(readAll(prop(b + QStringLiteral("/last-image")))), fresh) << base;
        EXPECT_EQ(readAll(prop(b + QStringLiteral("/image-style"))), "3") << base;
    }
    EXPECT_EQ(
        readAll(prop(QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/backdrop-cycle-enable"))), "false");
    EXPECT_EQ(readAll(prop(QStringLiteral("/desktop-icons/style"))), "old");
    const QStringList c = calls();
    EXPECT_TRUE(
        c.contains(QStringLiteral("xfconf-query [-c] [xfce4-desktop] [-p] "
                                  "[/backdrop/screen0/monitorDP-2/workspace0/image-style] [-n] [-t] [int] [-s] [3]")))
        << c.join(u'\n').toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral(
        "xfconf-query [-c] [xfce4-desktop] [-p] [/backdrop/screen0/monitorDP-2/workspace0/last-image]")));
}

// Two monitors: each one's properties get the piece of the picture it shows.
TEST_F(Xfconf, EachMonitorGetsItsPiece)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    QImage screen(40, 20, QImage::Format_RGB32);
    screen.fill(qRgb(200, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            screen.setPixel(x, y, qRgb(0, 0, 200));
    platform::Status s = show(QStringLiteral("xfce"), &screen,
        { { QStringLiteral("DP-2"), QRect(20, 0, 20, 20) }, { QStringLiteral("HDMI-1"), QRect(0, 0, 20, 20) } });
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QString stem = fresh.chopped(4);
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
    EXPECT_EQ(left.pixel(19, 19), qRgb(200, 0, 0));
    EXPECT_EQ(right.pixel(0, 0), qRgb(0, 0, 200));
}

TEST_F(Xfconf, FailureAndWrongReadBackAreReported)
{
    writeText(dir.filePath(QStringLiteral("fail")), "set");
    platform::Status failed = show(QStringLiteral("xfce"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(QStringLiteral("permission denied"))) << failed.error().toStdString();

    QFile::remove(dir.filePath(QStringLiteral("fail")));
    writeText(dir.filePath(QStringLiteral("lie")), "/backdrop/screen0/monitorDP-2/workspace0/last-image");
    platform::Status lied = show(QStringLiteral("xfce"));
    ASSERT_FALSE(lied.ok());
    EXPECT_TRUE(lied.error().contains(QStringLiteral("monitorDP-2"))) << lied.error().toStdString();
}

// The kde backend on a private session bus with a stand-in shell.
class Plasma : public StandIns
{
protected:
    void SetUp() override
    {
        StandIns::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup.sh installs it)";
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus")) });
        ASSERT_TRUE(m_bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        const QByteArray address = m_bus.readLine().trimmed();
        m_oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        m_shell.setProcessEnvironment(env);
        m_shell.start(QStringLiteral(VMX_PLASMA_STANDIN), {});
        ASSERT_TRUE(m_shell.waitForStarted(10000));
        // Wait until the stand-in owns its name.
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("probe"));
        for (int i = 0; i < 200; ++i) {
            if (bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")))
                break;
            QThread::msleep(20);
        }
        ASSERT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")));
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    }
    void TearDown() override
    {
        m_shell.kill();
        m_shell.waitForFinished();
        m_bus.kill();
        m_bus.waitForFinished();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress);
        StandIns::TearDown();
    }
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
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";")));
    EXPECT_TRUE(sent[0].contains(QStringLiteral("d.writeConfig(\"Image\", image);")));
    // The URI is percent-encoded, so the script's string needs no escapes.
    EXPECT_TRUE(sent[0].contains(QStringLiteral("var uri = \"%1\";").arg(uri))) << sent[0].toStdString();
}

TEST_F(Plasma, FailureIsReported)
{
    writeText(dir.filePath(QStringLiteral("fail")), "");
    platform::Status s = show(QStringLiteral("kde"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("desktops is not defined"))) << s.error().toStdString();
}

TEST_F(Plasma, WrongReadBackIsReported)
{
    writeText(dir.filePath(QStringLiteral("lie")), "");
    platform::Status s = show(QStringLiteral("kde"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains(QStringLiteral("elsewhere.png"))) << s.error().toStdString();
}

// Three screens, two of them the monitors of the picture: each of those
// desktops shows its monitor's piece, the third the whole picture.
TEST_F(Plasma, EachDesktopGetsThePieceOfItsScreen)
{
    writeText(dir.filePath(QStringLiteral("screens")), "0 0 20 20\n20 0 20 20\n40 0 20 20\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fresh).path()));
    QImage screen(40, 20, QImage::Format_RGB32);
    screen.fill(qRgb(200, 0, 0));
    platform::Status s = show(QStringLiteral("kde"), &screen,
        { { QStringLiteral("DP-2"), QRect(20, 0, 20, 20) }, { QStringLiteral("HDMI-1"), QRect(0, 0, 20, 20) } });
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QJsonArray desktops = QJsonDocument::fromJson(readAll(dir.filePath(QStringLiteral("state")))).array();
    ASSERT_EQ(desktops.size(), 3);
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

// The real gsettings over its key-file backend in a private home.
class RealGsettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
            GTEST_SKIP() << "gsettings is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(home.isValid());
        for (const QByteArray& n : kNames)
            m_old.append(qgetenv(n.constData()));
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(home.path()));
        if (gsettings({ QStringLiteral("list-keys"), kSchema }).value_or(QString()).isEmpty())
            GTEST_SKIP() << "the GNOME desktop schemas are not installed (scripts/setup.sh installs them)";
    }
    void TearDown() override
    {
        for (qsizetype i = 0; i < m_old.size(); ++i)
            qputenv(kNames[i].constData(), m_old[i]);
    }
    // What it prints; nothing when it fails.
    static std::optional<QString> gsettings(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("gsettings"), args);
        p.waitForFinished(10000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    const QString kSchema = QStringLiteral("org.gnome.desktop.background");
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
    p.freshPath = home.filePath(QStringLiteral("desktop-000000000000001-000001-7.png"));
    const platform::Status shown = backend.value()->show(p);
    EXPECT_TRUE(shown.ok()) << shown.error().toStdString();
    EXPECT_EQ(
        gsettings({ QStringLiteral("get"), kSchema, QStringLiteral("picture-options") }), QStringLiteral("'spanned'"));
    EXPECT_TRUE(readAll(home.filePath(QStringLiteral("config/glib-2.0/settings/keyfile"))).contains("spanned"));
}

// A string set the way the backends set it reads back the same from what
// gsettings prints, whatever escapes GLib chose (a path with a line break
// in it was once reported as not taken).
TEST_F(RealGsettings, StringsReadBackAsTheyWereSet)
{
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
        ASSERT_TRUE(gsettings(
            { QStringLiteral("set"), kSchema, QStringLiteral("picture-uri"), platform::gvariantString(sample) }));
        const std::optional<QString> printed
            = gsettings({ QStringLiteral("get"), kSchema, QStringLiteral("picture-uri") });
        ASSERT_TRUE(printed);
        EXPECT_EQ(platform::parseGvariantString(*printed), sample) << printed->toStdString();
    }
}

TEST(DesktopBackendChoice, ByVariableOrDetected)
{
    struct Case {
        const char* choice;
        const char* current;
        const char* display;
        const char* expected;
    };
    for (const Case& c : { Case { "", "ubuntu:GNOME", ":0", "gnome" }, Case { "", "X-Cinnamon", ":0", "cinnamon" },
             Case { "", "MATE", ":0", "mate" }, Case { "", "KDE", "", "kde" }, Case { "", "XFCE", ":1", "xfce" },
             Case { "", "openbox", ":1", "x11" }, Case { "", "", "", "none" }, Case { "X11", "KDE", "", "x11" },
             Case { "none", "GNOME", ":0", "none" } }) {
        auto r = platform::chooseDesktopBackend(
            QString::fromLatin1(c.choice), QString::fromLatin1(c.current), QString::fromLatin1(c.display));
        ASSERT_TRUE(r.ok()) << c.choice;
        EXPECT_EQ(*r, QString::fromLatin1(c.expected)) << c.choice << " " << c.current;
    }
    EXPECT_FALSE(platform::chooseDesktopBackend(QStringLiteral("wayland"), {}, {}).ok());
    EXPECT_FALSE(platform::makeDesktopBackend(QStringLiteral("x11"), QString()).ok());
}

} // namespace
