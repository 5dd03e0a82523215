// SPDX-License-Identifier: MIT
#include "desktopbackend.h"

#include "externalcommand.h"
#include "fastpng.h"
#include "x11root.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace platform
{

namespace
{

constexpr int kToolTimeoutMs = 10000;

QString fileUri(const QString& hostPath) { return QUrl::fromLocalFile(hostPath).toString(QUrl::FullyEncoded); }

// One monitor's piece of the picture and the file that holds it.
struct Piece {
    DesktopMonitor monitor;
    QString path;
};

// Each monitor's piece of the composed picture, written beside the fresh
// file; the fresh file itself when one monitor covers the whole screen.
Result<QList<Piece>> writePieces(const DesktopPicture& picture)
{
    const QList<DesktopMonitor>& monitors = picture.monitors;
    if (picture.screen == nullptr || monitors.isEmpty()
        || (monitors.size() == 1 && monitors.front().rect == picture.screen->rect()))
        return QList<Piece> { { monitors.value(0), picture.freshPath } };
    const QString stem
        = picture.freshPath.endsWith(QStringLiteral(".png")) ? picture.freshPath.chopped(4) : picture.freshPath;
    QList<Piece> pieces;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QString path = stem + QStringLiteral("-m%1.png").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        Status written = writeFastPng(picture.screen->copy(monitors[i].rect & picture.screen->rect()), file);
        if (!written)
            return fail(QStringLiteral("%1: %2").arg(path, written.error()));
        pieces.append({ monitors[i], path });
    }
    return pieces;
}

// Screen size and screen saver through the X display, shared by every backend.
class XBackedBackend : public DesktopBackend
{
public:
    explicit XBackedBackend(QString display)
        : m_display(std::move(display))
    {
    }
    QSize screenSize() const override
    {
        if (m_display.isEmpty())
            return {};
        Result<X11Root*> x = root();
        return x ? x.value()->screenSize() : QSize();
    }
    QList<DesktopMonitor> monitors() const override
    {
        if (m_display.isEmpty())
            return {};
        Result<X11Root*> x = root();
        return x ? x.value()->monitors() : QList<DesktopMonitor>();
    }
    Status setScreenSaver(int timeoutSeconds) override
    {
        if (m_display.isEmpty())
            return {};
        Result<X11Root*> x = root();
        if (!x)
            return fail(x.error());
        return x.value()->setScreenSaver(timeoutSeconds);
    }

protected:
    // One connection, opened on first use and kept: a change asks for the
    // screen, its monitors and sets the picture, and a connection each
    // cost time and could be refused by a busy server.
    Result<X11Root*> root() const
    {
        if (!m_root) {
            Result<X11Root> opened = X11Root::open(m_display);
            if (!opened)
                return fail(opened.error());
            m_root.emplace(std::move(opened.value()));
        }
        return &*m_root;
    }

    QString m_display;

private:
    mutable std::optional<X11Root> m_root;
};

class NoneBackend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("none"); }
    bool readsFile() const override { return false; }
    Status show(const DesktopPicture&) override { return {}; }
};

class X11Backend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("x11"); }
    bool readsFile() const override { return false; }
    bool showsWithoutFile() const override { return true; }
    Status show(const DesktopPicture& picture) override
    {
        Result<X11Root*> x = root();
        if (!x)
            return fail(x.error());
        if (picture.tile != nullptr)
            return x.value()->setRootPicture(QImage(), picture.tile, picture.tileOrigin);
        return x.value()->setRootPicture(*picture.screen);
    }
};

// GNOME, MATE and Cinnamon keep the wallpaper in gsettings.
class GsettingsBackend final : public XBackedBackend
{
public:
    struct Keys {
        QString name;
        QString schema;
        QStringList uriKeys; // take a file URI
        QString pathKey; // takes a plain path
        QString slideshowSchema; // its "slideshow-enabled" is switched off
    };
    GsettingsBackend(Keys keys, QString display)
        : XBackedBackend(std::move(display))
        , m_keys(std::move(keys))
    {
    }
    QString name() const override { return m_keys.name; }
    bool readsFile() const override { return true; }

