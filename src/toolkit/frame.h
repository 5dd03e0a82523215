// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"

class QGroupBox;

namespace toolkit
{

// A captioned frame; a container whose option buttons form their own set.
class Frame : public Control
{
    Q_OBJECT
public:
    Frame(Form& form, const QString& name, QWidget* parent, const QString& caption = QString());

    QString caption() const;
    void setCaption(const QString& caption);

private:
    QGroupBox* m_box;
};

} // namespace toolkit
