// SPDX-License-Identifier: MIT
#include "formlook.h"

#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/line.h"
#include "toolkit/textbox.h"
#include "toolkit/timer.h"
#include "toolkit/vscrollbar.h"

namespace utility
{

void applyDisplayFont(toolkit::Form& form, const QString& fontName, int fontSize)
{
    // Every control the form owns is visited; the dynamic_casts pick out the kinds that are
    // skipped, and every other kind gets the font.
    for (const auto& owned : form.controls()) {
        toolkit::Control* c = owned.get();
        if (dynamic_cast<toolkit::Timer*>(c) || dynamic_cast<toolkit::Line*>(c) || dynamic_cast<toolkit::VScrollBar*>(c)
            || dynamic_cast<toolkit::ImageBox*>(c))
            continue;
        c->setFont(fontName, fontSize);
        // Text boxes are set to 285 twips high after their font, whatever the font size.
        if (dynamic_cast<toolkit::TextBox*>(c))
            c->setHeight(285);
    }
}

void centreOn(toolkit::Form& dialog, const toolkit::Form& owner)
{
    // Aligns the dialog's centre with the owner's: an owner at left 1000, width 6000, and a dialog
    // 2000 wide give left 3000. A dialog larger than its owner starts left of or above it.
    dialog.move(
        owner.left() + (owner.width() - dialog.width()) / 2, owner.top() + (owner.height() - dialog.height()) / 2);
}

} // namespace utility
