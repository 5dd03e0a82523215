// SPDX-License-Identifier: MIT
#include "registrystrings.h"

namespace platform
{

// The key is opened under HKEY_CURRENT_USER and closed again at once, so any failure to open it
// reads as the key being absent.
bool RegKeyExists(Registry& registry, const QString& keyPath)
{
    HKEY key = 0;
    if (registry.RegOpenKeyA(HKEY_CURRENT_USER, keyPath, &key) != ERROR_SUCCESS)
        return false;
    registry.RegCloseKey(key);
    return true;
}

QString RegReadString(Registry& registry, const QString& keyPath, const QString& valueName)
{
    HKEY key = 0;
    if (registry.RegOpenKeyA(HKEY_CURRENT_USER, keyPath, &key) != ERROR_SUCCESS)
        return QString();
    QString text;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the type and the size. That size counts the
    // closing zero, so a value of "abc" reports 4. A zero size or a type other than REG_SZ skips
    // the read and leaves the result "".
    if (registry.RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ
        && size > 0) {
        QString buffer(qsizetype(size) - 1, u' ');
        // The second read reports its own size, and trimming to size - 1 drops the counted zero: a
        // size of 4 keeps 3 characters.
        if (registry.RegQueryValueExA(key, valueName, nullptr, &type, &buffer, &size) == ERROR_SUCCESS && size > 0)
            text = buffer.left(qsizetype(size) - 1);
    }
    registry.RegCloseKey(key);
    return text;
}

QString RegReadText(Registry& registry, const QString& keyPath, const QString& valueName)
{
    HKEY key = 0;
    if (registry.RegOpenKeyA(HKEY_CURRENT_USER, keyPath, &key) != ERROR_SUCCESS)
        return {};
    QString out;
    DWORD type = 0;
    DWORD size = 0;
    if (registry.RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        if (type == REG_SZ) {
            // The buffer is left empty for the read to fill. Cutting at the first zero keeps the
            // text before it, and when there is no zero, indexOf gives -1 and left(-1) keeps the
            // whole string.
            QString buffer;
            if (registry.RegQueryValueExA(key, valueName, nullptr, &type, &buffer, &size) == ERROR_SUCCESS)
                out = buffer.left(buffer.indexOf(QChar(0)));
        } else if (type == REG_DWORD) {
            DWORD value = 0;
            // The read asks for exactly a DWORD's bytes, whatever size the first query reported.
            size = sizeof value;
            if (registry.RegQueryValueExA(key, valueName, nullptr, &type, &value, &size) == ERROR_SUCCESS)
                out = QString::number(value);
        }
    }
    registry.RegCloseKey(key);
    return out;
}

bool RegWriteString(Registry& registry, const QString& keyPath, const QString& valueName, const QString& text)
{
    HKEY key = 0;
    if (registry.RegCreateKeyA(HKEY_CURRENT_USER, keyPath, &key) != ERROR_SUCCESS)
        return false;
    // The length is one more than the character count for the closing zero, matching the size - 1
    // trimming in the readers: "abc" is written with 4.
    const bool ok = registry.RegSetValueExA(key, valueName, 0, REG_SZ, text, DWORD(text.size() + 1)) == ERROR_SUCCESS;
    registry.RegCloseKey(key);
    return ok;
}

} // namespace platform
