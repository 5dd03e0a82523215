// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QCheckBox;

namespace toolkit
{

// A check box: value 0 (clear), 1 (checked) or 2 (grey). Click runs when the
// user toggles it and when code sets a different value.
class CheckBox : public Control
{
    Q_OBJECT
public:
    CheckBox(Form& form, const QString& name, QWidget* parent, const QString& caption = QString());

    int value() const { return m_value; }
    void setValue(int value);
    QString caption() const;
    void setCaption(const QString& caption);

    std::function<void()> onClick;

protected:
    const std::function<void()>* handler(Event event) override { return event == Event::Click ? &onClick : nullptr; }

private:
    void show(int value);

    QCheckBox* m_box;
    int m_value = 0;
};

} // namespace toolkit
