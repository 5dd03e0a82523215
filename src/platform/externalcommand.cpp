// SPDX-License-Identifier: MIT
#include "externalcommand.h"

#include <QProcess>

namespace platform
{

Result<QString> runCommand(const QString& program, const QStringList& arguments, int timeoutMs)
{
    const QString shown = (program + u' ' + arguments.join(u' ')).trimmed();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return fail(QStringLiteral("%1: cannot start: %2").arg(shown, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return fail(QStringLiteral("%1: no answer within %2 s").arg(shown).arg(timeoutMs / 1000.0));
    }
    const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("%1: crashed%2").arg(shown, err.isEmpty() ? QString() : QStringLiteral(": ") + err));
    if (process.exitCode() != 0)
        return fail(QStringLiteral("%1: exit status %2%3")
                        .arg(shown)
                        .arg(process.exitCode())
                        .arg(err.isEmpty() ? QString() : QStringLiteral(": ") + err.left(500)));
    QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    while (out.endsWith(u'\n') || out.endsWith(u'\r'))
        out.chop(1);
    return out;
}

} // namespace platform
