// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

#include <QImage>

namespace toolkit
{

// A picture box: a container with a border and a background colour that
// keeps what is drawn on it (a persistent image, redrawn by itself). Its
// picture is drawn at the top left; image() is the picture with everything
// drawn on it since.
class PictureBox : public Control
{
    Q_OBJECT
public:
    PictureBox(Form& form, const QString& name, QWidget* parent);

    const QImage& picture() const { return m_picture; }
    // Sets the picture (a null image removes it) and starts the drawing
    // afresh from it, without a palette.
    void setPicture(const QImage& picture);
    // The colours of the screen palette the box was given (empty: none, as
    // on a screen without one).
    const QList<QRgb>& paletteColours() const { return m_paletteColours; }
    void setPaletteColours(const QList<QRgb>& colours) { m_paletteColours = colours; }
    const QImage& image() const { return m_image; }
    // Draws an image onto the persistent drawing at (x, y) pixels.
    void drawImage(const QImage& image, int x = 0, int y = 0);
    // Clears the drawing back to the picture.
    void cls();
    void setBorder(bool on);

private:
    QImage m_picture;
    QImage m_image;
    QList<QRgb> m_paletteColours;
};

} // namespace toolkit
