// SPDX-License-Identifier: MIT
// Stand-in for Plasma's desktop scripting interface on a private session
// bus, for the kde backend tests. Records every script in
// $STANDIN_DIR/calls (separated by "----" lines) and answers like the shell
// with two desktops: a script that calls writeConfig("Image", image) sets both,
// one that calls readConfig prints "<plugin> <image>" per desktop.
//   $STANDIN_DIR/fail   present: every call answers a D-Bus error
//   $STANDIN_DIR/lie    present: the second desktop reads back another image
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>

namespace
{

QString unescapeJs(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar n = s[++i];
        if (n == u'u' && i + 4 < s.size()) {
            out += QChar(s.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else {
            out += n;
        }
    }
    return out;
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
        const QRegularExpression uri(QStringLiteral("var uri = \"(.*)\";"));
        const QRegularExpressionMatch m = uri.match(script);
        if (m.hasMatch() && script.contains(QStringLiteral("writeConfig(\"Image\", image)"))) {
            m_plugin = script.contains(QStringLiteral("wallpaperPlugin = \"org.kde.image\""))
                ? QStringLiteral("org.kde.image")
                : QStringLiteral("other");
            m_image = unescapeJs(m.captured(1));
            return {};
        }
        if (script.contains(QStringLiteral("readConfig(\"Image\")"))) {
            const QString second
                = QFile::exists(m_dir + QStringLiteral("/lie")) ? QStringLiteral("file:///elsewhere.png") : m_image;
            return m_plugin + u' ' + m_image + u'\n' + m_plugin + u' ' + second + u'\n';
        }
        return {};
    }

private:
    QString m_dir;
    QString m_plugin = QStringLiteral("org.kde.slideshow");
    QString m_image;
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
