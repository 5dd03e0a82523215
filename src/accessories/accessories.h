// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace accessories
{

// Connects the accessories' buttons of the main window (the screen saver
// and desktop pattern dialogs). Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace accessories
