// SPDX-License-Identifier: MIT
#include "backends.h"
#include "xbackedbackend.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace platform::backends
{

namespace
{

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

} // namespace

std::unique_ptr<DesktopBackend> makeKdeBackend(const QString& display) { return std::make_unique<KdeBackend>(display); }

} // namespace platform::backends
