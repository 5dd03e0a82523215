// SPDX-License-Identifier: MIT
#include "form6.h"

#include "mainwindow/artwork.h"

#include <QWidget>

namespace shell
{

namespace
{
constexpr double kPictureWidth = 4530;
// The picture's size in twips; the image box and the window both use it, so the window fits the
// picture exactly.
constexpr double kPictureHeight = 2250;
} // namespace

Form6::Form6(toolkit::Ui& ui)
    : toolkit::Form(ui, QStringLiteral("Form6"))
{
    setBorderStyle(toolkit::BorderStyle::None);
    setShowInTaskbar(false);
    setMinButton(false);
    setMaxButton(false);
    Image1 = add<toolkit::ImageBox>(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->move(0, 0, kPictureWidth, kPictureHeight);
    Image1->setPicture(splashPicture().toImage());
    onLoad = [this] {
        // The window is centred when it loads, using the screen size at that moment: a screen
        // 19200 twips wide puts the left edge at (19200 − 4530) / 2 = 7335.
        move((screenWidth() - kPictureWidth) / 2, (screenHeight() - kPictureHeight) / 2, kPictureWidth, kPictureHeight);
    };
}

} // namespace shell
