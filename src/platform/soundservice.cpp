// SPDX-License-Identifier: MIT
#include "soundservice.h"

#include <QFile>
#include <QFileInfo>
#include <canberra.h>
#include <condition_variable>
#include <mutex>

namespace platform
{

namespace
{

constexpr uint32_t kSoundId = 1;

struct Done {
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
};

void onFinished(ca_context*, uint32_t, int, void* userdata)
{
    auto* done = static_cast<Done*>(userdata);
    std::lock_guard<std::mutex> lock(done->mutex);
    done->finished = true;
    done->cv.notify_all();
}

} // namespace

struct CanberraSoundService::Impl {
    const DosWorld& world;
    ca_context* context = nullptr;
};

CanberraSoundService::CanberraSoundService(const DosWorld& world)
    : d(std::make_unique<Impl>(Impl { world, nullptr }))
{
}

CanberraSoundService::~CanberraSoundService()
{
    if (d->context)
        ca_context_destroy(d->context);
}

bool CanberraSoundService::sndPlaySoundA(const QString& dosPath, unsigned int flags)
{
    if (d->context == nullptr && ca_context_create(&d->context) != CA_SUCCESS) {
        d->context = nullptr;
        return false;
    }
    ca_context_cancel(d->context, kSoundId);
    if (dosPath.isEmpty())
        return true;
    Result<QString> host = d->world.toHost(dosPath);
    if (!host || !QFileInfo(host.value()).isFile())
        return false;
    const QByteArray file = QFile::encodeName(host.value());
    ca_proplist* props = nullptr;
    ca_proplist_create(&props);
    ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, file.constData());
    ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");
    ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
    int rc;
    if (flags & SND_ASYNC) {
        rc = ca_context_play_full(d->context, kSoundId, props, nullptr, nullptr);
    } else {
        Done done;
        rc = ca_context_play_full(d->context, kSoundId, props, onFinished, &done);
        if (rc == CA_SUCCESS) {
            std::unique_lock<std::mutex> lock(done.mutex);
            done.cv.wait(lock, [&] { return done.finished; });
        }
    }
    ca_proplist_destroy(props);
    return rc == CA_SUCCESS;
}

} // namespace platform
