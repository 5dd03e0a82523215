// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <memory>

// A RIFF WAVE file as the media framework is shown it: the file's chunks
// up to the sound data as they are, then the sound data and nothing after
// it, all of it shorter than 2 GiB, with the RIFF and data sizes in the
// header saying so.
//
// The framework's WAVE reader cannot cope with a file of 2 GiB or more: a
// data chunk stated that large, or the bytes after a data chunk that ends
// beyond that point, keep it walking the file a few bytes at a time for
// many minutes instead of playing. Shown this window it plays the first
// 2 GiB of sound (over three hours of CD audio) and ends.
//
// Contract: open() reads the chunk headers before the data chunk (at most
// kMaxHead bytes of them) and gives nothing for a file that is not a RIFF
// WAVE file with a "fmt " chunk and a data chunk, or whose data does not
// start within kMaxHead; the caller then hands the file over as it is.
// The data shown is what the file holds of the stated data, at most what
// fits under 2 GiB, in whole blocks of the format's block alignment.
// Read-only, random access; not thread-safe.
class WaveWindow final : public QIODevice
{
public:
    static constexpr qint64 kMaxShown = 0x7fffffff;
    static constexpr qint64 kMaxHead = 1024 * 1024;

    static std::unique_ptr<WaveWindow> open(const QString& path);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_head.size() + m_dataLength; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    WaveWindow() = default;

    QFile m_file;
    QByteArray m_head; // the file up to the sound data, sizes patched
    qint64 m_dataLength = 0;
};
