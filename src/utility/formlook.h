// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace toolkit
{
class Form;
}

namespace utility
{

// The display font on every control of a form that has one (not timers,
// lines, scroll bars or images); text boxes are then 285 twips high.
void applyDisplayFont(toolkit::Form& form, const QString& fontName, int fontSize);

// Puts a dialog in the middle of another window.
void centreOn(toolkit::Form& dialog, const toolkit::Form& owner);

} // namespace utility
