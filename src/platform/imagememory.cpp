// SPDX-License-Identifier: MIT
#include "imagememory.h"

#include <cstdint>
#include <limits>
#include <sys/mman.h>

namespace platform
{

namespace
{

// 2 MiB, the huge page size used for alignment and padding.
constexpr size_t kHugePage = size_t(2) << 20;
// Below 4 MiB of pixel bytes an ordinary QImage is made instead.
constexpr size_t kWorthIt = size_t(4) << 20;

struct Mapping {
    void* base;
    size_t length;
};

// QImage's cleanup function: unmaps the whole mapping, including the slack before the aligned
// start, then frees its record.
void release(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    ::munmap(m->base, m->length);
    delete m;
}

} // namespace

QImage allocateImage(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 32 bits: 1000 pixels at 24 bits give (24000 + 31) / 32 * 4 = 3000 bytes.
    const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) / 32) * 4;
    const qint64 bytes = bytesPerLine * size.height();
    // A row too long for an int stride also goes to an ordinary QImage.
    if (bytes < qint64(kWorthIt) || bytesPerLine > std::numeric_limits<int>::max())
        return QImage(size, format);
    // Aligned to a huge page, so the whole picture can be backed by them.
    const size_t length = size_t(bytes) + kHugePage;
    // One extra huge page of length lets the start be rounded up to a 2 MiB boundary and still
    // leave bytes for every pixel.
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return {};
    // Rounds base up to the next multiple of kHugePage; an already aligned base stays.
    const auto start = (reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
    ::madvise(reinterpret_cast<void*>(start), size_t(bytes), MADV_HUGEPAGE);
    auto* mapping = new Mapping { base, length };
    QImage image(reinterpret_cast<uchar*>(start), size.width(), size.height(), qsizetype(bytesPerLine), format,
        &release, mapping);
    // On a null image the mapping is released here, and the null image is returned as the failure.
    if (image.isNull())
        release(mapping);
    return image;
}

} // namespace platform
