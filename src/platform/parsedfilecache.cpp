// SPDX-License-Identifier: MIT
#include "parsedfilecache.h"

#include <ctime>

namespace platform
{

namespace
{

constexpr qint64 kNanosecondsPerSecond = 1000000000;
// Well above the kernel's timestamp tick (1 to 10 ms).
constexpr qint64 kFineMargin = 50 * 1000 * 1000;
// File systems that keep whole (or even two) seconds.
constexpr qint64 kCoarseMargin = 3 * kNanosecondsPerSecond;

} // namespace

bool isSettled(const FileStamp& stamp)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    const bool wholeSeconds = stamp.changed % kNanosecondsPerSecond == 0 && stamp.modified % kNanosecondsPerSecond == 0;
    return nowNs - stamp.changed > (wholeSeconds ? kCoarseMargin : kFineMargin);
}

} // namespace platform
