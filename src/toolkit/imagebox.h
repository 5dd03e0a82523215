// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

#include <QImage>
#include <QSize>

namespace toolkit
{

// An image control. With stretch on, the picture is drawn scaled to the
// control's size; with it off the control takes the picture's size. The
// scaled copy is made once per picture and size (an area-averaging shrink)
// and painted as it is, so repainting costs no scaling; picture() stays the
// full-size picture.
class ImageBox : public Control
{
    Q_OBJECT
public:
    ImageBox(Form& form, const QString& name, QWidget* parent);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // Removes the picture and hands it over, so a caller that decodes the
    // next picture into it owns the only reference and its memory is reused.
    QImage takePicture();
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    // The picture as painted at the control's current size.
    const QImage& painted();

private:
    QImage m_picture;
    QImage m_scaled;
    bool m_stretch = false;
};

} // namespace toolkit
