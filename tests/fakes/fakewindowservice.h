// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowservice.h"

#include <QList>

namespace fakes
{

// Windows a test lays out by hand: class, caption, state; records the calls
// made to show and foreground them.
class FakeWindowService final : public platform::WindowService
{
public:
    // One window as a test lays it out; every lookup matches on handle, and a default-built window
    // is restored, not maximized, with pid 0.
    struct Window {
        platform::Hwnd handle;
        QString className;
        QString caption;
        bool iconic = false;
        bool zoomed = false;
        std::uint32_t pid = 0;
    };
    QList<Window> windows;
    platform::Hwnd foreground = 0;
    QList<QPair<platform::Hwnd, int>> shown; // ShowWindow calls
    QList<platform::Hwnd> raised; // SetForegroundWindow calls

    // Returns the first window in list order whose class and caption both match exactly; an absent
    // criterion matches anything, so two nullopts give the first window, and no match or an empty
    // list gives 0.
    platform::Hwnd FindWindowA(
        const std::optional<QString>& className, const std::optional<QString>& caption) const override
    {
        for (const Window& w : windows) {
            if ((!className || w.className == *className) && (!caption || w.caption == *caption))
                return w.handle;
        }
        return 0;
    }
    platform::Hwnd GetForegroundWindow() const override { return foreground; }
    // Recorded, then made the foreground window so a later GetForegroundWindow sees it; it
    // succeeds even for a handle not in windows.
    bool SetForegroundWindow(platform::Hwnd w) override
    {
        raised.append(w);
        foreground = w;
        return true;
    }
    // Only recorded: the window's iconic and zoomed flags stay as the test set them, whatever the
    // command.
    bool ShowWindow(platform::Hwnd w, int command) override
    {
        shown.append({ w, command });
        return true;
    }
    // A handle not in windows reads as not iconic, not zoomed, with empty caption and class and
    // pid 0.
    bool IsIconic(platform::Hwnd w) const override { return find(w) && find(w)->iconic; }
    bool IsZoomed(platform::Hwnd w) const override { return find(w) && find(w)->zoomed; }
    QString GetWindowTextA(platform::Hwnd w) const override { return find(w) ? find(w)->caption : QString(); }
    QString GetClassNameA(platform::Hwnd w) const override { return find(w) ? find(w)->className : QString(); }
    std::uint32_t GetWindowThreadProcessId(platform::Hwnd w) const override { return find(w) ? find(w)->pid : 0; }

private:
    // Linear search by handle, so with duplicate handles the first wins; the pointer points into
    // windows and must not outlive a change to it.
    const Window* find(platform::Hwnd w) const
    {
        for (const Window& x : windows) {
            if (x.handle == w)
                return &x;
        }
        return nullptr;
    }
};

} // namespace fakes
