// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QRadioButton;

namespace toolkit
{

// An option button. The option buttons with the same container (the form, a
// frame or a picture box) form one set: selecting one clears the others
// (their handlers do not run). Selecting one by code runs its Click even when
// it was selected already; a user's click runs it only when the selection
// changes. Clearing by code runs nothing.
class OptionButton : public Control
{
    Q_OBJECT
public:
    OptionButton(Form& form, const QString& name, QWidget* parent, const QString& caption = QString());

    bool value() const { return m_value; }
    void setValue(bool value);
    QString caption() const;
    void setCaption(const QString& caption);

    std::function<void()> onClick;

protected:
    const std::function<void()>* handler(Event event) override { return event == Event::Click ? &onClick : nullptr; }

private:
    void select(bool userChanged);
    void show(bool value);

    QRadioButton* m_button;
    bool m_value = false;
};

} // namespace toolkit
