// SPDX-License-Identifier: MIT
#include "checkbox.h"

#include "firing.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace toolkit
{

CheckBox::CheckBox(Form& form, const QString& name, QWidget* parent, const QString& caption)
    : Control(form, name, new QCheckBox(caption, parent))
    , m_box(static_cast<QCheckBox*>(widget()))
{
    // Qt sends clicked only for a user's action. The new value is worked out here rather than
    // taken from Qt's own tristate cycle: from grey (2) a click always gives 0, whatever `checked`
    // says.
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) {
        // A user's click toggles between clear and checked; grey becomes clear.
        const int value = m_value == 2 ? 0 : (checked ? 1 : 0);
        // Rewriting the widget turns tristate off again, so a user's clicks never bring back grey.
        show(value);
        const bool changed = value != m_value;
        m_value = value;
        fire(ControlKind::CheckBox, Edit::Value, changed);
    });
}

void CheckBox::show(int value)
{
    // The blocker keeps the box's own signals quiet while the state is written from code.
    const QSignalBlocker block(m_box);
    m_box->setTristate(value == 2);
    m_box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::setValue(int value)
{
    // Every value outside 0 to 2 becomes 1; for example, -1 and 5 both end up checked.
    if (value < 0 || value > 2)
        value = value != 0 ? 1 : 0;
    const bool changed = value != m_value;
    m_value = value;
    show(value);
    // `changed` goes to the firing table, which decides whether Click runs for this edit.
    fire(ControlKind::CheckBox, Edit::Value, changed);
}

QString CheckBox::caption() const { return m_box->text(); }
void CheckBox::setCaption(const QString& caption) { m_box->setText(caption); }

} // namespace toolkit
