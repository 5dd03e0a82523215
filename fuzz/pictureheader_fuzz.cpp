// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the size rule's header readers: they must not
// crash nor read past the input, and a size they accept is one a picture
// can have.
#include "platform/pictureheader.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    (void)platform::pictureFormatOf(bytes);
    const platform::Result<QSize> read = platform::readPictureSize(bytes);
    if (read.ok() && (read->width() < 1 || read->height() < 1 || read->width() > 65535 || read->height() > 65535))
        std::abort();
    return 0;
}
