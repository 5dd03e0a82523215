// SPDX-License-Identifier: MIT
#include "registry.h"

#include "desktopmirror.h"
#include "regfile.h"

namespace platform
{

namespace
{

// Either CR or LF alone ends a line in user.reg, so a name or text holding one would be split into
// separate lines on the next read; callers refuse it before anything is written.
bool hasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

} // namespace

// Only references are kept, and the file's path is worked out anew through DesktopMirror on each
// call rather than stored.
Registry::Registry(const DosWorld& world, const Environment& environment)
    : m_world(world)
    , m_environment(environment)
{
}

// The path comes from DesktopMirror, so the registry and the WIN.INI mirror name the same
// user.reg.
QString Registry::hostPath() const { return DesktopMirror(m_world, m_environment).userRegPath(); }

QString Registry::unsavedKey(const QString& path, const QString& valueName)
{
    // The path is split and rejoined so that empty components vanish, then lowered; a newline
    // separates path from name. For example, "Software\\\\App\\" and "Size" give
    // "software\app\nsize". Paths and names with line breaks are refused before a value is stored,
    // so the separator cannot occur inside either part.
    return RegDocument::splitPath(path).join(u'\\').toLower() + u'\n' + valueName.toLower();
}

// This is const because m_lastError is mutable, so const queries can record a reason too. A
// successful call leaves the previous reason in place.
long Registry::failWith(long code, QString reason) const
{
    m_lastError = std::move(reason);
    return code;
}

// The root needs no lookup and gives an empty base; any other handle must be one still held in
// m_handles. Rejoining the split parts drops empty components: handle "Software\App" with sub-key
// "\Cfg\\" gives "Software\App\Cfg". The file is not consulted here.
bool Registry::resolve(HKEY key, const QString& subKey, QString* path) const
{
    QString base;
    if (key != HKEY_CURRENT_USER) {
        auto it = m_handles.constFind(key);
        if (it == m_handles.constEnd())
            return false;
        base = it->path;
    }
    QStringList parts = RegDocument::splitPath(base);
    parts += RegDocument::splitPath(subKey);
    *path = parts.join(u'\\');
    return true;
}

// The counter only grows, starting at 0x100 in steps of 4, so every open gets a fresh number even
// for the same path. Closing one handle leaves the others to that key valid.
HKEY Registry::issueHandle(const QString& path)
{
    const HKEY handle = m_nextHandle;
    m_nextHandle += 4;
    m_handles.insert(handle, Handle { path });
    return handle;
}

// The null result pointer is checked first, then the handle, and only then is the file read. A
// handle is issued only when keyExists finds the key's block or a block below it.
long Registry::RegOpenKeyA(HKEY key, const QString& subKey, HKEY* result)
{
    QString path;
    if (!result)
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("RegOpenKeyA: no place for the handle"));
    if (!resolve(key, subKey, &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegOpenKeyA: unknown key handle"));
    // This is a plain read without the file lock; nothing is written.
    Result<RegDocument> doc = loadRegFile(hostPath());
    if (!doc)
        return failWith(ERROR_REGISTRY_IO_FAILED, doc.error());
    if (!doc->keyExists(RegDocument::splitPath(path)))
        return failWith(ERROR_FILE_NOT_FOUND, QStringLiteral("HKEY_CURRENT_USER\\%1: no such key").arg(path));
    *result = issueHandle(path);
    return ERROR_SUCCESS;
}

// The joined path is tested for line breaks because it becomes a header line in the file. The
// handle is issued whether createKey added blocks or found the key already there.
long Registry::RegCreateKeyA(HKEY key, const QString& subKey, HKEY* result)
{
    QString path;
    if (!result)
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("RegCreateKeyA: no place for the handle"));
    if (!resolve(key, subKey, &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegCreateKeyA: unknown key handle"));
    if (hasLineBreak(path))
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("%1: a key name cannot hold that").arg(path));
    const QStringList parts = RegDocument::splitPath(path);
    Status s = updateRegFile(hostPath(), [&](RegDocument& doc) { return doc.createKey(parts); });
    if (!s)
        return failWith(ERROR_REGISTRY_IO_FAILED, s.error());
    *result = issueHandle(path);
    return ERROR_SUCCESS;
}

// Values the file refused are looked up first, so the running program reads back what it set.
// Their size is text length plus one for REG_SZ, and otherwise 4, since only REG_SZ and REG_DWORD
// values reach m_unsaved; for example, "abc" gives 4.
long Registry::findValue(HKEY key, const QString& valueName, FoundValue* found) const
{
    QString path;
    if (!resolve(key, QString(), &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegQueryValueExA: unknown key handle"));
    if (auto unsaved = m_unsaved.constFind(unsavedKey(path, valueName)); unsaved != m_unsaved.constEnd()) {
        found->type = unsaved->type;
        found->text = unsaved->text;
        found->number = unsaved->number;
        found->size = unsaved->type == REG_SZ ? DWORD(unsaved->text.size() + 1) : 4;
        return ERROR_SUCCESS;
    }
    Result<RegDocument> doc = loadRegFile(hostPath());
    if (!doc)
        return failWith(ERROR_REGISTRY_IO_FAILED, doc.error());
    const std::optional<RegDocument::Value> v = doc->value(RegDocument::splitPath(path), valueName);
    if (!v)
        return failWith(
            ERROR_FILE_NOT_FOUND, QStringLiteral("HKEY_CURRENT_USER\\%1: no value \"%2\"").arg(path, valueName));
    found->type = v->type;
    found->text = v->text;
    found->number = v->number;
    // Types other than REG_SZ and REG_DWORD report the byte count the file recorded in dataSize.
    found->size = v->type == REG_SZ ? DWORD(v->text.size() + 1) : v->type == REG_DWORD ? 4 : v->dataSize;
    return ERROR_SUCCESS;
}

long Registry::RegQueryValueExA(
    HKEY key, const QString& valueName, std::nullptr_t, DWORD* type, std::nullptr_t, DWORD* size) const
{
    FoundValue v;
    if (long r = findValue(key, valueName, &v); r != ERROR_SUCCESS)
        return r;
    if (type)
        *type = v.type;
    if (size)
        *size = v.size;
    return ERROR_SUCCESS;
}

// *type is filled before any later failure. With no buffer this answers the size only. For "abc",
// v.size is 4: a *size of 3 returns ERROR_MORE_DATA and sets *size to 4, while a *size of 10
// copies "abc" and a zero and sets *size to 4.
long Registry::RegQueryValueExA(
    HKEY key, const QString& valueName, std::nullptr_t, DWORD* type, QString* data, DWORD* size) const
{
    FoundValue v;
    if (long r = findValue(key, valueName, &v); r != ERROR_SUCCESS)
        return r;
    if (type)
        *type = v.type;
    if (!data)
        return size ? (*size = v.size, ERROR_SUCCESS) : ERROR_SUCCESS;
    if (!size)
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("RegQueryValueExA: a buffer without a size"));
    if (v.type != REG_SZ) {
        *size = v.size;
        return failWith(ERROR_UNSUPPORTED_TYPE, QStringLiteral("\"%1\" is not a text value").arg(valueName));
    }
    if (*size < v.size) {
        *size = v.size;
        return failWith(ERROR_MORE_DATA, QStringLiteral("\"%1\": the buffer is too small").arg(valueName));
    }
    const qsizetype n = v.text.size();
    // The buffer only grows; a longer buffer keeps its characters after the written zero.
    if (data->size() < n + 1)
        data->resize(n + 1, QChar(u'\0'));
    for (qsizetype i = 0; i < n; ++i)
        (*data)[i] = v.text[i];
    (*data)[n] = QChar(u'\0');
    *size = static_cast<DWORD>(n + 1);
    return ERROR_SUCCESS;
}

// A buffer smaller than 4 gets ERROR_MORE_DATA with *size set to 4. A value of another type
// reports its own size with ERROR_UNSUPPORTED_TYPE.
long Registry::RegQueryValueExA(
    HKEY key, const QString& valueName, std::nullptr_t, DWORD* type, DWORD* data, DWORD* size) const
{
    FoundValue v;
    if (long r = findValue(key, valueName, &v); r != ERROR_SUCCESS)
        return r;
    if (type)
        *type = v.type;
    if (!data) {
        if (size)
            *size = v.size;
        return ERROR_SUCCESS;
    }
    if (!size)
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("RegQueryValueExA: a buffer without a size"));
    if (v.type != REG_DWORD) {
        *size = v.size;
        return failWith(ERROR_UNSUPPORTED_TYPE, QStringLiteral("\"%1\" is not a number value").arg(valueName));
    }
    if (*size < 4) {
        *size = 4;
        return failWith(ERROR_MORE_DATA, QStringLiteral("\"%1\": the buffer is too small").arg(valueName));
    }
    *data = v.number;
    *size = 4;
    return ERROR_SUCCESS;
}

// The size counts the closing zero, so size - 1 characters are taken. "hello" with size 3 gives
// "he", and size 0 gives empty text; a size beyond the text's length takes all of it.
long Registry::RegSetValueExA(HKEY key, const QString& valueName, DWORD, DWORD type, const QString& data, DWORD size)
{
    QString path;
    if (!resolve(key, QString(), &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegSetValueExA: unknown key handle"));
    if (type != REG_SZ)
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("RegSetValueExA: text is written as REG_SZ"));
    QString text = data.left(size == 0 ? 0 : qsizetype(size) - 1);
    // Text after an embedded zero is dropped, as a C string reader would stop there.
    if (const qsizetype zero = text.indexOf(QChar(u'\0')); zero >= 0)
        text.truncate(zero);
    if (hasLineBreak(text) || hasLineBreak(valueName))
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("\"%1\": a line break cannot be kept").arg(valueName));
    return setValue(path, valueName, text, 0, REG_SZ);
}

long Registry::RegSetValueExA(HKEY key, const QString& valueName, DWORD, DWORD type, const DWORD* data, DWORD size)
{
    QString path;
    if (!resolve(key, QString(), &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegSetValueExA: unknown key handle"));
    // A null data pointer or any size but 4 is refused before the handle's key is touched.
    if (type != REG_DWORD || !data || size != 4)
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("RegSetValueExA: a number is REG_DWORD of size 4"));
    if (hasLineBreak(valueName))
        return failWith(ERROR_INVALID_PARAMETER, QStringLiteral("\"%1\": a line break cannot be kept").arg(valueName));
    return setValue(path, valueName, QString(), *data, REG_DWORD);
}

long Registry::setValue(const QString& path, const QString& valueName, const QString& text, DWORD number, DWORD type)
{
    const QStringList parts = RegDocument::splitPath(path);
    const DesktopMirror mirror(m_world, m_environment);
    const bool mirrored = DesktopMirror::isDesktopKey(parts) && DesktopMirror::isMirrored(valueName);
    const Result<DesktopMirror::Locks> locks = mirrored ? mirror.lockBoth() : DesktopMirror::Locks();
    if (!locks)
        return failWith(ERROR_REGISTRY_IO_FAILED, locks.error());
    bool deleted = false;
    Status s = updateRegFile(
        hostPath(),
        [&](RegDocument& doc) {
            // Writing into a key that is gone does not recreate it. The change reports no change,
            // and the flag is checked before the status, so ERROR_KEY_DELETED wins and nothing is
            // kept in m_unsaved.
            if (!doc.keyExists(parts)) {
                deleted = true;
                return false;
            }
            return type == REG_DWORD ? doc.setNumber(parts, valueName, number) : doc.setText(parts, valueName, text);
        },
        mirrored ? FileLocking::Held : FileLocking::Take);
    if (deleted)
        return failWith(ERROR_KEY_DELETED, QStringLiteral("HKEY_CURRENT_USER\\%1 was deleted").arg(path));
    // When the write fails, the value is kept in memory so later reads still see it. When it
    // succeeds, any earlier kept copy is dropped.
    if (!s) {
        m_unsaved.insert(unsavedKey(path, valueName), Unsaved { type, text, number });
        return failWith(ERROR_REGISTRY_IO_FAILED, s.error());
    }
    m_unsaved.remove(unsavedKey(path, valueName));
    // WIN.INI is written only after user.reg took the value; a REG_DWORD of 10 goes there as "10".
    if (mirrored) {
        if (Status m = mirror.toWinIni(valueName, type == REG_DWORD ? QString::number(number) : text); !m)
            return failWith(ERROR_REGISTRY_IO_FAILED, m.error());
    }
    return ERROR_SUCCESS;
}

long Registry::RegDeleteValueA(HKEY key, const QString& valueName)
{
    QString path;
    if (!resolve(key, QString(), &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegDeleteValueA: unknown key handle"));
    const QStringList parts = RegDocument::splitPath(path);
    const DesktopMirror mirror(m_world, m_environment);
    const bool mirrored = DesktopMirror::isDesktopKey(parts) && DesktopMirror::isMirrored(valueName);
    const Result<DesktopMirror::Locks> locks = mirrored ? mirror.lockBoth() : DesktopMirror::Locks();
    if (!locks)
        return failWith(ERROR_REGISTRY_IO_FAILED, locks.error());
    bool found = false;
    Status s = updateRegFile(
        hostPath(),
        [&](RegDocument& doc) {
            found = doc.removeValue(parts, valueName);
            return found;
        },
        mirrored ? FileLocking::Held : FileLocking::Take);
    // On a failed write this returns before m_unsaved is touched, so a kept value survives.
    if (!s)
        return failWith(ERROR_REGISTRY_IO_FAILED, s.error());
    // The delete succeeds if either the file or memory held the value, so a value that only ever
    // lived in m_unsaved can still be deleted.
    const bool wasUnsaved = m_unsaved.remove(unsavedKey(path, valueName)) > 0;
    if (!found && !wasUnsaved)
        return failWith(
            ERROR_FILE_NOT_FOUND, QStringLiteral("HKEY_CURRENT_USER\\%1: no value \"%2\"").arg(path, valueName));
    if (mirrored) {
        if (Status m = mirror.toWinIni(valueName, std::nullopt); !m)
            return failWith(ERROR_REGISTRY_IO_FAILED, m.error());
    }
    return ERROR_SUCCESS;
}

long Registry::RegDeleteKeyA(HKEY key, const QString& subKey)
{
    QString path;
    if (!resolve(key, subKey, &path))
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegDeleteKeyA: unknown key handle"));
    const QStringList parts = RegDocument::splitPath(path);
    // An empty path, from the root handle with an empty sub-key, would name HKEY_CURRENT_USER
    // itself.
    if (parts.isEmpty())
        return failWith(ERROR_ACCESS_DENIED, QStringLiteral("HKEY_CURRENT_USER itself cannot be deleted"));
    const DesktopMirror mirror(m_world, m_environment);
    // Deleting a key above the desktop key, such as "Control Panel", also takes the desktop key
    // with it, so WIN.INI is cleared as well.
    const bool mirrored = DesktopMirror::containsDesktopKey(parts);
    const Result<DesktopMirror::Locks> locks = mirrored ? mirror.lockBoth() : DesktopMirror::Locks();
    if (!locks)
        return failWith(ERROR_REGISTRY_IO_FAILED, locks.error());
    bool found = false;
    Status s = updateRegFile(
        hostPath(),
        [&](RegDocument& doc) {
            found = doc.removeKey(parts);
            return found;
        },
        mirrored ? FileLocking::Held : FileLocking::Take);
    if (!s)
        return failWith(ERROR_REGISTRY_IO_FAILED, s.error());
    // Values kept for this run below the key go with it.
    const QString below = parts.join(u'\\').toLower();
    m_unsaved.removeIf([&](const QHash<QString, Unsaved>::iterator& it) {
        // Matching "\" or a newline after the path catches deeper keys and the key's own values,
        // but not a sibling. Removing "Software\App" leaves "software\apple\n..." alone.
        return it.key().startsWith(below + u'\\') || it.key().startsWith(below + u'\n');
    });
    if (!found)
        return failWith(ERROR_FILE_NOT_FOUND, QStringLiteral("HKEY_CURRENT_USER\\%1: no such key").arg(path));
    if (mirrored) {
        if (Status m = mirror.removeAllFromWinIni(); !m)
            return failWith(ERROR_REGISTRY_IO_FAILED, m.error());
    }
    return ERROR_SUCCESS;
}

// The root is never in m_handles, so closing it always succeeds. A handle already closed is not
// found and returns ERROR_INVALID_HANDLE.
long Registry::RegCloseKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    if (m_handles.remove(key) == 0)
        return failWith(ERROR_INVALID_HANDLE, QStringLiteral("RegCloseKey: unknown key handle"));
    return ERROR_SUCCESS;
}

} // namespace platform
