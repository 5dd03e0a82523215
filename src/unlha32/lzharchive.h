// SPDX-License-Identifier: MIT
#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace unlha32
{

// One header of an LZH archive as the library presents it.
struct LzhEntry {
    QString name; // memberFileName of the stored name; "" when it has none usable
    bool isFile = false; // false for folders and links
    QByteArray method; // "-lh5-", "-pm2-", ...
    uint64_t length = 0; // original size
    uint64_t packed = 0; // compressed size
    uint16_t crc = 0; // CRC-16 of the original data, as stored
    int64_t timestamp = 0; // seconds since 1970 (0: none stored)
    int level = 0; // header level

    // A member the listing shows and "e" can extract.
    bool isMember() const { return isFile && !name.isEmpty(); }
};

// Sequential reading of an LZH archive through liblhasa.
//
// Contract:
// - open() opens a host file for reading (following a symbolic link to the
//   archive itself is fine); it fails with a sentence naming the file.
// - next() returns the headers one by one (folders and links included) and
//   std::nullopt at the end. At the end it checks that the headers and their
//   data account for the whole file (up to an end mark 0x00 or 0x1A), so a
//   file that is not an archive, a zero-length file, a cut archive and a
//   damaged header are errors, not an empty or shorter archive. The one-byte
//   file 0x00 is an empty archive.
// - extract() streams the data of the header last returned by next() to the
//   sink in pieces of at most 64 KiB (memory stays bounded whatever the
//   header claims) and fails unless the method is known, the data has
//   exactly the stored length and its CRC-16 matches. A sink returning false
//   stops it with an error.
// - Errors are returned, never printed. Not thread-safe; one object per use.
class LzhArchive
{
public:
    using Sink = std::function<bool(const char* data, size_t length)>;

    static platform::Result<std::unique_ptr<LzhArchive>> open(const QString& hostPath);
    ~LzhArchive();
    LzhArchive(const LzhArchive&) = delete;
    LzhArchive& operator=(const LzhArchive&) = delete;

    platform::Result<std::optional<LzhEntry>> next();
    platform::Status extract(const Sink& sink);

private:
    struct State;
    explicit LzhArchive(std::unique_ptr<State> state);
    platform::Status checkEnd() const;
    platform::Result<uint64_t> findFirstHeader(const unsigned char* raw, size_t length) const;

    std::unique_ptr<State> m_state;
};

} // namespace unlha32
