// SPDX-License-Identifier: MIT
#include "profile.h"

#include "desktopmirror.h"
#include "inifile.h"

namespace platform
{

namespace
{

bool hasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// Copies text into the caller's buffer the way the profile calls do.
std::uint32_t copyString(const QString& text, QString& buffer, std::uint32_t size)
{
    if (size == 0)
        return 0;
    // At most size - 1 characters fit before the zero: "abcdef" with size 4 copies "abc", puts the
    // zero at index 3 and returns 3. The buffer only grows, and characters after the zero keep
    // their old values.
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(size) - 1);
    if (buffer.size() < n + 1)
        buffer.resize(n + 1, QChar(u'\0'));
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = text[i];
    buffer[n] = QChar(u'\0');
    return static_cast<std::uint32_t>(n);
}

// Names each ended by a zero, one more zero at the end; cut short, the
// list ends in two zeros and the call reports size - 2.
std::uint32_t copyList(const QStringList& names, QString& buffer, std::uint32_t size)
{
    QString all;
    for (const QString& n : names) {
        all += n;
        all += QChar(u'\0');
    }
    all += QChar(u'\0');
    // The list fits when its length, counting every zero, is at most size: names "a" and "bc" make
    // "a\0bc\0\0", 6 characters, and the call returns 5.
    if (all.size() <= qsizetype(size)) {
        if (buffer.size() < all.size())
            buffer.resize(all.size(), QChar(u'\0'));
        for (qsizetype i = 0; i < all.size(); ++i)
            buffer[i] = all[i];
        return static_cast<std::uint32_t>(all.size() - 1);
    }
    // With room for fewer than two characters no double zero fits, so size 1 gives an empty string
    // and size 0 gives nothing.
    if (size < 2)
        return copyString(QString(), buffer, size);
    // Cut short, the first size - 2 characters are kept, cutting a name if need be, and two zeros
    // follow: "a\0bc\0\0" with size 5 gives "a\0b\0\0" and returns 3.
    const qsizetype n = qsizetype(size) - 2;
    if (buffer.size() < qsizetype(size))
        buffer.resize(size, QChar(u'\0'));
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = all[i];
    buffer[n] = QChar(u'\0');
    buffer[n + 1] = QChar(u'\0');
    return static_cast<std::uint32_t>(n);
}

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace

Profile::Profile(const DosWorld& world, const Environment& environment)
    : m_world(world)
    , m_environment(environment)
{
}

Result<QString> Profile::hostPath(const QString& fileName) const
{
    if (fileName.trimmed().isEmpty())
        return fail(QStringLiteral("A profile file name is empty."));
    // A separator or a colon makes the name a DOS path taken as it stands, so "C:WIN.INI" is not
    // looked up in the Windows directory.
    if (fileName.contains(u'\\') || fileName.contains(u'/') || fileName.contains(u':'))
        return m_world.toHost(fileName);
    QString windir = m_environment.windowsDirectory();
    // Trailing backslashes are dropped so that "C:\WINDOWS\" joined with the name gets one
    // separator.
    while (windir.endsWith(u'\\'))
        windir.chop(1);
    return m_world.toHost(windir + u'\\' + fileName);
}

std::uint32_t Profile::GetProfileStringA(const std::optional<QString>& section, const std::optional<QString>& key,
    const std::optional<QString>& defaultValue, QString& buffer, std::uint32_t size) const
{
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, QStringLiteral("WIN.INI"));
}

Status Profile::WriteProfileStringA(
    const std::optional<QString>& section, const std::optional<QString>& key, const std::optional<QString>& value) const
{
    return WritePrivateProfileStringA(section, key, value, QStringLiteral("WIN.INI"));
}

std::uint32_t Profile::GetPrivateProfileStringA(const std::optional<QString>& section,
    const std::optional<QString>& key, const std::optional<QString>& defaultValue, QString& buffer, std::uint32_t size,
    const QString& fileName) const
{
    // Trailing blanks are cut from the default only; values found in the file keep theirs.
    const QString fallback = withoutTrailingBlanks(defaultValue.value_or(QString()));
    IniDocument doc;
    // A blank name or an unreadable file leaves doc empty, so the call gives the default or an
    // empty list instead of failing.
    if (Result<QString> path = hostPath(fileName)) {
        if (Result<IniDocument> loaded = loadIniFile(path.value()))
            doc = std::move(loaded.value());
    }
    if (!section)
        return copyList(doc.sectionNames(), buffer, size);
    // A section that has no keys or does not exist gives the default, not an empty list.
    if (!key) {
        const QStringList names = doc.keyNames(*section);
        if (names.isEmpty())
            return copyString(fallback, buffer, size);
        return copyList(names, buffer, size);
    }
    return copyString(doc.value(*section, *key).value_or(fallback), buffer, size);
}

Status Profile::WritePrivateProfileStringA(const std::optional<QString>& section, const std::optional<QString>& key,
    const std::optional<QString>& value, const QString& fileName) const
{
    // Without a section, only the call with key and value both null succeeds.
    if (!section) {
        if (!key && !value)
            return {}; // "flush the cache": there is none
        return fail(QStringLiteral("%1: a profile write needs a section name.").arg(fileName));
    }
    const QString sectionName = section->trimmed();
    // Line breaks and "]" are looked for in the raw name, while emptiness is judged after
    // trimming, so "  " is refused.
    if (sectionName.isEmpty() || hasLineBreak(*section) || section->contains(u']'))
        return fail(QStringLiteral("%1: the section name \"%2\" cannot be written.").arg(fileName, *section));
    if (key) {
        const QString keyName = key->trimmed();
        if (keyName.isEmpty() || hasLineBreak(*key) || keyName.startsWith(u'[') || keyName.startsWith(u';')
            || key->contains(u'='))
            return fail(QStringLiteral("%1: the key name \"%2\" cannot be written.").arg(fileName, *key));
    }
    if (value && hasLineBreak(*value))
        return fail(QStringLiteral("%1: a value with a line break cannot be written.").arg(fileName));

    Result<QString> path = hostPath(fileName);
    if (!path)
        return fail(path.error());
    // With a key, the value is set, or the key deleted when the value is null. With no key, the
    // section is removed, and the last argument checks that the written document no longer has it.
    auto update = [&](FileLocking locking) {
        if (key)
            return updateIniValue(path.value(), sectionName, *key, value, locking);
        return updateIniFile(
            path.value(), [&](IniDocument& doc) { return doc.removeSection(sectionName); }, locking,
            [&](const IniDocument& written) { return !written.hasSection(sectionName); });
    };

    DesktopMirror mirror(m_world, m_environment);
    // The registry is written too only for [Desktop] keys that DesktopMirror mirrors, in the
    // WIN.INI file itself; a null key, which removes the section, counts as mirrored.
    const bool mirrored = DesktopMirror::isDesktopSection(sectionName) && (!key || DesktopMirror::isMirrored(*key))
        && mirror.isWinIni(path.value());
    if (!mirrored)
        return update(FileLocking::Take);

    // Both stores stay locked over the INI write and the registry write, so update is told that
    // the lock is already held.
    const Result<DesktopMirror::Locks> locks = mirror.lockBoth();
    if (!locks)
        return fail(locks.error());
    // When the INI write fails the registry is left alone; when the registry write fails, the INI
    // change stays.
    if (Status s = update(FileLocking::Held); !s)
        return s;
    if (!key)
        return mirror.removeAllFromRegistry();
    return mirror.toRegistry(key->trimmed(), value);
}

} // namespace platform
