// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace accessories
{

// Connects the accessories' buttons of the main window (the screen saver,
// desktop pattern and sound player dialogs). Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace accessories
