// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/form.h"
#include "toolkit/label.h"

namespace utility
{

// The mini window: a floating strip without frame or taskbar entry. Label2
// is the title strip and drag handle, Label1 the time left. It keeps its
// own fonts; the display font is never applied to it.
class Form4 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form4(toolkit::Ui& ui);
    ~Form4() override;

    toolkit::Label* Label2 = nullptr;
    toolkit::Label* Label1 = nullptr;
};

} // namespace utility
