// SPDX-License-Identifier: MIT
#include "accessories.h"

#include "form11.h"
#include "form13.h"
#include "form7.h"
#include "mainwindow/helddialog.h"

namespace accessories
{

void connect(mainwindow::MainContext& context)
{
    context.form1.Command10->onClick = [&context] {
        mainwindow::showHeld<Form7>(context);
        // However the dialog closed, a minimised main window comes back.
        if (context.form1.windowState() == toolkit::WindowState::Minimized)
            context.form1.setWindowState(toolkit::WindowState::Normal);
    };
    context.form1.Command11->onClick = [&context] { mainwindow::showHeld<Form11>(context); };
    // The hourglass until the player has loaded.
    context.form1.Command17->onClick = [&context] { mainwindow::showHeld<Form13>(context, true); };
}

} // namespace accessories
