// SPDX-License-Identifier: MIT
// Every call into liblhasa lives in this file.
#include "lzharchive.h"

#include "crc16.h"
#include "membername.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <lhasa.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace unlha32
{

using platform::fail;
using platform::Result;
using platform::Status;

namespace
{

struct FdCloser {
    void operator()(const int* fd) const
    {
        ::close(*fd);
        delete fd;
    }
};
using UniqueFd = std::unique_ptr<int, FdCloser>;

struct StreamFree {
    void operator()(LHAInputStream* s) const { lha_input_stream_free(s); }
};
struct ReaderFree {
    void operator()(LHAReader* r) const { lha_reader_free(r); }
};

// liblhasa reads headers in small pieces and skips each member's data;
// listing an archive of many small members would cost several system calls
// a member. It reads through this buffer instead: a skip within what is
// buffered moves in memory, a longer one seeks past the rest.
struct BufferedInput {
    static constexpr size_t kSize = 32 * 1024;
    int fd = -1;
    std::vector<char> data = std::vector<char>(kSize);
    size_t at = 0;
    size_t end = 0;
};

int streamRead(void* handle, void* buf, size_t len)
{
    auto& in = *static_cast<BufferedInput*>(handle);
    char* out = static_cast<char*>(buf);
    size_t done = 0;
    while (done < len) {
        if (in.at < in.end) {
            const size_t n = std::min(len - done, in.end - in.at);
            std::memcpy(out + done, in.data.data() + in.at, n);
            in.at += n;
            done += n;
            continue;
        }
        // A large read goes straight to the caller; a small one fills the buffer.
        const bool direct = len - done >= in.data.size();
        const ssize_t n
            = direct ? ::read(in.fd, out + done, len - done) : ::read(in.fd, in.data.data(), in.data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? static_cast<int>(done) : -1;
        if (n == 0)
            break;
        if (direct) {
            done += static_cast<size_t>(n);
        } else {
            in.at = 0;
            in.end = static_cast<size_t>(n);
        }
    }
    return static_cast<int>(done);
}

int streamSkip(void* handle, size_t bytes)
{
    auto& in = *static_cast<BufferedInput*>(handle);
    const size_t buffered = in.end - in.at;
    if (bytes <= buffered) {
        in.at += bytes;
        return 1;
    }
    in.at = in.end = 0;
    return ::lseek(in.fd, static_cast<off_t>(bytes - buffered), SEEK_CUR) >= 0 ? 1 : 0;
}

void streamClose(void*) { }

const LHAInputStreamType kStreamType = { streamRead, streamSkip, streamClose };

constexpr size_t kChunk = 64 * 1024;
// How far into a file a self-extracting stub may put the first header.
constexpr size_t kMaxLeadIn = 64 * 1024;

// The name bytes as the archiving tool stored them. liblhasa splits the
// name field of level 0 and 1 headers at every 0x5C byte, which cuts
// double-byte characters such as 表 (0x95 0x5C) in two; there the field
// is taken from the raw header instead. A name from an extended header
// (level 1 and up) is kept whole by liblhasa.
QByteArray storedName(const LHAFileHeader& h)
{
    const QByteArray fromLibrary = h.filename ? QByteArray(h.filename) : QByteArray();
    if ((h.header_level == 0 || h.header_level == 1) && h.raw_data && h.raw_data_len > 22) {
        const size_t len = h.raw_data[21];
        if (22 + len <= h.raw_data_len) {
            const QByteArray field(reinterpret_cast<const char*>(h.raw_data + 22), static_cast<qsizetype>(len));
            QByteArray split = field;
            split.replace('\\', '/');
            const qsizetype slash = split.lastIndexOf('/');
            const QByteArray tail = slash < 0 ? split : split.mid(slash + 1);
            // liblhasa lower-cases all-capital DOS names; compare without case.
            if (tail.compare(fromLibrary, Qt::CaseInsensitive) == 0)
                return field;
        }
    }
    return fromLibrary;
}

struct DecoderFree {
    void operator()(LHADecoder* d) const { lha_decoder_free(d); }
};

// "-lh5-", "-lzs-", "-pm2-" and the like: the five bytes a header starts its
// fields with.
bool looksLikeMethod(const unsigned char* m)
{
    const auto alnum = [](unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    return m[0] == '-' && m[4] == '-' && ((m[1] == 'l' && (m[2] == 'h' || m[2] == 'z')) || (m[1] == 'p' && m[2] == 'm'))
        && alnum(m[3]);
}

// The compressed data of one member, read from the file in large pieces:
// the decoders ask for a few bytes at a time.
struct CompressedSource {
    int fd;
    uint64_t offset;
    uint64_t remaining;
    std::vector<char> buffer = std::vector<char>(kChunk);
    size_t begin = 0;
    size_t end = 0;
};

// Fills buf whole unless the data ends: some decoders take a short read
// for the end of their input.
size_t readCompressed(void* buf, size_t len, void* data)
{
    auto& src = *static_cast<CompressedSource*>(data);
    size_t done = 0;
    while (done < len) {
        if (src.begin == src.end) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(src.buffer.size(), src.remaining));
            if (want == 0)
                break;
            ssize_t n;
            do {
                n = ::pread(src.fd, src.buffer.data(), want, static_cast<off_t>(src.offset));
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                break;
            src.offset += static_cast<uint64_t>(n);
            src.remaining -= static_cast<uint64_t>(n);
            src.begin = 0;
            src.end = static_cast<size_t>(n);
        }
        const size_t take = std::min(len - done, src.end - src.begin);
        std::memcpy(static_cast<char*>(buf) + done, src.buffer.data() + src.begin, take);
        src.begin += take;
        done += take;
    }
    return done;
}

uint32_t bigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Mac LHA tools store a file as a 128-byte MacBinary header followed by
// its forks. Where the first 128 bytes are such a header describing this
// very member, only the data fork (or the resource fork when there is no
// data fork) is the file; anything else passes through unchanged.
class MacBinaryFilter
{
public:
    explicit MacBinaryFilter(const LHAFileHeader& h)
        : m_header(h)
        , m_active(h.os_type == LHA_OS_TYPE_MACOS && h.length >= kSize && h.filename)
    {
    }

    bool pass(const char* data, size_t n, const LzhArchive::Sink& sink)
    {
        if (!m_active)
            return sink(data, n);
        if (!m_decided) {
            const size_t take = std::min(n, kSize - m_head.size());
            m_head.insert(m_head.end(), data, data + take);
            data += take;
            n -= take;
            if (m_head.size() < kSize)
                return true;
            decide();
            if (!m_strip && !sink(reinterpret_cast<const char*>(m_head.data()), m_head.size()))
                return false;
        }
        if (!m_strip)
            return n == 0 || sink(data, n);
        const size_t keep = static_cast<size_t>(std::min<uint64_t>(n, m_keep));
        m_keep -= keep;
        return keep == 0 || sink(data, keep);
    }

    bool finish(const LzhArchive::Sink& sink)
    {
        if (m_active && !m_decided && !m_head.empty())
            return sink(reinterpret_cast<const char*>(m_head.data()), m_head.size());
        return true;
    }

private:
    static constexpr size_t kSize = 128;

    void decide()
    {
        m_decided = true;
        const unsigned char* d = m_head.data();
        auto zero = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                if (d[i] != 0)
                    return false;
            }
            return true;
        };
        const size_t nameLength = d[1];
        const size_t ownLength = std::strlen(m_header.filename);
        if (d[0] != 0 || d[0x4a] != 0 || d[0x52] != 0 || !zero(0x63, kSize) || nameLength > 63
            || nameLength != ownLength || std::memcmp(d + 2, m_header.filename, nameLength) != 0
            || !zero(2 + nameLength, 0x41))
            return;
        const uint64_t dataFork = bigEndian32(d + 0x53);
        const uint64_t resourceFork = bigEndian32(d + 0x57);
        const uint64_t expected = (dataFork + resourceFork + kSize + 0x7f) & ~uint64_t(0x7f);
        if (expected != m_header.length)
            return;
        m_strip = true;
        m_keep = dataFork > 0 ? dataFork : resourceFork;
    }

    const LHAFileHeader& m_header;
    bool m_active;
    bool m_decided = false;
    bool m_strip = false;
    uint64_t m_keep = 0;
    std::vector<unsigned char> m_head;
};

} // namespace

