// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own pictures, drawn rather than shipped so that they stay
// sharp at every size and need no files beside the program.

// The program icon: a framed landscape, at the sizes desktops ask for.
QIcon programIcon();
// The icon drawn at one size, for the desktop's icon theme.
QImage programIconImage(int size);

// The splash picture, 302 by 150 pixels (4530 by 2250 twips).
QPixmap splashPicture();
