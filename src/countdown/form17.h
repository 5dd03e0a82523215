// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/form.h"
#include "toolkit/label.h"

namespace countdown
{

// The mini countdown window shown while the main window is minimised: a
// floating strip (no frame, no taskbar entry, never takes the focus) with
// the title Label2, its drag handle, over the time left in Label1. It keeps
// its own small fonts; the display font is never applied to it.
class Form17 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form17(toolkit::Ui& ui);

    toolkit::Label* Label2 = nullptr;
    toolkit::Label* Label1 = nullptr;
};

} // namespace countdown
