// SPDX-License-Identifier: MIT
#include "externalcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform
{

std::optional<QString> findOnHostPath(const QString& name)
{
    // A name holding '/' is a path, not a name to search for.
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    // An unset PATH gives an empty list and so nothing found. SkipEmptyParts drops "::" and a
    // trailing ':', which would otherwise mean the current directory.
    const QStringList directories = QString::fromLocal8Bit(qgetenv("PATH")).split(u':', Qt::SkipEmptyParts);
    for (const QString& directory : directories) {
        if (!QDir::isAbsolutePath(directory))
            continue;
        // cleanPath folds a doubled slash: "/usr/bin/" + "/" + "ls" gives "/usr/bin/ls".
        const QString host = QDir::cleanPath(directory + u'/' + name);
        const QFileInfo info(host);
        // QFileInfo follows symbolic links here, so a link to an executable file counts.
        if (info.isFile() && info.isExecutable())
            return host;
    }
    return std::nullopt;
}

Result<QString> runCommand(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // Used only in error messages; trimmed() drops the trailing blank when there are no arguments.
    const QString shown = (program + u' ' + arguments.join(u' ')).trimmed();
    // QProcess itself would search every PATH entry, relative ones too.
    const std::optional<QString> found
        = QDir::isAbsolutePath(program) ? std::optional<QString>(program) : findOnHostPath(program);
    if (!found)
        return fail(QStringLiteral("%1: not found in the absolute directories of PATH").arg(program));
    QProcess process;
    process.setProgram(*found);
    process.setArguments(arguments);
    // ReadOnly closes the child's standard input, so a tool waiting for input sees end of file
    // rather than hanging until the timeout.
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return fail(QStringLiteral("%1: cannot start: %2").arg(shown, process.errorString()));
    // The limit applies separately to starting and to running, so a call can block about twice
    // timeoutMs plus the second spent after kill().
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        // The limit shows in seconds: 10000 ms gives "10 s".
        return fail(QStringLiteral("%1: no answer within %2 s").arg(shown).arg(timeoutMs / 1000.0));
    }
    const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("%1: crashed%2").arg(shown, err.isEmpty() ? QString() : QStringLiteral(": ") + err));
    // Standard error is cut to 500 characters here; the crash message above carries it whole.
    if (process.exitCode() != 0)
        return fail(QStringLiteral("%1: exit status %2%3")
                        .arg(shown)
                        .arg(process.exitCode())
                        .arg(err.isEmpty() ? QString() : QStringLiteral(": ") + err.left(500)));
    QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Every trailing CR and LF goes, so "a\r\n\n" gives "a"; inner line breaks stay.
    while (out.endsWith(u'\n') || out.endsWith(u'\r'))
        out.chop(1);
    return out;
}

} // namespace platform
