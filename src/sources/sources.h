// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace sources
{

// Connects the browser and the wallpaper list's handlers to the main
// window's controls. Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace sources
