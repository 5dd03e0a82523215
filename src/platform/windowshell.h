// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace platform
{

// What the desktop shell does for this program's own top-level windows:
// their taskbar entry, and show requests sent by another process (a second
// start bringing the first one forward), carried out by the window itself so
// that its own resize handling runs, as ShowWindow does on Windows.
//
// Contract: acceptShowRequests() marks the window as taking requests and
// carries them out from then on (show normal, minimise, hide); the service
// stays in charge while it lives. setTaskbarEntryVisible() shows or hides the
// window's taskbar entry, mapped or not. Off X11 both do nothing and
// taskbarEntryVisible() answers true. UI thread only; never shows UI.
class WindowShell
{
public:
    virtual ~WindowShell() = default;
    virtual void acceptShowRequests(QWidget* window) = 0;
    virtual void setTaskbarEntryVisible(QWidget* window, bool visible) = 0;
    virtual bool taskbarEntryVisible(QWidget* window) const = 0;
};

} // namespace platform
