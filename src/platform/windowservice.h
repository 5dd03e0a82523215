// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform
{

// A window handle: the X window id of a client window, 0 for none, or one of
// the pseudo handles below.
using Hwnd = unsigned long;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MINIMIZE = 6;

// The foreground is an active X screen saver; its class reads
// "WindowsScreenSaverClass".
constexpr Hwnd kScreenSaverWindow = ~Hwnd(0);
// The foreground is a terminal emulator filling the screen (a text-mode
// program run full screen); its class reads "tty".
constexpr Hwnd kFullScreenTerminal = ~Hwnd(0) - 1;

// The window calls the programs make, answered from the X server with EWMH.
//
// Contract:
// - FindWindowA finds client windows of any process, hidden (unmapped) ones
//   included, by class (the class part of WM_CLASS) and caption
//   (_NET_WM_NAME, else WM_NAME), both compared exactly; a missing argument
//   matches anything. The topmost match in stacking order wins; 0 when none.
//   The class "tty" alone answers kFullScreenTerminal while a terminal fills
//   the screen in front, and "WindowsScreenSaverClass" alone answers
//   kScreenSaverWindow while the screen saver is on (0 otherwise), without
//   walking the window tree.
// - IsIconic(kFullScreenTerminal) is true: a full-screen text-mode program
//   counts as a minimised console window, as Windows 95 showed it.
// - GetForegroundWindow is _NET_ACTIVE_WINDOW, or a pseudo handle (above)
//   when the X screen saver is on or a terminal fills the screen.
// - SetForegroundWindow and ShowWindow ask the window manager as a pager
//   would. A window of these programs (it carries _VMX_SHOW_PROTOCOL) is
//   asked to show, restore, minimise or hide itself through a client
//   message, so its own resize handling runs as it would on Windows.
// - GetWindowThreadProcessId is _NET_WM_PID (0 when unknown).
// Without an X display every call answers "none" (0, false, "").
// UI thread only; never shows anything; never fails loudly.
class WindowService
{
public:
    virtual ~WindowService() = default;
    virtual Hwnd FindWindowA(const std::optional<QString>& className, const std::optional<QString>& caption) const = 0;
    virtual Hwnd GetForegroundWindow() const = 0;
    virtual bool SetForegroundWindow(Hwnd window) = 0;
    virtual bool ShowWindow(Hwnd window, int command) = 0;
    virtual bool IsIconic(Hwnd window) const = 0;
    virtual bool IsZoomed(Hwnd window) const = 0;
    virtual QString GetWindowTextA(Hwnd window) const = 0;
    virtual QString GetClassNameA(Hwnd window) const = 0;
    virtual std::uint32_t GetWindowThreadProcessId(Hwnd window) const = 0;
};

} // namespace platform
