// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the screen saver title reader as a file's head:
// it must not crash nor read past the input, and a description it returns
// is the input's own bytes, no longer than its length byte allows.
#include "accessories/screensavertitle.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied: the sanitizer sees every read past the fuzzer's buffer.
    const QByteArray head = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray description = accessories::newExecutableDescription(head);
    if (description.size() > 255 || (!description.isEmpty() && !head.contains(description)))
        std::abort();
    return 0;
}
