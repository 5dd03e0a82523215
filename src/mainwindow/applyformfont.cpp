// SPDX-License-Identifier: MIT
#include "applyformfont.h"

#include "toolkit/drivelistbox.h"
#include "toolkit/form.h"
#include "toolkit/imagebox.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"
#include "toolkit/textbox.h"
#include "toolkit/timer.h"
#include "toolkit/vscrollbar.h"

namespace mainwindow
{

void ApplyFormFont(toolkit::Form& form, const QString& fontName, int fontSize)
{
    // Controls are visited in the form's order, and each pointer is used only within this pass, so
    // the form keeps ownership of every control.
    for (const auto& owned : form.controls()) {
        toolkit::Control* c = owned.get();
        // Each kind is tested with dynamic_cast, so a control of a subclass of any listed kind is
        // passed over too.
        if (dynamic_cast<toolkit::Timer*>(c) || dynamic_cast<toolkit::VScrollBar*>(c)
            || dynamic_cast<toolkit::PictureBox*>(c) || dynamic_cast<toolkit::ImageBox*>(c)
            || dynamic_cast<toolkit::Line*>(c) || dynamic_cast<toolkit::DriveListBox*>(c))
            continue;
        // A bold caption (the version box's line) stays bold in the new font.
        c->setFont(fontName, fontSize, c->fontBold());
        // These heights are fixed numbers, not worked out from fontSize, so a larger font still
        // gets a 285 or 220 high box.
        if (dynamic_cast<toolkit::TextBox*>(c))
            c->setHeight(285);
        else if (dynamic_cast<toolkit::Label*>(c))
            c->setHeight(220);
    }
}

} // namespace mainwindow
