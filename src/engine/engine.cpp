// SPDX-License-Identifier: MIT
#include "engine.h"

#include "mainwindow/context.h"

namespace engine
{

void connect(mainwindow::MainContext& /*context*/)
{
    // The wallpaper handlers join here as they are built.
}

} // namespace engine
