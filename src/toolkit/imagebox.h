// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

#include <QImage>

namespace toolkit
{

// An image control. With stretch on, the picture is drawn scaled to the
// control's size; with it off the control takes the picture's size.
class ImageBox : public Control
{
    Q_OBJECT
public:
    ImageBox(Form& form, const QString& name, QWidget* parent);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace toolkit
