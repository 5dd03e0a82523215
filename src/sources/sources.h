// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace sources
{

// Connects the handlers of the wallpaper sources (browsing panes, list
// editor) to the main window's controls. Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace sources