struct LzhArchive::State {
    QString path;
    UniqueFd fd;
    BufferedInput input; // the stream's handle
    std::unique_ptr<LHAInputStream, StreamFree> stream;
    std::unique_ptr<LHAReader, ReaderFree> reader;
    LHAFileHeader* current = nullptr; // owned by the reader
    uint64_t fileSize = 0;
    uint64_t start = 0; // where the first header begins (after a self-extracting stub)
    uint64_t accounted = 0; // header and data bytes of every header read
    uint64_t dataOffset = 0; // where the current header's data begins
    int headers = 0;
    std::vector<char> buffer;
};

LzhArchive::LzhArchive(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

LzhArchive::~LzhArchive() = default;

Result<std::unique_ptr<LzhArchive>> LzhArchive::open(const QString& hostPath)
{
    const QByteArray encoded = QFile::encodeName(hostPath);
    // Non-blocking, so that a named pipe given as the archive cannot hang
    // the call; it is refused below as not a file.
    const int raw = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0)
        return fail(QStringLiteral("%1: %2").arg(hostPath, QString::fromLocal8Bit(std::strerror(errno))));
    auto state = std::make_unique<State>();
    state->path = hostPath;
    state->fd = UniqueFd(new int(raw));
    struct stat st {
    };
    if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1: not a file").arg(hostPath));
    state->fileSize = static_cast<uint64_t>(st.st_size);
    state->input.fd = raw;
    state->stream.reset(lha_input_stream_new(&kStreamType, &state->input));
    if (!state->stream)
        return fail(QStringLiteral("%1: out of memory").arg(hostPath));
    state->reader.reset(lha_reader_new(state->stream.get()));
    if (!state->reader)
        return fail(QStringLiteral("%1: out of memory").arg(hostPath));
    lha_reader_set_dir_policy(state->reader.get(), LHA_READER_DIR_PLAIN);
    return std::unique_ptr<LzhArchive>(new LzhArchive(std::move(state)));
}

