// SPDX-License-Identifier: MIT
#include "environment.h"

#include "dospath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform
{

QString Environment::windowsDirectory() const
{
    // value_or covers implementations whose variable() gives nothing for WINDIR; HostEnvironment
    // already answers the default itself.
    return variable(QStringLiteral("WINDIR")).value_or(kDefaultWindowsDirectory);
}

QString Environment::temporaryDirectory() const
{
    // An empty value counts as unset, so TMP="" falls through to TEMP, and both empty give the
    // program directory.
    QString dir = variable(QStringLiteral("TMP")).value_or(QString());
    if (dir.isEmpty())
        dir = variable(QStringLiteral("TEMP")).value_or(QString());
    if (dir.isEmpty())
        dir = programDirectory();
    return withBackslash(dir);
}

QString joinCommandLine(int argc, const char* const* argv)
{
    QStringList parts;
    // Starts at 1 to drop argv[0]. No quoting is added, so one argument "a b" and two arguments a
    // and b give the same line.
    for (int i = 1; i < argc; ++i)
        parts.append(QString::fromLocal8Bit(argv[i]));
    return parts.join(u' ');
}

QString hostProgramDirectory()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).path();
}

HostEnvironment::HostEnvironment(
    const DosWorld& world, QString commandLine, QString programHostDir, std::uint32_t version)
    : m_world(world)
    , m_commandLine(std::move(commandLine))
    , m_programHostDir(std::move(programHostDir))
    , m_version(version)
{
}

std::optional<QString> HostEnvironment::variable(const QString& name) const
{
    // One variable looked up, not a copy of the whole environment: the
    // profile calls ask for WINDIR every time.
    const QString upper = name.toUpper();
    const auto valueOf
        = [](const QString& variableName) { return qEnvironmentVariable(variableName.toUtf8().constData()); };
    auto mapped = [this](const QString& value) {
        if (value.startsWith(u'/')) {
            if (Result<QString> dos = m_world.toDos(value))
                return dos.value();
        }
        return value;
    };
    // A variable set to an empty string is treated as unset.
    if (const QString value = valueOf(upper); !value.isEmpty())
        return mapped(value);
    if (upper == QStringLiteral("WINDIR"))
        return kDefaultWindowsDirectory;
    // The TEMP default applies only while TMP is empty too. With TMP set, TEMP stays unanswered
    // and temporaryDirectory() uses TMP.
    if (upper == QStringLiteral("TEMP") && valueOf(QStringLiteral("TMP")).isEmpty())
        return withBackslash(kDefaultWindowsDirectory) + QStringLiteral("TEMP");
    return std::nullopt;
}

QString HostEnvironment::programDirectory() const
{
    Result<QString> dos = m_world.toDos(m_programHostDir);
    QString dir = dos ? dos.value() : m_programHostDir;
    // size > 3 keeps a drive root whole: "C:\" stays, "C:\GAMES\" becomes "C:\GAMES".
    if (dir.size() > 3 && dir.endsWith(u'\\'))
        dir.chop(1);
    return dir;
}

} // namespace platform
