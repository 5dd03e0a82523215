// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/minicountdownwindow.h"

namespace mainwindow
{
class MainContext;
}

namespace countdown
{

// The main program's mini countdown window (the shared window in its own
// look): its free place is kept in WIN.INI, a left click on the time
// changes the wallpaper at once, a right click puts up the emergency
// wallpaper and Shift with it brings the real one back. Files dropped on it
// go to the main program's drop handling.
class MiniWindow final : public toolkit::MiniCountdownWindow
{
    Q_OBJECT
public:
    explicit MiniWindow(mainwindow::MainContext& context);
};

} // namespace countdown
