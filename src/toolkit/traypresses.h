// SPDX-License-Identifier: MIT
#pragma once

namespace platform
{
class TrayService;
}

namespace toolkit
{

class Form;

// A notification icon's mouse messages reach the program's main window as
// mouse moves whose x, in twips, is the message number times the twips per
// pixel (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEMOVE, ...). They run once
// the press is over: a menu opened inside the tray's own press handling
// would fight it for the pointer.
void forwardTrayPresses(platform::TrayService& tray, Form& mainWindow);

// The mouse message a forwarded move carries in its x.
int trayMessage(double x);

} // namespace toolkit
