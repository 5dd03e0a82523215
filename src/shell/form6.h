// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/form.h"
#include "toolkit/imagebox.h"

namespace shell
{

// The splash window: borderless, no taskbar entry, one picture of 4530 by
// 2250 twips at its top left; on load it takes the picture's size and
// centres itself on the screen.
class Form6 final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit Form6(toolkit::Ui& ui);
    toolkit::ImageBox* Image1 = nullptr;
};

} // namespace shell