Result<std::optional<LzhEntry>> LzhArchive::next()
{
    State& s = *m_state;
    s.current = lha_reader_next_file(s.reader.get());
    if (!s.current) {
        if (Status end = checkEnd(); !end)
            return platform::Error { end.error() };
        return std::optional<LzhEntry>();
    }
    const LHAFileHeader& h = *s.current;
    if (s.headers++ == 0) {
        auto found = findFirstHeader(h.raw_data, h.raw_data_len);
        if (!found)
            return platform::Error { found.error() };
        s.start = found.value();
    }
    s.dataOffset = s.start + s.accounted + h.raw_data_len;
    s.accounted += h.raw_data_len + h.compressed_length;

    LzhEntry entry;
    entry.method = QByteArray(h.compress_method);
    entry.isFile = std::strcmp(h.compress_method, LHA_COMPRESS_TYPE_DIR) != 0 && !h.symlink_target;
    if (entry.isFile)
        entry.name = memberFileName(storedName(h));
    entry.length = h.length;
    entry.packed = h.compressed_length;
    entry.crc = h.crc;
    entry.timestamp = h.timestamp;
    entry.level = h.header_level;
    return std::optional<LzhEntry>(std::move(entry));
}

Result<uint64_t> LzhArchive::findFirstHeader(const unsigned char* raw, size_t length) const
{
    const State& s = *m_state;
    const size_t probe = std::min<size_t>(length, 20);
    if (!raw || probe == 0)
        return fail(QStringLiteral("%1: the archive is damaged").arg(s.path));
    const size_t window = static_cast<size_t>(std::min<uint64_t>(s.fileSize, kMaxLeadIn + probe));
    std::vector<unsigned char> lead(window);
    const ssize_t got = ::pread(*s.fd, lead.data(), window, 0);
    for (size_t at = 0; got > 0 && at + probe <= static_cast<size_t>(got); ++at) {
        if (std::memcmp(lead.data() + at, raw, probe) == 0)
            return static_cast<uint64_t>(at);
    }
    return fail(QStringLiteral("%1: the archive is damaged").arg(s.path));
}

