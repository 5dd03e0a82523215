// SPDX-License-Identifier: MIT
#include "commandbutton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace toolkit
{

namespace
{

// Enter presses the button that has the focus, as Space does. The button is
// no auto-default one: in a dialog that would make Enter in a text box press
// a button, where the text box decides what Enter does.
class PushButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

CommandButton::CommandButton(Form& form, const QString& name, QWidget* parent, const QString& caption)
    : Control(form, name, new PushButton(caption, parent))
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
