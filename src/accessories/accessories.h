// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace accessories
{

// Connects the desktop accessories' buttons of the main window to their
// dialogs. Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace accessories