    Status show(const DesktopPicture& picture) override
    {
        Result<QString> listed
            = runCommand(QStringLiteral("gsettings"), { QStringLiteral("list-keys"), m_keys.schema }, kToolTimeoutMs);
        if (!listed)
            return fail(listed.error());
        const QStringList existing = listed->split(u'\n', Qt::SkipEmptyParts);

        struct Setting {
            QString schema;
            QString key;
            QString value;
            bool text; // a string, quoted for gsettings; else an enum or boolean as written
        };
        QList<Setting> settings;
        if (!m_keys.slideshowSchema.isEmpty())
            settings.append(
                { m_keys.slideshowSchema, QStringLiteral("slideshow-enabled"), QStringLiteral("false"), false });
        settings.append({ m_keys.schema, QStringLiteral("picture-options"), QStringLiteral("spanned"), true });
        for (const QString& key : m_keys.uriKeys)
            if (existing.contains(key)) // picture-uri-dark exists from GNOME 42 on
                settings.append({ m_keys.schema, key, fileUri(picture.freshPath), true });
        if (!m_keys.pathKey.isEmpty())
            settings.append({ m_keys.schema, m_keys.pathKey, picture.freshPath, true });

        const QString gsettings = QStringLiteral("gsettings");
        for (const Setting& s : settings) {
            Result<QString> set = runCommand(gsettings,
                { QStringLiteral("set"), s.schema, s.key, s.text ? gvariantString(s.value) : s.value }, kToolTimeoutMs);
            if (!set)
                return fail(set.error());
        }
        for (const Setting& s : settings) {
            Result<QString> got = runCommand(gsettings, { QStringLiteral("get"), s.schema, s.key }, kToolTimeoutMs);
            if (!got)
                return fail(got.error());
            const QString value = s.text ? parseGvariantString(*got) : got->trimmed();
            if (value != s.value)
                return fail(QStringLiteral("gsettings: %1 %2 reads back %3 instead of %4")
                                .arg(s.schema, s.key, got->trimmed(), s.value));
        }
        return {};
    }

private:
    Keys m_keys;
};

// Plasma: its desktop scripting interface on the session bus.
class KdeBackend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("kde"); }
    bool readsFile() const override { return true; }

    Status show(const DesktopPicture& picture) override
    {
        const QString uri = fileUri(picture.freshPath);
        Result<QList<Piece>> pieces = writePieces(picture);
        if (!pieces)
            return fail(pieces.error());
        // Each desktop (one per screen) takes the piece of the monitor whose
        // rectangle its screen has; the whole picture where none matches.
        QStringList uris { uri };
        QStringList rows;
        if (pieces->size() > 1) {
            for (const Piece& p : *pieces) {
                uris.append(fileUri(p.path));
                const QRect& r = p.monitor.rect;
                rows.append(QStringLiteral("[%1, %2, %3, %4, %5]")
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())
                                .arg(javascriptString(uris.last())));
            }
        }
        const QString script
            = QStringLiteral("var uri = %1;\n"
                             "var pieces = [%2];\n"
                             "var all = desktops();\n"
                             "for (var i = 0; i < all.length; i++) {\n"
                             "    var d = all[i];\n"
                             "    var image = uri;\n"
                             "    var g = pieces.length > 0 ? screenGeometry(d.screen) : null;\n"
                             "    for (var j = 0; g && j < pieces.length; j++) {\n"
                             "        var p = pieces[j];\n"
                             "        if (g.x == p[0] && g.y == p[1] && g.width == p[2] && g.height == p[3])\n"
                             "            image = p[4];\n"
                             "    }\n"
                             "    d.wallpaperPlugin = \"org.kde.image\";\n"
                             "    d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n"
                             "    d.writeConfig(\"FillMode\", 0);\n"
                             "    d.writeConfig(\"Image\", image);\n"
                             "}\n")
                  .arg(javascriptString(uri), rows.join(QStringLiteral(", ")));
        Result<QString> set = evaluate(script);
        if (!set)
            return fail(set.error());
        Result<QString> got = evaluate(
            QStringLiteral("var all = desktops();\n"
                           "for (var i = 0; i < all.length; i++) {\n"
                           "    var d = all[i];\n"
                           "    d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n"
                           "    print(d.wallpaperPlugin + \" \" + d.readConfig(\"Image\") + \"\\n\");\n"
                           "}\n"));
        if (!got)
            return fail(got.error());
        const QStringList lines = got->split(u'\n', Qt::SkipEmptyParts);
        if (lines.isEmpty())
            return fail(QStringLiteral("Plasma reports no desktop to put the wallpaper on"));
        for (const QString& line : lines) {
            const QString shown = line.trimmed();
            if (!shown.startsWith(QStringLiteral("org.kde.image "))
                || !uris.contains(shown.mid(int(qstrlen("org.kde.image ")))))
                return fail(QStringLiteral("Plasma reads back \"%1\" instead of \"org.kde.image %2\"")
                                .arg(shown, uris.join(QStringLiteral("\" or \""))));
        }
        return {};
    }

