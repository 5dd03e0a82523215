// SPDX-License-Identifier: MIT
#include "frame.h"

#include <QGroupBox>

namespace toolkit
{

// m_box is widget() cast back to the QGroupBox made here, so caption() and setCaption() work on
// that box's title.
Frame::Frame(Form& form, const QString& name, QWidget* parent, const QString& caption)
    : Control(form, name, new QGroupBox(caption, parent))
    , m_box(static_cast<QGroupBox*>(widget()))
{
}

QString Frame::caption() const { return m_box->title(); }
void Frame::setCaption(const QString& caption) { m_box->setTitle(caption); }

} // namespace toolkit
