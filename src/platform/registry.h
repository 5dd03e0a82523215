// SPDX-License-Identifier: MIT
#pragma once

#include "dosworld.h"
#include "environment.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace platform
{

using DWORD = std::uint32_t;
using HKEY = std::uint32_t;

inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Return codes of the registry calls, as Windows numbers them.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr long ERROR_KEY_DELETED = 1018;
inline constexpr long ERROR_UNSUPPORTED_TYPE = 1630;

// The current user's registry branch, HKEY_CURRENT_USER, kept in
// <prefix>/user.reg.
//
// Contract:
// - The file is REGEDIT4 text: a "REGEDIT4" line, then blocks headed by full
//   key names ("[HKEY_CURRENT_USER\Control Panel\desktop]") with value lines
//   "name"="text" (backslash and double quote escaped with a backslash),
//   "name"=dword:0000000a, @= for the unnamed value. Text is in the ANSI code
//   page (UTF-8; a line that is not valid UTF-8 is read as code page 932, so
//   a file exported from a Japanese Windows system imports; a UTF-16 file
//   with a byte-order mark is read too). Lines may end in CR LF, LF or CR,
//   hex values may continue over lines ending in "\" (a key header ends a
//   continuation, so a value cut short never swallows the next key); the
//   file is written with CR LF.
// - Only HKEY_CURRENT_USER is served. Blocks of other roots, comments, and
//   values of types other than REG_SZ and REG_DWORD (hex:, hex(2): ...) are
//   kept unchanged when the file is rewritten; such values report their type
//   and size but are not read into a buffer (ERROR_UNSUPPORTED_TYPE).
// - Key paths and value names compare ignoring case; "\" separates keys and
//   empty components are ignored. A key exists when its block, or a block
//   below it, is in the file. Created keys get a block for every missing
//   level. The same key in several blocks reads as a regedit import would:
//   the last line of a value wins; a write changes every line of the value.
// - Handles: RegOpenKeyA and RegCreateKeyA hand out handles of this object,
//   valid until RegCloseKey. A handle names a key path; every call sees
//   the file as it is now, so a key deleted meanwhile by someone else answers
//   ERROR_FILE_NOT_FOUND on reads and ERROR_KEY_DELETED on writes. An empty
//   or null sub-key opens the same key again. RegDeleteKeyA deletes the key
//   with everything below it, as the 95 family does; the root cannot be
//   deleted (ERROR_ACCESS_DENIED).
// - RegQueryValueExA: with a null data pointer it answers type and size
//   only. Sizes count characters: a REG_SZ value's size counts the closing
//   zero; REG_DWORD's size is 4. A text buffer gets the text and a zero
//   character (the buffer grows when shorter than *size; characters after
//   the zero stay); when *size is too small the call returns ERROR_MORE_DATA
//   and sets *size to what is needed.
// - RegSetValueExA: REG_SZ takes the text cut at size - 1 characters (and at
//   its first zero character); REG_DWORD takes a 4-byte number (size 4).
//   Text with a line break cannot be kept in the file format and is refused
//   (ERROR_INVALID_PARAMETER). A value the file cannot take (a read-only
//   file, a full disk) fails with ERROR_REGISTRY_IO_FAILED but is kept by
//   this object, which reads it back until a later write or delete of it
//   reaches the file: the running program goes on with what it chose, as
//   the system's registry held it in memory.
// - Control Panel\desktop's Wallpaper, TileWallpaper, WallpaperStyle and
//   Pattern are one store with WIN.INI [Desktop] (see DesktopMirror):
//   setting or deleting them here writes WIN.INI too (a REG_DWORD as its
//   decimal text); deleting the key deletes them from WIN.INI.
// - Sharing. Every call sees the file as it is on disk now: one stat()
//   tells whether the copy parsed last is of this very version of the file
//   (see ParsedFileCache), else it is read afresh. Every write takes the
//   advisory lock of the file (FileLock), reads, changes and replaces the
//   file atomically (writeFileAtomic); a write that cannot have the lock
//   within a few seconds fails with ERROR_REGISTRY_IO_FAILED.
// - A damaged file never loses data silently: the lines that parse are
//   used; before the first write over a damaged file it is copied beside
//   itself as "user.reg.damaged-<yyyyMMdd-HHmmss>" (a number appended when
//   that name is taken), and when that copy cannot be made the write fails
//   and the file stays as it was. A missing file is an empty registry.
// - Errors are the return codes; lastError() tells the reason of the last
//   failure in words (file and reason) for messages. Nothing is printed.
//   Not thread-safe; the DosWorld and Environment must outlive the object.
class Registry
{
public:
    Registry(const DosWorld& world, const Environment& environment);

    long RegOpenKeyA(HKEY key, const QString& subKey, HKEY* result);
    long RegCreateKeyA(HKEY key, const QString& subKey, HKEY* result);

    // Type and size only.
    long RegQueryValueExA(HKEY key, const QString& valueName, std::nullptr_t reserved, DWORD* type, std::nullptr_t data,
        DWORD* size) const;
    // REG_SZ into a text buffer; *size is the buffer's size in characters.
    long RegQueryValueExA(
        HKEY key, const QString& valueName, std::nullptr_t reserved, DWORD* type, QString* data, DWORD* size) const;
    // REG_DWORD into a number; *size must be at least 4.
    long RegQueryValueExA(
        HKEY key, const QString& valueName, std::nullptr_t reserved, DWORD* type, DWORD* data, DWORD* size) const;

    // type REG_SZ; size counts characters with the closing zero.
    long RegSetValueExA(
        HKEY key, const QString& valueName, DWORD reserved, DWORD type, const QString& data, DWORD size);
    // type REG_DWORD; size 4.
    long RegSetValueExA(HKEY key, const QString& valueName, DWORD reserved, DWORD type, const DWORD* data, DWORD size);

    long RegDeleteValueA(HKEY key, const QString& valueName);
    long RegDeleteKeyA(HKEY key, const QString& subKey);
    long RegCloseKey(HKEY key);

    const QString& lastError() const { return m_lastError; }
    QString hostPath() const;

private:
    struct Handle {
        QString path; // below HKEY_CURRENT_USER, components joined by "\"
    };
    // The key path a handle and a sub-key name; false for an unknown handle.
    bool resolve(HKEY key, const QString& subKey, QString* path) const;
    long failWith(long code, QString reason) const;
    // A new handle for the key path.
    HKEY issueHandle(const QString& path);
    // The value a handle and name name, read afresh: its type, its text or
    // number, and the size a read needs (with the closing zero for text).
    struct FoundValue {
        DWORD type = 0;
        QString text;
        DWORD number = 0;
        DWORD size = 0;
    };
    long findValue(HKEY key, const QString& valueName, FoundValue* found) const;
    long setValue(const QString& path, const QString& valueName, const QString& text, DWORD number, DWORD type);

    const DosWorld& m_world;
    const Environment& m_environment;
    QHash<HKEY, Handle> m_handles;
    HKEY m_nextHandle = 0x100;
    mutable QString m_lastError;
    // Values set that the file did not take, by lower-case key path and
    // value name.
    struct Unsaved {
        DWORD type = 0;
        QString text;
        DWORD number = 0;
    };
    QHash<QString, Unsaved> m_unsaved;
    static QString unsavedKey(const QString& path, const QString& valueName);
};

} // namespace platform
