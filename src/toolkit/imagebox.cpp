// SPDX-License-Identifier: MIT
#include "imagebox.h"

#include "twips.h"

#include <QPainter>
#include <QWidget>

namespace toolkit
{

namespace
{

class ImageWidget final : public QWidget
{
public:
    ImageWidget(QWidget* parent, const ImageBox* box)
        : QWidget(parent)
        , m_box(box)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage& image = m_box->picture();
        if (image.isNull())
            return;
        QPainter p(this);
        if (m_box->stretch()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), image);
        } else {
            p.drawImage(0, 0, image);
        }
    }

private:
    const ImageBox* m_box;
};

} // namespace

ImageBox::ImageBox(Form& form, const QString& name, QWidget* parent)
    : Control(form, name, new ImageWidget(parent, this))
{
}

void ImageBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull())
        move(left(), top(), pixelsToTwips(picture.width()), pixelsToTwips(picture.height()));
    widget()->update();
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    widget()->update();
}

} // namespace toolkit
