// SPDX-License-Identifier: MIT
#include "soundservice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform
{

struct PlayerSoundService::Impl {
    const DosWorld& world;
    QString player;
    std::unique_ptr<QProcess> child;

    // Does nothing without a child. A running player is killed and waited for without a limit, so
    // it has ended before the QProcess is destroyed.
    void stop()
    {
        if (!child)
            return;
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished(-1);
        }
        child.reset();
    }
};

PlayerSoundService::PlayerSoundService(const DosWorld& world, const QString& playerPath)
    : d(std::make_unique<Impl>(Impl { world, playerPath, nullptr }))
{
    // An empty playerPath selects vellumax-play in the running executable's directory.
    if (d->player.isEmpty())
        d->player = QCoreApplication::applicationDirPath() + QStringLiteral("/vellumax-play");
}

// Ends a player that still plays, so no sound outlasts the service.
PlayerSoundService::~PlayerSoundService() { d->stop(); }

bool PlayerSoundService::sndPlaySoundA(const QString& dosPath, unsigned int flags)
{
    // Every call first ends the previous sound, which is why an empty path can simply return true
    // as a stop.
    d->stop();
    if (dosPath.isEmpty())
        return true;
    const Result<QString> host = d->world.toHost(dosPath);
    // Only a regular file: a FIFO or a device would hold the player (and a
    // waiting caller) for as long as nobody writes to it.
    if (!host || !QFileInfo(host.value()).isFile())
        return false;

    d->child = std::make_unique<QProcess>();
    QProcess& child = *d->child;
    child.setProgram(d->player);
    // The absolute path makes the player independent of its working directory.
    child.setArguments({ QFileInfo(host.value()).absoluteFilePath() });
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = getpid();
    // The modifier runs in the child between fork and exec.
    child.setChildProcessModifier([parent] {
        // The sound stops when the program that played it is gone, however
        // it ended.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come.
        // Comparing with the pid captured before the fork catches that case.
        if (getppid() != parent)
            _exit(1);
    });
    child.start();
    // The wait for the start has no time limit. A player that fails to start is dropped and the
    // call returns false.
    if (!child.waitForStarted(-1)) {
        d->child.reset();
        return false;
    }
    // An asynchronous player stays in d->child, so the next call or the destructor ends it.
    if (flags & SND_ASYNC)
        return true;
    child.waitForFinished(-1);
    // Only a normal exit with code 0 counts as played, so a killed player or a nonzero code gives
    // false.
    const bool played = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    d->child.reset();
    return played;
}

qint64 PlayerSoundService::playerProcessId() const
{
    // Reports 0 when there is no child or it is no longer Running.
    return d->child && d->child->state() == QProcess::Running ? d->child->processId() : 0;
}

} // namespace platform
