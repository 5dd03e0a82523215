// SPDX-License-Identifier: MIT
#include "wavewindow.h"

#include <algorithm>
#include <cstring>

namespace
{

// Each chunk starts with a four-character id and a 32-bit little-endian length; the RIFF header
// adds the form type "WAVE" after these.
constexpr qsizetype kChunkHeader = 8;
constexpr qsizetype kRiffHeader = 12;
constexpr qsizetype kBlockAlignAt = 12; // in the "fmt " chunk's data

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16
        | quint32(quint8(bytes[at + 3])) << 24;
}

void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

} // namespace

std::unique_ptr<WaveWindow> WaveWindow::open(const QString& path)
{
    std::unique_ptr<WaveWindow> window(new WaveWindow);
    QFile& file = window->m_file;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 fileSize = file.size();
    const QByteArray riff = file.read(kRiffHeader);
    if (riff.size() != kRiffHeader || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return nullptr;

    // The chunks before the sound data: the format's block alignment, and
    // where the data starts.
    qint64 at = kRiffHeader;
    qint64 blockAlign = 0;
    qint64 stated = 0;
    for (;;) {
        // Every chunk header must lie within both the file and its first kMaxHead bytes, else no
        // window is given.
        if (at + kChunkHeader > std::min(fileSize, kMaxHead) || !file.seek(at))
            return nullptr;
        const QByteArray chunk = file.read(kChunkHeader);
        if (chunk.size() != kChunkHeader)
            return nullptr;
        const qint64 length = le32(chunk, 4);
        at += kChunkHeader;
        if (chunk.startsWith("data")) {
            stated = length;
            break;
        }
        if (chunk.startsWith("fmt ") && length >= kBlockAlignAt + 2) {
            const QByteArray format = file.read(kBlockAlignAt + 2);
            if (format.size() != kBlockAlignAt + 2)
                return nullptr;
            blockAlign = quint8(format[kBlockAlignAt]) | quint8(format[kBlockAlignAt + 1]) << 8;
        }
        // Chunk data is padded to an even length: a 17-byte chunk moves `at` on by 18.
        at += length + (length & 1);
    }
    // A zero block alignment means no usable "fmt " chunk was passed; refusing it also keeps the
    // modulo below from dividing by zero.
    if (blockAlign == 0 || !file.seek(0))
        return nullptr;
    window->m_head = file.read(at);
    if (window->m_head.size() != at)
        return nullptr;

    // For example, data at 44 with 3000000000 bytes stated and present gives 2147483647 - 44 =
    // 2147483603, cut to 2147483600 for a block alignment of 4.
    qint64 data = std::min({ stated, fileSize - at, kMaxShown - at });
    data -= data % blockAlign;
    window->m_dataLength = data;
    // The RIFF size counts everything after its own 8-byte header; the data size sits in the last
    // four bytes of the head.
    put32(window->m_head, 4, quint32(at - kChunkHeader + data));
    put32(window->m_head, at - 4, quint32(data));
    // Qualified because the static open() hides QIODevice::open.
    window->QIODevice::open(QIODevice::ReadOnly);
    return window;
}

qint64 WaveWindow::readData(char* data, qint64 maxSize)
{
    qint64 position = pos();
    qint64 done = 0;
    if (position < m_head.size()) {
        done = std::min(maxSize, m_head.size() - position);
        std::memcpy(data, m_head.constData() + position, size_t(done));
        position += done;
    }
    // Past the head the window and the file have the same offsets.
    const qint64 wanted = std::min(maxSize - done, size() - position);
    if (wanted > 0) {
        // A failed seek or read still hands back the head bytes already copied; only with none is
        // it an error.
        if (!m_file.seek(position))
            return done > 0 ? done : -1;
        const qint64 read = m_file.read(data + done, wanted);
        if (read < 0)
            return done > 0 ? done : -1;
        done += read;
    }
    return done;
}

qint64 WaveWindow::writeData(const char*, qint64) { return -1; }
