// SPDX-License-Identifier: MIT
#include "fakes/scriptedui.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"

#include <QImage>
#include <gtest/gtest.h>

namespace
{

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture box keeps what is drawn on it until it is cleared back to its
// picture; an image control stretches its picture or takes its size; a
// line covers exactly its two points.
TEST(Pictures, PersistentDrawingStretchAndLines)
{
    fakes::ScriptedUi ui;
    toolkit::Form form(ui, QStringLiteral("Form1"));
    auto* Picture1 = form.add<toolkit::PictureBox>(QStringLiteral("Picture1"));
    auto* Picture2 = form.addIn<toolkit::PictureBox>(Picture1, QStringLiteral("Picture2"));
    EXPECT_EQ(Picture2->widget()->parentWidget(), Picture1->widget());

    Picture2->setPicture(filled(4, 4, qRgb(255, 0, 0)));
    Picture2->drawImage(filled(2, 2, qRgb(0, 0, 255)), 3, 3);
    EXPECT_EQ(Picture2->image().size(), QSize(5, 5)) << "the drawing grows to hold what is drawn";
    EXPECT_EQ(Picture2->image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Picture2->image().pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(Picture2->picture().size(), QSize(4, 4));
    Picture2->cls();
    EXPECT_EQ(Picture2->image().size(), QSize(4, 4));
    Picture2->setPicture(QImage());
    EXPECT_TRUE(Picture2->image().isNull());

    auto* Image1 = form.addIn<toolkit::ImageBox>(Picture1, QStringLiteral("Image1"));
    Image1->move(50, 45, 1500, 1500);
    Image1->setPicture(filled(20, 10, qRgb(0, 255, 0)));
    EXPECT_EQ(Image1->width(), 300) << "without stretch the control takes the picture's size";
    EXPECT_EQ(Image1->height(), 150);
    Image1->setStretch(true);
    Image1->move(50, 45, 2390, 1195);
    Image1->setPicture(filled(640, 320, qRgb(0, 255, 0)));
    EXPECT_EQ(Image1->width(), 2390) << "with stretch the picture takes the control's size";
    EXPECT_EQ(Image1->widget()->grab().toImage().pixel(80, 40), qRgb(0, 255, 0));

    auto* Line1 = form.add<toolkit::Line>(QStringLiteral("Line1"));
    Line1->setPoints(150, 300, 1500, 300);
    Line1->setLineWidth(2);
    const QRect r = Line1->widget()->geometry();
    EXPECT_LE(r.left(), 10);
    EXPECT_GE(r.right(), 100);
    EXPECT_TRUE(Line1->widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A stretched picture is shrunk once for its size, by averaging the pixels
// it covers, and painted from that copy; the full-size picture stays, and
// taking it out hands over its memory and empties the control.
TEST(Pictures, AStretchedImageKeepsOneShrunkCopyPerSize)
{
    fakes::ScriptedUi ui;
    toolkit::Form form(ui, QStringLiteral("Form1"));
    auto* Image1 = form.add<toolkit::ImageBox>(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->move(0, 0, 30, 30); // 2 x 2 pixels
    QImage stripes(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    Image1->setPicture(stripes);

    const QImage& painted = Image1->painted();
    ASSERT_EQ(painted.size(), QSize(2, 2));
    EXPECT_NEAR(qGray(painted.pixel(0, 0)), 128, 2) << "black and white columns average to grey";
    const uchar* bits = painted.constBits();
    EXPECT_EQ(Image1->painted().constBits(), bits) << "painted again from the same copy";
    EXPECT_EQ(Image1->picture().size(), QSize(4, 4));
    Image1->move(0, 0, 15, 15);
    EXPECT_EQ(Image1->painted().size(), QSize(1, 1));

    const uchar* full = Image1->picture().constBits();
    const QImage taken = Image1->takePicture();
    EXPECT_EQ(taken.constBits(), full);
    EXPECT_TRUE(Image1->picture().isNull());
    EXPECT_TRUE(Image1->painted().isNull());
}

} // namespace
