// SPDX-License-Identifier: MIT
#include "platform/fastpng.h"
#include "platform/imagememory.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace
{

// Encodes random opaque pixels from a fixed seed, so a failure repeats, and expects Qt's own PNG
// reader to give every pixel back; Qt may load another format, hence the conversion.
TEST(FastPng, QtReadsBackEveryPixel)
{
    QRandomGenerator random(8);
    // Sizes cover a single pixel, odd widths, and noise large enough to span
    // many IDAT chunks.
    for (const QSize size : { QSize(1, 1), QSize(3, 2), QSize(700, 300) }) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, 0xff000000u | random.generate());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(platform::writeFastPng(image, buffer).ok());
        QImage back;
        ASSERT_TRUE(back.loadFromData(buffer.data(), "PNG")) << size.width();
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << size.width();
    }
}

// An image from allocateImage shares and detaches like any QImage: writing to a copy leaves the
// original alone, and releasing the original leaves the copy's pixels readable.
TEST(ImageMemory, LargeImagesBehaveLikeAnyOther)
{
    QImage big = platform::allocateImage(QSize(1920, 1080), QImage::Format_RGB32);
    ASSERT_FALSE(big.isNull());
    big.fill(Qt::red);
    QImage copy = big;
    copy.setPixel(5, 5, qRgb(1, 2, 3)); // detaches
    EXPECT_EQ(big.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(copy.pixel(5, 5), qRgb(1, 2, 3));
    big = QImage();
    EXPECT_EQ(copy.pixel(1919, 1079), qRgb(255, 0, 0));
    EXPECT_EQ(platform::allocateImage(QSize(4, 4), QImage::Format_RGB32).size(), QSize(4, 4));
}

} // namespace
