// SPDX-License-Identifier: MIT
// Stand-in for Plasma's desktop scripting interface on a private session
// bus, for the kde backend tests. Runs each script in a JavaScript engine
// with the calls Plasma offers that the backend uses (desktops(), a
// desktop's screen, wallpaperPlugin, currentConfigGroup, writeConfig and
// readConfig, screenGeometry(), print()), over desktops that keep their
// settings from one call to the next. Records every script in
// $STANDIN_DIR/calls (separated by "----" lines) and the desktops after each
// call in $STANDIN_DIR/state (JSON).
//   $STANDIN_DIR/screens  one "x y width height" line per screen, one
//                         desktop each (default: two 1920x1080 side by side)
//   $STANDIN_DIR/fail     present: every call answers a D-Bus error
//   $STANDIN_DIR/lie      present: the second desktop reads back another image
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

const char* const kPrelude = R"js(
var __out = "";
function print(s) { __out += String(s); }
function screenGeometry(i) { return __screens[i]; }
function desktops() {
    return __state.map(function (s, i) {
        var group = [];
        return {
            screen: i,
            get wallpaperPlugin() { return s.plugin; },
            set wallpaperPlugin(v) { s.plugin = String(v); },
            get currentConfigGroup() { return group; },
            set currentConfigGroup(v) { group = v; },
            writeConfig: function (key, value) { s.config[group.join("/") + "/" + key] = String(value); },
            readConfig: function (key) {
                var v = s.config[group.join("/") + "/" + key];
                return v === undefined ? "" : v;
            }
        };
    });
}
)js";

const QString kImageKey = QStringLiteral("Wallpaper/org.kde.image/General/Image");

QJsonArray readScreens(const QString& path)
{
    QJsonArray screens;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> n = line.simplified().split(' ');
            if (n.size() == 4)
                screens.append(
                    QJsonObject { { QStringLiteral("x"), n[0].toInt() }, { QStringLiteral("y"), n[1].toInt() },
                        { QStringLiteral("width"), n[2].toInt() }, { QStringLiteral("height"), n[3].toInt() } });
        }
    }
    if (screens.isEmpty())
        for (const int x : { 0, 1920 })
            screens.append(QJsonObject { { QStringLiteral("x"), x }, { QStringLiteral("y"), 0 },
                { QStringLiteral("width"), 1920 }, { QStringLiteral("height"), 1080 } });
    return screens;
}

} // namespace

class PlasmaShell : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    explicit PlasmaShell(QString dir)
        : m_dir(std::move(dir))
    {
    }

public slots:
    QString evaluateScript(const QString& script)
    {
        QFile calls(m_dir + QStringLiteral("/calls"));
        if (calls.open(QIODevice::Append))
            calls.write(script.toUtf8() + "\n----\n");
        if (QFile::exists(m_dir + QStringLiteral("/fail"))) {
            sendErrorReply(
                QStringLiteral("org.kde.plasmashell.evaluateScript"), QStringLiteral("Error: desktops is not defined"));
            return {};
        }
        // Read at each call, so a test can lay out the screens after start.
        const QJsonArray screens = readScreens(m_dir + QStringLiteral("/screens"));
        while (m_state.size() < screens.size())
            m_state.append(QJsonObject { { QStringLiteral("plugin"), QStringLiteral("org.kde.slideshow") },
                { QStringLiteral("config"), QJsonObject() } });
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("__screens"), engine.toScriptValue(screens.toVariantList()));
        engine.globalObject().setProperty(QStringLiteral("__state"), engine.toScriptValue(m_state.toVariantList()));
        QJSValue result = engine.evaluate(QString::fromUtf8(kPrelude));
        if (!result.isError())
            result = engine.evaluate(script);
        if (result.isError()) {
            sendErrorReply(QStringLiteral("org.kde.plasmashell.evaluateScript"), result.toString());
            return {};
        }
        m_state = QJsonArray::fromVariantList(
            engine.globalObject().property(QStringLiteral("__state")).toVariant().toList());
        if (QFile::exists(m_dir + QStringLiteral("/lie")) && m_state.size() > 1) {
            QJsonObject second = m_state[1].toObject();
            QJsonObject config = second[QStringLiteral("config")].toObject();
            config[kImageKey] = QStringLiteral("file:///elsewhere.png");
            second[QStringLiteral("config")] = config;
            m_state[1] = second;
        }
        QFile state(m_dir + QStringLiteral("/state"));
        if (state.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.write(QJsonDocument(m_state).toJson());
        return engine.globalObject().property(QStringLiteral("__out")).toString();
    }

private:
    QString m_dir;
    QJsonArray m_state;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PlasmaShell shell(qEnvironmentVariable("STANDIN_DIR"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/PlasmaShell"), &shell, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.kde.plasmashell")))
        return 1;
    return app.exec();
}

#include "plasma_standin.moc"
