// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the bitmap decoder, reusing one decoder and one
// picture as the desktop does: it must not crash nor read past the input,
// and a picture it accepts has the size and format its header promises.
#include "platform/bitmapdecoder.h"

#include <QByteArrayView>
#include <QImage>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::BitmapDecoder decoder;
    static QImage picture;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const platform::Result<platform::BitmapDecoder::Header> header = platform::BitmapDecoder::readHeader(bytes);
    if (decoder.decode(bytes, picture).ok()) {
        if (!header.ok() || picture.size() != QSize(header->width, header->height)
            || picture.format() != QImage::Format_RGB32)
            std::abort();
    }
    return 0;
}
