// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace engine
{

// Connects the wallpaper handlers to the main window's controls and fills
// the engine's hooks in the context. Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace engine
