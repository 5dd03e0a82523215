// SPDX-License-Identifier: MIT
#include "backends.h"
#include "platform/externalcommand.h"
#include "xbackedbackend.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <cctype>

namespace platform::backends
{

namespace
{

// A value as the file managers' settings writers leave it: Qt's quotes
// around text with separators in it, and the escapes both use (\\, \",
// \s for a space, \n, \t, Qt's \xHHHH).
QString settingValue(const QString& raw)
{
    QString t = raw;
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"')
        t = t.mid(1, t.size() - 2);
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'\\' || i + 1 >= t.size()) {
            out += t[i];
            continue;
        }
        const QChar e = t[++i];
        if (e == u's')
            out += u' ';
        else if (e == u'n')
            out += u'\n';
        else if (e == u't')
            out += u'\t';
        else if (e == u'x') {
            qsizetype end = i + 1;
            while (end < t.size() && end < i + 5 && std::isxdigit(static_cast<unsigned char>(t[end].toLatin1())))
                ++end;
            bool ok = false;
            const uint code = t.mid(i + 1, end - i - 1).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i = end - 1;
            } else {
                out += e;
            }
        } else {
            out += e;
        }
    }
    return out;
}

// LXQt and LXDE: their file managers draw the desktop and take a wallpaper
// from their command line, which hands it to the running desktop and saves
// it in the profile's settings, read back here.
class PcmanfmBackend final : public XBackedBackend
{
public:
    struct Kind {
        QString name;
        QString program;
        QString mode; // the picture as it is over the whole screen
        QStringList settings; // relative to the configuration folder, first found is read
        QString wallpaperKey;
        QString modeKey; // empty: the mode is not saved where it can be read back
    };
    PcmanfmBackend(Kind kind, QString display)
        : XBackedBackend(std::move(display))
        , m_kind(std::move(kind))
    {
    }
    QString name() const override { return m_kind.name; }
    bool readsFile() const override { return true; }

    Status show(const DesktopPicture& picture) override
    {
        Result<QString> set = runCommand(m_kind.program,
            { QStringLiteral("--set-wallpaper=") + picture.freshPath,
                QStringLiteral("--wallpaper-mode=") + m_kind.mode },
            kToolTimeoutMs);
        if (!set)
            return fail(set.error());
        // The profile's settings: LXQt's session runs the "lxqt" profile,
        // LXDE's "LXDE", a desktop started by hand "default". The one that
        // holds the new picture is the one in use.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The running desktop saves them a moment after the command returns.
        QStringList readings;
        for (int attempt = 0; attempt < kReadBackAttempts; ++attempt) {
            if (attempt > 0)
                QThread::msleep(100);
            readings.clear();
            if (readBack(config, picture.freshPath, readings))
                return {};
        }
        if (readings.isEmpty())
            return fail(QStringLiteral("%1 took the wallpaper but saved no settings to read it back from (%2); is its "
                                       "desktop running?")
                            .arg(m_kind.program, m_kind.settings.join(QStringLiteral(", "))));
        return fail(QStringLiteral("%1: the wallpaper reads back otherwise: %2 (wanted %3)")
                        .arg(m_kind.program, readings.join(QStringLiteral("; ")), picture.freshPath));
    }

private:
    static constexpr int kReadBackAttempts = 20;

    // True when one of the profiles' settings holds the picture; otherwise
    // what each one holds is added to `readings`.
    bool readBack(const QString& config, const QString& wanted, QStringList& readings) const
    {
        for (const QString& relative : m_kind.settings) {
            const QString path = config + u'/' + relative;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // An INI file in the file manager's own sections; a path is
            // written as it is.
            QString wallpaper;
            QString mode;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                const qsizetype equals = line.indexOf(u'=');
                if (equals <= 0)
                    continue;
                const QString key = line.left(equals).trimmed();
                const QString value = settingValue(line.mid(equals + 1).trimmed());
                if (key == m_kind.wallpaperKey)
                    wallpaper = value;
                else if (!m_kind.modeKey.isEmpty() && key == m_kind.modeKey)
                    mode = value;
            }
            if (wallpaper == wanted && (m_kind.modeKey.isEmpty() || mode == m_kind.mode))
                return true;
            readings.append(QStringLiteral("%1 holds %2=%3").arg(path, m_kind.wallpaperKey, wallpaper)
                + (m_kind.modeKey.isEmpty() ? QString() : QStringLiteral(", %1=%2").arg(m_kind.modeKey, mode)));
        }
        return false;
    }

    Kind m_kind;
};

} // namespace

std::unique_ptr<DesktopBackend> makePcmanfmBackend(const QString& name, const QString& display)
{
    using Kind = PcmanfmBackend::Kind;
    if (name == QStringLiteral("lxqt"))
        return std::make_unique<PcmanfmBackend>(
            Kind { name, QStringLiteral("pcmanfm-qt"), QStringLiteral("stretch"),
                { QStringLiteral("pcmanfm-qt/lxqt/settings.conf"), QStringLiteral("pcmanfm-qt/default/settings.conf") },
                QStringLiteral("Wallpaper"), QString() },
            display);
    if (name == QStringLiteral("lxde"))
        return std::make_unique<PcmanfmBackend>(Kind { name, QStringLiteral("pcmanfm"), QStringLiteral("screen"),
                                                    { QStringLiteral("pcmanfm/LXDE/desktop-items-0.conf"),
                                                        QStringLiteral("pcmanfm/default/desktop-items-0.conf") },
                                                    QStringLiteral("wallpaper"), QStringLiteral("wallpaper_mode") },
            display);
    return nullptr;
}

} // namespace platform::backends
