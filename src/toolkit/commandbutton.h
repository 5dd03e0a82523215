// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QPushButton;

namespace toolkit
{

// A push button. Click runs when the user presses it or code calls press().
class CommandButton : public Control
{
    Q_OBJECT
public:
    CommandButton(Form& form, const QString& name, QWidget* parent, const QString& caption = QString());

    QString caption() const;
    void setCaption(const QString& caption);
    // As a press by the user: runs Click when the button is enabled.
    void press();

    std::function<void()> onClick;

private:
    QPushButton* m_button;
};

} // namespace toolkit
