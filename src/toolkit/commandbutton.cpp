// SPDX-License-Identifier: MIT
#include "commandbutton.h"

#include <QPushButton>

namespace toolkit
{

CommandButton::CommandButton(Form& form, const QString& name, QWidget* parent, const QString& caption)
    : Control(form, name, new QPushButton(caption, parent))
    , m_button(static_cast<QPushButton*>(widget()))
{
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, [this] { run(onClick); });
}

QString CommandButton::caption() const { return m_button->text(); }
void CommandButton::setCaption(const QString& caption) { m_button->setText(caption); }

void CommandButton::press()
{
    if (m_button->isEnabled())
        run(onClick);
}

} // namespace toolkit
