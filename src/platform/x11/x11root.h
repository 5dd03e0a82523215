// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktopcomposer.h"
#include "platform/result.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

namespace platform
{

// The longest screen saver timeout the X server takes, in seconds.
inline constexpr int kLongestSaverTimeout = 32767;

// The X root window as background setters use it. Every Xlib call of the
// desktop service lives in x11root.cpp.
//
// Contract:
// - open() connects to the named display ("" = $DISPLAY), trying again for
//   a moment when a busy server refuses. Errors name the display. The
//   connection is closed when the object goes. screenSize() asks the
//   server, so a kept connection sees a resized screen.
// - setRootPicture() makes a screen-sized pixmap on a second connection
//   kept with RetainPermanent (so the pixmap outlives this process), draws
//   `screen` into it, or, when `tile` is not null, lets the server tile
//   `tile` from `tileOrigin` (screen is then unused and may be null). Then,
//   under a server grab: when _XROOTPMAP_ID and ESETROOT_PMAP_ID name the same
//   pixmap, the client that made it is killed (freeing that pixmap, which a
//   previous setter left behind the same way), both atoms are set to the new
//   pixmap, it becomes the root window's background and the root is
//   cleared. X protocol errors during the call are caught and returned, not
//   fatal. Pictures of a depth other than 24/32 (32 bits per pixel) or 16
//   are converted or refused with an error.
// - setScreenSaver() sets what `xset s` sets: timeout 0 switches the X
//   screen saver off; otherwise its timeout in seconds (the cycle interval
//   and blanking preferences are kept). A timeout beyond what the server
//   takes (kLongestSaverTimeout) is set to that longest one.
// - monitors() lists the RandR 1.5 monitors (active ones, named by their
//   RandR name) in the server's order; one monitor the size of the screen
//   named "screen" when the server has no RandR 1.5 or reports none.
// - watchScreenChanges() asks the server to tell this connection of RandR
//   screen changes and of the root window's reconfiguration (which RandR
//   sends when monitors are set or deleted); connectionNumber() is the
//   socket to wait on; takeScreenChanges() reads every event waiting, without
//   blocking, and tells whether one of them was such a change.
// - activateScreenSaver() starts the X screen saver now, as the idle time
//   would (whatever its timeout, off included).
// - screenSaver() reads back the timeout (0 = off).
// Not thread-safe; one object per thread.
class X11Root;

// The first local X display that accepts a connection (":N" for each
// socket in `socketDirectory`, lowest number first), for a session that
// has an X server (Xwayland) but no DISPLAY; nothing when none does.
std::optional<QString> findReachableXDisplay(const QString& socketDirectory = QStringLiteral("/tmp/.X11-unix"));

class X11Root
{
public:
    ~X11Root();
    X11Root(const X11Root&) = delete;
    X11Root& operator=(const X11Root&) = delete;
    X11Root(X11Root&&) noexcept;

    static Result<X11Root> open(const QString& displayName = QString());

    QSize screenSize() const;
    QList<DesktopMonitor> monitors() const;
    Status watchScreenChanges();
    int connectionNumber() const;
    bool takeScreenChanges();
    Status setRootPicture(const QImage& screen, const QImage* tile = nullptr, QPoint tileOrigin = {});
    Status setScreenSaver(int timeoutSeconds);
    Status activateScreenSaver();
    int screenSaverTimeout() const;
    // The program whose desktop window (_NET_WM_WINDOW_TYPE_DESKTOP, on
    // screen, at least half the screen's size) covers the root window, by
    // its WM_CLASS class (else its instance name, else "unknown"); nothing
    // when no such window is there. Such a window draws its own background,
    // so the root's is never seen.
    std::optional<QString> desktopWindowProgram() const;
    // The workspaces the window manager keeps (_NET_NUMBER_OF_DESKTOPS),
    // 0 when it tells none.
    int workspaceCount() const;
    // The pixmap _XROOTPMAP_ID names, 0 when none.
    unsigned long rootPixmap() const;

private:
    struct State;
    explicit X11Root(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace platform
