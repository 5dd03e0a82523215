// SPDX-License-Identifier: MIT
#include "optionbutton.h"

#include "firing.h"
#include "form.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace toolkit
{

OptionButton::OptionButton(Form& form, const QString& name, QWidget* parent, const QString& caption)
    : Control(form, name, new QRadioButton(caption, parent))
    , m_button(static_cast<QRadioButton*>(widget()))
{
    // The toolkit keeps the sets itself, so that no Qt signal decides.
    m_button->setAutoExclusive(false);
    // With autoExclusive off, Qt also unchecks a checked button when it is clicked, so show(true)
    // checks it again. A click on the selected button passes false and runs no Click.
    connect(m_button, &QRadioButton::clicked, this, [this] {
        const bool was = m_value;
        show(true);
        select(!was);
    });
}

void OptionButton::show(bool value)
{
    // The blocker stops setChecked from emitting clicked or toggled, which would run the click
    // lambda again.
    const QSignalBlocker block(m_button);
    m_button->setChecked(value);
}

void OptionButton::select(bool userChanged)
{
    // A set is every option button of the form with the same parent widget. The others are cleared
    // without running their handlers.
    for (const auto& c : form().controls()) {
        auto* other = dynamic_cast<OptionButton*>(c.get());
        if (other && other != this && other->widget() && widget()
            && other->widget()->parentWidget() == widget()->parentWidget() && other->m_value) {
            other->m_value = false;
            other->show(false);
        }
    }
    m_value = true;
    show(true);
    if (userChanged)
        run(onClick);
}

void OptionButton::setValue(bool value)
{
    // Clearing touches no other button and fires nothing.
    if (!value) {
        m_value = false;
        show(false);
        return;
    }
    // changed is taken before select sets m_value and is passed on to fire.
    const bool changed = !m_value;
    select(false);
    fire(ControlKind::OptionButton, Edit::Value, changed);
}

QString OptionButton::caption() const { return m_button->text(); }
void OptionButton::setCaption(const QString& caption) { m_button->setText(caption); }

} // namespace toolkit
