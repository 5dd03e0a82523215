// SPDX-License-Identifier: MIT
#include "form6.h"

#include "artwork.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace shell
{

namespace
{
constexpr double kPictureWidth = 4530;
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
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        const double screenWidth = area.width() * 15.0;
        const double screenHeight = area.height() * 15.0;
        move((screenWidth - kPictureWidth) / 2, (screenHeight - kPictureHeight) / 2, kPictureWidth, kPictureHeight);
    };
}

} // namespace shell
