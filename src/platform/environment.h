// SPDX-License-Identifier: MIT
#pragma once

#include "dosworld.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace platform
{

// The process environment as the programs see it.
//
// Contract: variable() answers WINDIR, TMP and TEMP (and any other name) as
// DOS paths: a variable holding a host path ("/tmp") is mapped to its DOS
// path; WINDIR defaults to "C:\WINDOWS"; when neither TMP nor TEMP is set,
// TEMP is "C:\WINDOWS\TEMP", as Windows always sets it. programDirectory()
// is the directory of the running executable (symbolic links resolved) as a
// DOS path without a trailing backslash. commandLine() is the arguments
// without the program path, joined by single blanks, taken before Qt sees
// argv. version() is what GetVersion returns. Not thread-safe; no errors
// (a value that cannot be mapped is returned as found).
class Environment
{
public:
    virtual ~Environment() = default;
    virtual std::optional<QString> variable(const QString& name) const = 0;
    virtual QString programDirectory() const = 0;
    virtual QString commandLine() const = 0;
    virtual std::uint32_t version() const = 0;

    // The Windows directory: WINDIR, or "C:\WINDOWS" when it is unset.
    QString windowsDirectory() const;
    // Where files go when no directory is named: TMP, else TEMP, else the
    // program directory; ends in a backslash.
    QString temporaryDirectory() const;
};

inline const QString kDefaultWindowsDirectory = QStringLiteral("C:\\WINDOWS");

// The 95 family's answer: the high bit set, major version 4.
constexpr std::uint32_t kWindows95Version = 0xC0000004u;

// The arguments without the program path, joined by single blanks.
QString joinCommandLine(int argc, const char* const* argv);

// The host directory of the running executable, symbolic links resolved.
QString hostProgramDirectory();

class HostEnvironment final : public Environment
{
public:
    // programHostDir: usually hostProgramDirectory().
    HostEnvironment(
        const DosWorld& world, QString commandLine, QString programHostDir, std::uint32_t version = kWindows95Version);

    std::optional<QString> variable(const QString& name) const override;
    QString programDirectory() const override;
    QString commandLine() const override { return m_commandLine; }
    std::uint32_t version() const override { return m_version; }

private:
    const DosWorld& m_world;
    QString m_commandLine;
    QString m_programHostDir;
    std::uint32_t m_version;
};

} // namespace platform
