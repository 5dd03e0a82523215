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
        // Each desktop (one per screen) takes the piece of the monitor its
        // screen is; the whole picture where none is. With Qt's scaling
        // Plasma tells screens in logical pixels (a 960x1080 output at
        // factor 2 is 480x540 at half its place), so a screen is a monitor
        // when its geometry times one factor is the monitor's, within a
        // logical pixel.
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
        const QString matching
            = QStringLiteral("var pieces = [%1];\n"
                             "function pieceOf(g) {\n"
                             "    for (var j = 0; g && g.width > 0 && g.height > 0 && j < pieces.length; j++) {\n"
                             "        var p = pieces[j];\n"
                             "        var f = p[2] / g.width;\n"
                             "        if (f < 0.99)\n"
                             "            continue;\n"
                             "        var near = function(a, b) { return Math.abs(a - b) <= Math.max(1, f); };\n"
                             "        if (near(g.x * f, p[0]) && near(g.y * f, p[1]) && near(g.height * f, p[3]))\n"
                             "            return p[4];\n"
                             "    }\n"
                             "    return null;\n"
                             "}\n")
                  .arg(rows.join(QStringLiteral(", ")));
        const QString script = QStringLiteral("var uri = %1;\n").arg(javascriptString(uri)) + matching
            + QStringLiteral("var all = desktops();\n"
                             "for (var i = 0; i < all.length; i++) {\n"
                             "    var d = all[i];\n"
                             "    var image = pieces.length > 0 ? pieceOf(screenGeometry(d.screen)) : null;\n"
                             "    d.wallpaperPlugin = \"org.kde.image\";\n"
                             "    d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n"
                             "    d.writeConfig(\"FillMode\", 0);\n"
                             "    d.writeConfig(\"Image\", image || uri);\n"
                             "}\n");
        Result<QString> set = evaluate(script);
        if (!set)
            return fail(set.error());
        // Read back with what each desktop should show: its monitor's piece,
        // or the whole picture on a screen that is no monitor of ours.
        Result<QString> got = evaluate(QStringLiteral("var uri = %1;\n").arg(javascriptString(uri)) + matching
            + QStringLiteral(
                "var all = desktops();\n"
                "for (var i = 0; i < all.length; i++) {\n"
                "    var d = all[i];\n"
                "    var wanted = (pieces.length > 0 ? pieceOf(screenGeometry(d.screen)) : null) || uri;\n"
                "    d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n"
                "    print(wanted + \" \" + d.wallpaperPlugin + \" \" + d.readConfig(\"Image\") + \"\\n\");\n"
                "}\n"));
        if (!got)
            return fail(got.error());
        const QStringList lines = got->split(u'\n', Qt::SkipEmptyParts);
        if (lines.isEmpty())
            return fail(QStringLiteral("Plasma reports no desktop to put the wallpaper on"));
        for (const QString& line : lines) {
            // URIs are percent-encoded: no blank inside one.
            const QStringList f = line.trimmed().split(u' ');
            const QString wanted = f.value(0);
            const QString shown = f.mid(1).join(u' ');
            if (!uris.contains(wanted) || shown != QStringLiteral("org.kde.image ") + wanted)
                return fail(
                    QStringLiteral("Plasma reads back \"%1\" instead of \"org.kde.image %2\"").arg(shown, wanted));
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
