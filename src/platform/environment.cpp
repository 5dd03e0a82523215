// SPDX-License-Identifier: MIT
#include "environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>

namespace platform
{

QString joinCommandLine(int argc, const char* const* argv)
{
    QStringList parts;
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
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString upper = name.toUpper();
    auto mapped = [this](const QString& value) {
        if (value.startsWith(u'/')) {
            if (Result<QString> dos = m_world.toDos(value))
                return dos.value();
        }
        return value;
    };
    if (env.contains(upper) && !env.value(upper).isEmpty())
        return mapped(env.value(upper));
    if (upper == QStringLiteral("WINDIR"))
        return QStringLiteral("C:\\WINDOWS");
    if (upper == QStringLiteral("TEMP") && env.value(QStringLiteral("TMP")).isEmpty())
        return QStringLiteral("C:\\WINDOWS\\TEMP");
    return std::nullopt;
}

QString HostEnvironment::programDirectory() const
{
    Result<QString> dos = m_world.toDos(m_programHostDir);
    QString dir = dos ? dos.value() : m_programHostDir;
    if (dir.size() > 3 && dir.endsWith(u'\\'))
        dir.chop(1);
    return dir;
}

} // namespace platform
