// SPDX-License-Identifier: MIT
#include "accessories.h"

#include "form11.h"
#include "form13.h"
#include "form7.h"
#include "mainwindow/context.h"
#include "toolkit/ui.h"

namespace accessories
{

namespace
{

// A dialog of the main window: the countdown holds while it is open.
template <class Dialog> void openHeld(mainwindow::MainContext& context)
{
    context.state.CountdownHold = QStringLiteral("ON");
    {
        Dialog dialog(context);
        dialog.showModal();
    }
    context.state.CountdownHold = QStringLiteral("OFF");
}

} // namespace

void connect(mainwindow::MainContext& context)
{
    context.form1.Command10->onClick = [&context] {
        openHeld<Form7>(context);
        // However the dialog closed, a minimised main window comes back.
        if (context.form1.windowState() == toolkit::WindowState::Minimized)
            context.form1.setWindowState(toolkit::WindowState::Normal);
    };
    context.form1.Command11->onClick = [&context] { openHeld<Form11>(context); };
    context.form1.Command17->onClick = [&context] {
        // The hourglass until the player has loaded.
        context.services.ui.setMousePointer(toolkit::kPointerHourglass);
        openHeld<Form13>(context);
    };
}

} // namespace accessories
