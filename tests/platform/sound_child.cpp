// SPDX-License-Identifier: MIT
// vmx_sound_child PLAYER WAVE: plays the host file WAVE through the sound
// service with the player PLAYER, prints "player=<process id>" and ends at
// once without any clean-up. The sound tests check that the player ends
// with it.
#include "platform/dosworld.h"
#include "platform/prefix.h"
#include "platform/soundservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vmx_sound_child PLAYER WAVE\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/prefix");
    if (!dir.isValid() || !platform::ensurePrefixLayout(root).ok())
        return 2;
    platform::DosWorld world(root);
    platform::PlayerSoundService sound(world, QString::fromLocal8Bit(argv[1]));
    const QString dosPath = QStringLiteral("Z:") + QString::fromLocal8Bit(argv[2]).replace(u'/', u'\\');
    if (!sound.sndPlaySoundA(dosPath, platform::SND_ASYNC))
        _exit(3);
    std::printf("player=%lld\n", static_cast<long long>(sound.playerProcessId()));
    std::fflush(stdout);
    dir.remove();
    _exit(0);
}
