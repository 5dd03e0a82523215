// SPDX-License-Identifier: MIT
#include "imagebox.h"

#include "twips.h"

#include <QPainter>
#include <QWidget>

namespace toolkit
{

namespace
{

// Paints whatever ImageBox::painted() returns at the top-left corner, so every choice between the
// full picture and the scaled copy stays in ImageBox; a null image paints nothing.
class ImageWidget final : public QWidget
{
public:
    ImageWidget(QWidget* parent, ImageBox* box)
        : QWidget(parent)
        , m_box(box)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage& image = m_box->painted();
        if (image.isNull())
            return;
        QPainter p(this);
        p.drawImage(0, 0, image);
    }

private:
    ImageBox* m_box;
};

} // namespace

ImageBox::ImageBox(Form& form, const QString& name, QWidget* parent)
    : Control(form, name, new ImageWidget(parent, this))
{
}

void ImageBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_scaled = QImage();
    // With stretch off the control is resized to the picture's pixel size in twips, keeping left
    // and top; a null picture leaves the size unchanged.
    if (!m_stretch && !picture.isNull())
        move(left(), top(), pixelsToTwips(picture.width()), pixelsToTwips(picture.height()));
    widget()->update();
}

QImage ImageBox::takePicture()
{
    QImage taken = std::move(m_picture);
    // The member is set to an empty image explicitly so that nothing depends on the moved-from
    // state.
    m_picture = QImage();
    m_scaled = QImage();
    widget()->update();
    return taken;
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    m_scaled = QImage();
    widget()->update();
}

const QImage& ImageBox::painted()
{
    const QSize size = widget()->size();
    // The full picture is painted when stretch is off, when there is no picture, when the sizes
    // already match, or when the control has no area to scale to.
    if (!m_stretch || m_picture.isNull() || m_picture.size() == size || size.isEmpty())
        return m_picture;
    // The copy is remade only when the size differs. setPicture, takePicture and setStretch empty
    // it, so a new picture at the old size is still rescaled. Example: a 400×300 picture in a
    // 200×150 control is scaled once and reused until the control is resized.
    if (m_scaled.size() != size)
        m_scaled = m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_scaled;
}

} // namespace toolkit