private:
    static Result<QString> evaluate(const QString& script)
    {
        // By the address in the environment now, not libdbus's first answer,
        // so a restarted session bus is found again.
        const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        QDBusConnection bus = address.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(address, QStringLiteral("vellumax-desktop ") + address);
        if (!bus.isConnected())
            return fail(QStringLiteral("no D-Bus session bus: %1").arg(bus.lastError().message()));
        QDBusInterface shell(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
            QStringLiteral("org.kde.PlasmaShell"), bus);
        shell.setTimeout(kToolTimeoutMs);
        QDBusReply<QString> reply = shell.call(QStringLiteral("evaluateScript"), script);
        if (!reply.isValid())
            return fail(QStringLiteral("Plasma's evaluateScript failed: %1 %2")
                            .arg(reply.error().name(), reply.error().message()));
        return reply.value();
    }
};

// Xfce: xfconf's xfce4-desktop channel, one property set per monitor and
// workspace.
class XfceBackend final : public XBackedBackend
{
public:
    using XBackedBackend::XBackedBackend;
    QString name() const override { return QStringLiteral("xfce"); }
    bool readsFile() const override { return true; }

    Status show(const DesktopPicture& picture) override
    {
        const QString channel = QStringLiteral("xfce4-desktop");
        Result<QString> listed = runCommand(
            QStringLiteral("xfconf-query"), { QStringLiteral("-c"), channel, QStringLiteral("-l") }, kToolTimeoutMs);
        if (!listed)
            return fail(listed.error());
        const QStringList properties = listed->split(u'\n', Qt::SkipEmptyParts);
        QStringList images;
        for (const QString& p : properties)
            if (p.startsWith(QStringLiteral("/backdrop/")) && p.endsWith(QStringLiteral("/last-image")))
                images.append(p.trimmed());
        if (images.isEmpty())
            return fail(
                QStringLiteral("xfconf-query: the xfce4-desktop channel names no monitor (is xfdesktop running?)"));

        auto query = [&](QStringList args) {
            args.prepend(channel);
            args.prepend(QStringLiteral("-c"));
            return runCommand(QStringLiteral("xfconf-query"), args, kToolTimeoutMs);
        };
        Result<QList<Piece>> pieces = writePieces(picture);
        if (!pieces)
            return fail(pieces.error());
        // The property names the monitor by its RandR name (older versions:
        // by its number).
        auto pieceFor = [&](const QString& property) {
            for (const QString& part : property.split(u'/')) {
                if (!part.startsWith(QStringLiteral("monitor")))
                    continue;
                const QString name = part.mid(int(qstrlen("monitor")));
                for (const Piece& p : *pieces)
                    if (p.monitor.name == name)
                        return p.path;
                bool number = false;
                const int index = name.toInt(&number);
                if (number && index >= 0 && index < pieces->size())
                    return (*pieces)[index].path;
            }
            return pieces->size() == 1 ? pieces->front().path : picture.freshPath;
        };
        for (const QString& image : images) {
            const QString base = image.chopped(int(qstrlen("/last-image")));
            const QString style = base + QStringLiteral("/image-style");
            const QString cycle = base + QStringLiteral("/backdrop-cycle-enable");
            Result<QString> r = properties.contains(style)
                ? query({ QStringLiteral("-p"), style, QStringLiteral("-s"), QStringLiteral("3") })
                : query({ QStringLiteral("-p"), style, QStringLiteral("-n"), QStringLiteral("-t"),
                    QStringLiteral("int"), QStringLiteral("-s"), QStringLiteral("3") });
            if (!r)
                return fail(r.error());
            if (properties.contains(cycle)) {
                r = query({ QStringLiteral("-p"), cycle, QStringLiteral("-s"), QStringLiteral("false") });
                if (!r)
                    return fail(r.error());
            }
            r = query({ QStringLiteral("-p"), image, QStringLiteral("-s"), pieceFor(image) });
            if (!r)
                return fail(r.error());
        }
        for (const QString& image : images) {
            Result<QString> got = query({ QStringLiteral("-p"), image });
            if (!got)
                return fail(got.error());
            if (const QString wanted = pieceFor(image); *got != wanted)
                return fail(
                    QStringLiteral("xfconf-query: %1 reads back \"%2\" instead of \"%3\"").arg(image, *got, wanted));
        }
        return {};
    }
};

const QStringList kNames = { QStringLiteral("x11"), QStringLiteral("gnome"), QStringLiteral("mate"),
    QStringLiteral("cinnamon"), QStringLiteral("kde"), QStringLiteral("xfce"), QStringLiteral("none") };

} // namespace

