// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace toolkit
{
class Form;
}

namespace mainwindow
{

// Puts the display font on every control of a window that has a font, in
// control order. Kinds without a font of their own (timers, scroll bars,
// picture boxes, images, lines, drive boxes, and menus) are skipped. A text
// box is then 285 twips high and a label 220; other kinds keep their height.
void ApplyFormFont(toolkit::Form& form, const QString& fontName, int fontSize);

} // namespace mainwindow
