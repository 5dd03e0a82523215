// SPDX-License-Identifier: MIT
#include "picturebox.h"

#include <QFrame>
#include <QPainter>

namespace toolkit
{

namespace
{

class PictureWidget final : public QFrame
{
public:
    // image points at the owning PictureBox's m_image, so every repaint shows the latest drawing
    // without copying it.
    PictureWidget(QWidget* parent, const QImage* image)
        : QFrame(parent)
        , m_image(image)
    {
        // The two-line sunken border of the classic look: its inner lines
        // stay visible against a white picture box on every side.
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        // With no image only the frame and the background are painted.
        if (m_image->isNull())
            return;
        QPainter p(this);
        // The clip keeps an image larger than the box from painting over the sunken border.
        p.setClipRect(contentsRect());
        p.drawImage(contentsRect().topLeft(), *m_image);
    }

private:
    const QImage* m_image;
};

} // namespace

PictureBox::PictureBox(Form& form, const QString& name, QWidget* parent)
    : Control(form, name, new PictureWidget(parent, &m_image))
{
}

void PictureBox::setPicture(const QImage& picture)
{
    // Starting afresh means the drawing becomes the new picture and any palette is dropped.
    m_picture = picture;
    m_image = picture;
    m_paletteColours.clear();
    widget()->update();
}

void PictureBox::drawImage(const QImage& image, int x, int y)
{
    // The drawing grows to fit. For example, a 100 by 50 image with a 40 by 40 image drawn at (80,
    // 20) becomes 120 by 60. The new area takes the widget's window colour, and the old drawing is
    // copied in at the top left.
    if (m_image.isNull() || m_image.width() < x + image.width() || m_image.height() < y + image.height()) {
        QImage grown(std::max(m_image.width(), x + image.width()), std::max(m_image.height(), y + image.height()),
            QImage::Format_RGB32);
        grown.fill(widget()->palette().color(QPalette::Window));
        QPainter p(&grown);
        if (!m_image.isNull())
            p.drawImage(0, 0, m_image);
        p.end();
        m_image = grown;
    }
    QPainter p(&m_image);
    p.drawImage(x, y, image);
    p.end();
    widget()->update();
}

void PictureBox::cls()
{
    // With a null picture the drawing is null again, and the next drawImage starts a new one.
    m_image = m_picture;
    widget()->update();
}

void PictureBox::setBorder(bool on)
{
    // Turning the border on gives a single sunken Panel, not the WinPanel border set at
    // construction. Turning it off removes the frame.
    static_cast<QFrame*>(widget())->setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

} // namespace toolkit