QStringList desktopBackendNames() { return kNames; }

Result<QString> chooseDesktopBackend(const QString& choice, const QString& currentDesktop, const QString& display)
{
    const QString wanted = choice.trimmed().toLower();
    if (!wanted.isEmpty()) {
        if (!kNames.contains(wanted))
            return fail(QStringLiteral("unknown desktop backend \"%1\" in VELLUMAX_DESKTOP (known: %2)")
                            .arg(choice, kNames.join(QStringLiteral(", "))));
        return wanted;
    }
    for (const QString& part : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString d = part.trimmed().toLower();
        if (d == QStringLiteral("gnome") || d == QStringLiteral("unity") || d == QStringLiteral("budgie")
            || d == QStringLiteral("pantheon"))
            return QStringLiteral("gnome");
        if (d == QStringLiteral("mate"))
            return QStringLiteral("mate");
        if (d == QStringLiteral("cinnamon") || d == QStringLiteral("x-cinnamon"))
            return QStringLiteral("cinnamon");
        if (d == QStringLiteral("kde"))
            return QStringLiteral("kde");
        if (d == QStringLiteral("xfce"))
            return QStringLiteral("xfce");
    }
    return display.isEmpty() ? QStringLiteral("none") : QStringLiteral("x11");
}

Result<std::unique_ptr<DesktopBackend>> makeDesktopBackend(const QString& name, const QString& display)
{
    std::unique_ptr<DesktopBackend> b;
    if (name == QStringLiteral("x11")) {
        if (display.isEmpty())
            return fail(QStringLiteral("the x11 desktop backend needs an X display (DISPLAY is not set)"));
        b = std::make_unique<X11Backend>(display);
    } else if (name == QStringLiteral("gnome")) {
        b = std::make_unique<GsettingsBackend>(
            GsettingsBackend::Keys { name, QStringLiteral("org.gnome.desktop.background"),
                { QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark") }, {}, {} },
            display);
    } else if (name == QStringLiteral("cinnamon")) {
        b = std::make_unique<GsettingsBackend>(
            GsettingsBackend::Keys { name, QStringLiteral("org.cinnamon.desktop.background"),
                { QStringLiteral("picture-uri") }, {}, QStringLiteral("org.cinnamon.desktop.background.slideshow") },
            display);
    } else if (name == QStringLiteral("mate")) {
        b = std::make_unique<GsettingsBackend>(GsettingsBackend::Keys { name, QStringLiteral("org.mate.background"), {},
                                                   QStringLiteral("picture-filename"), {} },
            display);
    } else if (name == QStringLiteral("kde")) {
        b = std::make_unique<KdeBackend>(display);
    } else if (name == QStringLiteral("xfce")) {
        b = std::make_unique<XfceBackend>(display);
    } else if (name == QStringLiteral("none")) {
        b = std::make_unique<NoneBackend>(display);
    } else {
        return fail(QStringLiteral("unknown desktop backend \"%1\"").arg(name));
    }
    return b;
}

Result<std::unique_ptr<DesktopBackend>> makeDesktopBackendFromEnvironment()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    Result<QString> name = chooseDesktopBackend(
        qEnvironmentVariable("VELLUMAX_DESKTOP"), qEnvironmentVariable("XDG_CURRENT_DESKTOP"), display);
    if (!name)
        return fail(name.error());
    return makeDesktopBackend(*name, display);
}

QString gvariantString(const QString& text)
{
    QString out = QStringLiteral("'");
    for (QChar c : text) {
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
    }
    return out + u'\'';
}

QString parseGvariantString(const QString& printed)
{
    const QString t = printed.trimmed();
    if (t.size() < 2 || (t.front() != u'\'' && t.front() != u'"') || t.back() != t.front())
        return t;
    QString out;
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == u'\\' && i + 2 < t.size())
            ++i;
        out += t[i];
    }
    return out;
}

QString javascriptString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'"')
            out += u'\\' + QString(c);
        else if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

std::unique_ptr<DesktopBackend> makeDesktopBackendOrNone(const char* program)
{
    if (auto made = makeDesktopBackendFromEnvironment())
        return std::move(made.value());
    else
        std::fprintf(
            stderr, "%s: %s; the desktop picture is only written to desktop.png\n", program, qPrintable(made.error()));
    return std::move(makeDesktopBackend(QStringLiteral("none"), qEnvironmentVariable("DISPLAY")).value());
}

} // namespace platform
