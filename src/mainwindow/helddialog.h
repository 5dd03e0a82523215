// SPDX-License-Identifier: MIT
#pragma once

#include "context.h"
#include "platform/sharedkeys.h"
#include "toolkit/ui.h"

namespace mainwindow
{

// Shows a modal dialog of the main window; the countdown holds while it is
// open. With `hourglass` the pointer shows the hourglass from the start, for
// a dialog whose load takes a moment (its load puts the pointer back).
template <class Dialog> void showHeld(MainContext& context, bool hourglass = false)
{
    HeldCountdown held(context.state);
    if (hourglass)
        context.services.ui.setMousePointer(toolkit::kPointerHourglass);
    Dialog dialog(context);
    dialog.showModal();
}

} // namespace mainwindow
