// SPDX-License-Identifier: MIT
#include "label.h"

#include "firing.h"
#include "twips.h"

#include <QEvent>
#include <QLabel>
#include <functional>

namespace toolkit
{

namespace
{

// Tells its owner after a font change, once the label's own size hint
// follows the new font: its own font or one it inherits.
class FontFollowingLabel final : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onFontChange;

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && onFontChange)
            onFontChange();
    }
};

} // namespace

Label::Label(Form& form, const QString& name, QWidget* parent, const QString& caption)
    : Control(form, name, new FontFollowingLabel(caption, parent))
    , m_label(static_cast<QLabel*>(widget()))
    , m_caption(caption)
{
    // An auto-size label is fitted to its caption in the font it shows, so a
    // font set after the caption refits it too.
    static_cast<FontFollowingLabel*>(m_label)->onFontChange = [this] {
        if (m_autoSize)
            fit();
    };
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
}

void Label::setCaption(const QString& caption)
{
    const bool changed = caption != m_caption;
    m_caption = caption;
    m_label->setText(caption);
    if (m_autoSize)
        fit();
    fire(ControlKind::Label, Edit::Value, changed);
}

void Label::setAlignment(int alignment)
{
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_label->setAlignment(h | Qt::AlignTop);
}

void Label::setWordWrap(bool on) { m_label->setWordWrap(on); }

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    m_label->setWordWrap(!on);
    if (on)
        fit();
}

void Label::fit()
{
    const QSize hint = m_label->sizeHint();
    move(left(), top(), pixelsToTwips(hint.width()), pixelsToTwips(hint.height()));
}

void Label::setTransparent(bool on) { m_label->setAutoFillBackground(!on); }

void Label::setBorder(bool on) { m_label->setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame); }

bool Label::eventFilter(QObject* watched, QEvent* event)
{
    const bool result = Control::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::MouseButtonRelease && m_label->isEnabled())
        run(onClick);
    return result;
}

} // namespace toolkit
