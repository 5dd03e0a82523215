// SPDX-License-Identifier: MIT
#include "processes.h"

#include "dosfiles.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace platform
{

QList<ProcessEntry> processSnapshot()
{
    QList<ProcessEntry> processes;
    // Only numeric folder names are processes; names such as "self" fail toUInt and are skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const uint pid = entry.toUInt(&number);
        if (!number)
            continue;
        ProcessEntry p;
        p.th32ProcessID = pid;
        // canonicalFilePath resolves the exe link. It is empty when the link cannot be read, as
        // for another user's process or one that has ended, so such entries keep an empty path.
        p.hostExecutable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath();
        processes.append(p);
    }
    return processes;
}

bool anotherInstanceRunning()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const auto ownPid = static_cast<std::uint32_t>(::getpid());
    for (const ProcessEntry& p : processSnapshot()) {
        // An empty own path would match every unreadable entry, so it gives false.
        if (p.th32ProcessID != ownPid && !self.isEmpty() && p.hostExecutable == self)
            return true;
    }
    return false;
}

HostProcessService::HostProcessService(const DosFiles& files)
    : m_files(files)
{
}

QString HostProcessService::executableOf(std::uint32_t processId) const
{
    if (processId == 0)
        return {};
    const QString host = QFileInfo(QStringLiteral("/proc/%1/exe").arg(processId)).canonicalFilePath();
    if (host.isEmpty())
        return {};
    // Any error from reportExecutable becomes an empty string.
    return m_files.reportExecutable(host).valueOr(QString());
}

} // namespace platform