Status LzhArchive::checkEnd() const
{
    const State& s = *m_state;
    if (s.fileSize == 0)
        return fail(QStringLiteral("%1: the file is empty").arg(s.path));
    const uint64_t end = s.start + s.accounted;
    if (end > s.fileSize)
        return fail(QStringLiteral("%1: the archive is cut short").arg(s.path));
    if (end == s.fileSize)
        return {};
    // What follows the last header liblhasa read.
    unsigned char next[24] = {};
    const uint64_t left = s.fileSize - end;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof next));
    if (::pread(*s.fd, next, want, static_cast<off_t>(end)) != static_cast<ssize_t>(want))
        return fail(QStringLiteral("%1: cannot be read").arg(s.path));
    // The end mark, or padding after it.
    if (next[0] == 0x00 || (next[0] == 0x1A && s.headers > 0))
        return {};
    // A header liblhasa declines (such as a folder entry some tools write
    // without a name) ends the archive for it, as for the lhasa tool; the
    // archive is whole when that header is.
    if (want >= 22 && looksLikeMethod(next + 2) && next[20] <= 3) {
        uint64_t headerSize = 0;
        switch (next[20]) {
        case 0:
        case 1:
            headerSize = static_cast<uint64_t>(next[0]) + 2;
            break;
        case 2:
            headerSize = static_cast<uint64_t>(next[0]) | (static_cast<uint64_t>(next[1]) << 8);
            break;
        default:
            headerSize = 0;
            break;
        }
        if (headerSize > left)
            return fail(QStringLiteral("%1: the archive is cut short").arg(s.path));
        return {};
    }
    if (s.headers == 0)
        return fail(QStringLiteral("%1: not an LZH archive").arg(s.path));
    return fail(QStringLiteral("%1: a header in the archive is damaged").arg(s.path));
}

Status LzhArchive::extract(const Sink& sink)
{
    State& s = *m_state;
    if (!s.current)
        return fail(QStringLiteral("%1: no member to extract").arg(s.path));
    LHAFileHeader& h = *s.current;
    LHADecoderType* type = lha_decoder_for_name(h.compress_method);
    if (!type)
        return fail(QStringLiteral("%1: unsupported compression method %2")
                        .arg(s.path, QString::fromLatin1(h.compress_method)));
    if (s.dataOffset + h.compressed_length > s.fileSize)
        return fail(QStringLiteral("%1: the archive is cut short").arg(s.path));

    // The compressed data is read straight from the file, so that the
    // decoder's whole output is checked against the stored CRC.
    CompressedSource source { *s.fd, s.dataOffset, h.compressed_length };
    std::unique_ptr<LHADecoder, DecoderFree> decoder(lha_decoder_new(type, readCompressed, &source, h.length));
    if (!decoder)
        return fail(QStringLiteral("%1: out of memory").arg(s.path));

    MacBinaryFilter filter(h);
    s.buffer.resize(kChunk);
    uint64_t total = 0;
    uint16_t crc = 0;
    for (;;) {
        const size_t n = lha_decoder_read(decoder.get(), reinterpret_cast<uint8_t*>(s.buffer.data()), s.buffer.size());
        if (n == 0)
            break;
        total += n;
        if (total > h.length)
            break;
        crc = crc16(crc, s.buffer.data(), n);
        if (!filter.pass(s.buffer.data(), n, sink))
            return fail(QStringLiteral("%1: the extracted data cannot be written").arg(s.path));
    }
    if (total != h.length || crc != h.crc)
        return fail(QStringLiteral("%1: the member's data is damaged (CRC or length mismatch)").arg(s.path));
    if (!filter.finish(sink))
        return fail(QStringLiteral("%1: the extracted data cannot be written").arg(s.path));
    return {};
}

} // namespace unlha32
