// SPDX-License-Identifier: MIT
#pragma once

#include "dosworld.h"
#include "environment.h"
#include "result.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace platform
{

// The profile files (WIN.INI, SYSTEM.INI, CONTROL.INI and any named INI file)
// with the semantics the 95 family gives them.
//
// Contract:
// - Files. GetProfileStringA/WriteProfileStringA use WIN.INI in the Windows
//   directory (WINDIR of the Environment, "C:\WINDOWS" by default). The
//   private pair takes a DOS file name; a name without a directory (no "\",
//   "/" or ":") is looked up in the Windows directory, any other name is a
//   DOS path (relative ones to the DOS current directory). All file access
//   goes through the DosWorld mapping.
// - Text is in the ANSI code page: UTF-8, a leading byte-order mark dropped
//   (what follows it is read by the same rule, whatever it begins with); a
//   line that is not valid UTF-8 is read as code page 932, so a file from a
//   Japanese Windows system loads; a UTF-16 file with its mark is read too.
//   Lines may end in CR LF, LF or CR. A read costs memory of a small
//   multiple of the file's size and time linear in it.
// - Reading. Sections ("[name]") and keys ("name=value") compare ignoring
//   case, with surrounding blanks trimmed; the value is trimmed too and a
//   pair of double quotes around it is stripped. Only the first section of a
//   name counts, and in it the first line of a key. Comment lines (";"),
//   blank lines, lines without "=" and lines before the first section are
//   not keys. A missing file, section or key gives the default (null counts
//   as "", trailing blanks of the default are dropped).
// - Buffers count characters. The result is copied into `buffer`: at most
//   size - 1 characters followed by a zero character; the call returns how
//   many characters it copied, without that zero. Characters of the buffer
//   after the zero are left as they were (so "255 blanks, keep what the call
//   reports" and "cut at the first zero" both work); a buffer shorter than
//   needed grows. size 0 copies nothing and returns 0.
// - A null key name lists the section's key names (a null section lists the
//   section names), each ended by a zero character, with one more zero at
//   the end; the count includes every zero but the last. A list cut short by
//   the buffer ends in two zeros and returns size - 2.
// - Writing. A value replaces the first line of the key in the first section
//   of that name (the line becomes "key=value", keeping the key's spelling),
//   or is added after the section's last key, or in a new section at the end
//   of the file; the file is created when missing. An empty value writes
//   "key=". A null value deletes the key (every line of it in that section);
//   a null key deletes the section (every section of that name). Every other
//   line keeps its bytes; every line is ended by CR LF; changed lines are
//   written in UTF-8 (a UTF-16 file is written back as UTF-8). A byte-order
//   mark is dropped, unless the first line begins with the bytes of one:
//   then a UTF-8 mark stays in front, so the file reads back as the same
//   lines. A write whose file would not read back the value written fails
//   and leaves the file alone. Writing the same value again leaves the file
//   untouched.
// - Names or values containing a line break, a key name starting with "[" or
//   ";" or containing "=", and a section name containing "]" are refused
//   with an error: they would change other lines of the file.
// - WIN.INI [Desktop] Wallpaper, TileWallpaper, WallpaperStyle and Pattern
//   are one store with the registry values of HKEY_CURRENT_USER\Control
//   Panel\desktop (see DesktopMirror): writing or deleting one through this
//   class writes or deletes the registry value too.
// - Sharing. Every call sees the file as it is on disk now: one stat()
//   tells whether the copy parsed last is of this very version of the file
//   (see ParsedFileCache), else it is read afresh. Every write takes the
//   advisory lock of the file (FileLock), reads, changes and replaces the
//   file atomically (writeFileAtomic), so writers in several processes
//   never lose each other's keys and readers never see a torn file. A write
//   that cannot have the lock within a few seconds fails. A file that cannot
//   be read (other than missing) is never overwritten.
// - Errors: reads never fail (an unreadable file reads as missing); writes
//   return an error naming the file and the reason. Nothing is printed.
//   Not thread-safe; the object keeps no file state between calls and holds
//   references to the DosWorld and Environment, which must outlive it.
class Profile
{
public:
    Profile(const DosWorld& world, const Environment& environment);

    std::uint32_t GetProfileStringA(const std::optional<QString>& section, const std::optional<QString>& key,
        const std::optional<QString>& defaultValue, QString& buffer, std::uint32_t size) const;
    Status WriteProfileStringA(const std::optional<QString>& section, const std::optional<QString>& key,
        const std::optional<QString>& value) const;

    std::uint32_t GetPrivateProfileStringA(const std::optional<QString>& section, const std::optional<QString>& key,
        const std::optional<QString>& defaultValue, QString& buffer, std::uint32_t size, const QString& fileName) const;
    Status WritePrivateProfileStringA(const std::optional<QString>& section, const std::optional<QString>& key,
        const std::optional<QString>& value, const QString& fileName) const;

    // The host path a profile file name resolves to (see the contract).
    Result<QString> hostPath(const QString& fileName) const;

private:
    const DosWorld& m_world;
    const Environment& m_environment;
};

} // namespace platform
