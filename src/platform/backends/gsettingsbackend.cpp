// SPDX-License-Identifier: MIT
#include "backends.h"
#include "platform/externalcommand.h"
#include "xbackedbackend.h"

#include <QStringList>

namespace platform::backends
{

namespace
{

// GNOME, MATE and Cinnamon keep the wallpaper in gsettings.
class GsettingsBackend final : public XBackedBackend
{
public:
    // The schema and keys one desktop uses; an empty uriKeys, pathKey or slideshowSchema means
    // that kind of setting is not written.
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
        // Listing the schema's keys first lets show skip a URI key that the installed schema
        // lacks; if listing fails, show returns before anything is changed.
        Result<QString> listed
            = runCommand(QStringLiteral("gsettings"), { QStringLiteral("list-keys"), m_keys.schema }, kToolTimeoutMs);
        if (!listed)
            return fail(listed.error());
        const QStringList existing = listed->split(u'\n', Qt::SkipEmptyParts);

        // One gsettings write and the value its read-back must equal.
        struct Setting {
            QString schema;
            QString key;
            QString value;
            bool text; // a string, quoted for gsettings; else an enum or boolean as written
        };
        QList<Setting> settings;
        // Settings are written in list order: slideshow off first, then picture-options, then each
        // URI key, then the path key.
        if (!m_keys.slideshowSchema.isEmpty())
            settings.append(
                { m_keys.slideshowSchema, QStringLiteral("slideshow-enabled"), QStringLiteral("false"), false });
        // Marked as text, so it is passed quoted through gvariantString and unquoted by
        // parseGvariantString when read back.
        settings.append({ m_keys.schema, QStringLiteral("picture-options"), QStringLiteral("spanned"), true });
        // Only keys present in list-keys are written; for GNOME a schema without picture-uri-dark
        // gets only picture-uri.
        for (const QString& key : m_keys.uriKeys)
            if (existing.contains(key)) // picture-uri-dark exists from GNOME 42 on
                settings.append({ m_keys.schema, key, fileUri(picture.freshPath), true });
        if (!m_keys.pathKey.isEmpty())
            settings.append({ m_keys.schema, m_keys.pathKey, picture.freshPath, true });

        const QString gsettings = QStringLiteral("gsettings");
        // The first failed set returns at once, leaving the settings before it already written.
        for (const Setting& s : settings) {
            Result<QString> set = runCommand(gsettings,
                { QStringLiteral("set"), s.schema, s.key, s.text ? gvariantString(s.value) : s.value }, kToolTimeoutMs);
            if (!set)
                return fail(set.error());
        }
        // Read-back starts only after every setting is written. Example: slideshow-enabled is set
        // to "false", get returns "false\n", trimming gives "false", and it matches. On a mismatch
        // the error shows the trimmed raw reply.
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

} // namespace

// gnome writes file URIs to picture-uri and picture-uri-dark; cinnamon writes picture-uri and
// switches off its slideshow schema; mate writes a plain path to picture-filename. Any other name
// gives null, so the caller can try something else.
std::unique_ptr<DesktopBackend> makeGsettingsBackend(const QString& name, const QString& display)
{
    using Keys = GsettingsBackend::Keys;
    if (name == QStringLiteral("gnome"))
        return std::make_unique<GsettingsBackend>(
            Keys { name, QStringLiteral("org.gnome.desktop.background"),
                { QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark") }, {}, {} },
            display);
    if (name == QStringLiteral("cinnamon"))
        return std::make_unique<GsettingsBackend>(
            Keys { name, QStringLiteral("org.cinnamon.desktop.background"), { QStringLiteral("picture-uri") }, {},
                QStringLiteral("org.cinnamon.desktop.background.slideshow") },
            display);
    if (name == QStringLiteral("mate"))
        return std::make_unique<GsettingsBackend>(
            Keys { name, QStringLiteral("org.mate.background"), {}, QStringLiteral("picture-filename"), {} }, display);
    return nullptr;
}

} // namespace platform::backends
