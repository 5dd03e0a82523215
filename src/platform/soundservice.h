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
// is missing or cannot be played, and where there is no sound device (then
// nothing is heard and nothing else happens). UI thread only.
class SoundService
{
public:
    virtual ~SoundService() = default;
    virtual bool sndPlaySoundA(const QString& dosPath, unsigned int flags) = 0;
};

// Plays through the desktop's sound library (libcanberra).
class CanberraSoundService final : public SoundService
{
public:
    explicit CanberraSoundService(const DosWorld& world);
    ~CanberraSoundService() override;
    bool sndPlaySoundA(const QString& dosPath, unsigned int flags) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
