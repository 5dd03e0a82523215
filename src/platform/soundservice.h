// SPDX-License-Identifier: MIT
#pragma once

#include "dosworld.h"

#include <QString>
#include <memory>

namespace platform
{

constexpr unsigned int SND_SYNC = 0;
constexpr unsigned int SND_ASYNC = 1;

// WAV playback for sndPlaySoundA.
//
// Contract: sndPlaySoundA(dosPath, SND_ASYNC) starts playing the file and
// returns at once; a sound still playing is replaced. SND_SYNC returns when
// the sound has ended. An empty path stops what plays. False when the file
// is missing or not a regular file (a FIFO, a device, a directory) or cannot
// be played; a file that turns out not to be a sound only plays nothing.
// Without a sound device nothing is heard and nothing else happens. UI
// thread only.
class SoundService
{
public:
    virtual ~SoundService() = default;
    virtual bool sndPlaySoundA(const QString& dosPath, unsigned int flags) = 0;
};

// Plays each sound in a player process of ours (vellumax-play), so that the
// media framework's memory is never the caller's: a new sound or "" ends
// the player of the last one at once, and a player ends with this process.
// The player's output is dropped.
class PlayerSoundService final : public SoundService
{
public:
    // `playerPath`: the host path of vellumax-play; "" means the one beside
    // the running executable.
    explicit PlayerSoundService(const DosWorld& world, const QString& playerPath = QString());
    ~PlayerSoundService() override;
    PlayerSoundService(const PlayerSoundService&) = delete;
    PlayerSoundService& operator=(const PlayerSoundService&) = delete;

    bool sndPlaySoundA(const QString& dosPath, unsigned int flags) override;

    // The host process id of the player that still plays; 0 when none.
    qint64 playerProcessId() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
