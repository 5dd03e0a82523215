// SPDX-License-Identifier: MIT
// Trimming a settled program: clean read-only file pages leave the process
// and read back the same; pages holding the process's own data stay.
#include "platform/residentmemory.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

constexpr size_t kPages = 64;

// Pages of the mapping at `start` that this process has mapped in (the
// page cache may hold more: mincore would count those).
size_t residentPages(void* start)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return size_t(-1);
    const QByteArray head = QByteArray::number(quintptr(start), 16) + '-';
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith(head))
            inside = true;
        else if (inside && line.startsWith("Rss:"))
            return size_t(line.simplified().split(' ').value(1).toLongLong() * 1024 / sysconf(_SC_PAGESIZE));
    }
    return size_t(-1);
}

// A mapping of a temporary file filled with a known byte pattern.
class Mapped
{
public:
    Mapped(int protection, int flags)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        length = kPages * page;
        QByteArray data(qsizetype(length), '\0');
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        file.open();
        file.write(data);
        file.flush();
        address = mmap(nullptr, length, protection, flags, file.handle(), 0);
    }
    ~Mapped()
    {
        if (address != MAP_FAILED)
            munmap(address, length);
    }
    unsigned char at(size_t i) const { return static_cast<const volatile unsigned char*>(address)[i]; }
    unsigned touchAll() const
    {
        unsigned sum = 0;
        for (size_t i = 0; i < length; i += 512)
            sum += at(i);
        return sum;
    }

    QTemporaryFile file;
    size_t length = 0;
    void* address = MAP_FAILED;
};

TEST(ResidentMemory, CleanReadOnlyFilePagesLeaveAndReadBackTheSame)
{
    Mapped clean(PROT_READ, MAP_PRIVATE);
    ASSERT_NE(clean.address, MAP_FAILED);
    const unsigned sum = clean.touchAll();
    ASSERT_EQ(residentPages(clean.address), kPages);

    const platform::ResidentTrim trim = platform::trimResidentMemory();
    EXPECT_GE(trim.filePagesReleased, std::int64_t(clean.length));
    EXPECT_EQ(residentPages(clean.address), 0u);
    EXPECT_EQ(clean.touchAll(), sum);
}

TEST(ResidentMemory, PagesHoldingTheProcessesOwnDataStay)
{
    // Written, then made read-only (as relocated library data is), and
    // written and left writable: both hold data found nowhere else.
    Mapped sealed(PROT_READ | PROT_WRITE, MAP_PRIVATE);
    Mapped writable(PROT_READ | PROT_WRITE, MAP_PRIVATE);
    ASSERT_NE(sealed.address, MAP_FAILED);
    ASSERT_NE(writable.address, MAP_FAILED);
    static_cast<unsigned char*>(sealed.address)[100] = 0xAB;
    static_cast<unsigned char*>(writable.address)[200] = 0xCD;
    ASSERT_EQ(mprotect(sealed.address, sealed.length, PROT_READ), 0);
    (void)sealed.touchAll();
    (void)writable.touchAll();

    (void)platform::trimResidentMemory();
    EXPECT_EQ(sealed.at(100), 0xAB);
    EXPECT_EQ(writable.at(200), 0xCD);
    EXPECT_EQ(residentPages(writable.address), kPages);
    EXPECT_EQ(sealed.at(101), (unsigned char)(101 * 7));
}

} // namespace
