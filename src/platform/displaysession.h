// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

namespace platform
{

// What a start can do without an X display: a change-once run changes the
// wallpaper on desktops whose backend needs none; anything else needs one.
enum class DisplayUse { Required, DesktopOnly };

// Settles the display before the application object exists, so that a
// session without X (Wayland only) gets a message instead of the toolkit's
// abort.
//
// Contract: with DISPLAY set, nothing changes, except that in a Wayland
// session (WAYLAND_DISPLAY set) QT_QPA_PLATFORM becomes "xcb" when unset,
// since the programs work through X. Without DISPLAY (and with
// QT_QPA_PLATFORM unset), in a Wayland session: the first local X display
// that accepts a connection (Xwayland's) becomes DISPLAY, as above; failing that, with
// DisplayUse::DesktopOnly and a backend that needs no display (chosen from
// VELLUMAX_DESKTOP and XDG_CURRENT_DESKTOP: gnome, mate, cinnamon, kde,
// xfce, sway, command), the program runs on Qt's offscreen platform and
// runsWithoutDisplay() turns true; otherwise a message in Japanese and
// English naming what is missing goes to standard error under `program`
// and the status to end with is returned (kChangeNoDisplay). Nothing is
// returned when the program may go on.
// `socketDirectory` is where X servers keep their local sockets.
std::optional<int> settleDisplay(
    DisplayUse use, const char* program, const QString& socketDirectory = QStringLiteral("/tmp/.X11-unix"));

// True after settleDisplay() chose to run with no display: nothing the
// program shows can be seen, so a message box prints its text and takes
// its default answer.
bool runsWithoutDisplay();

// Whether the named backend reaches its desktop without an X display.
bool backendNeedsNoDisplay(const QString& name);

} // namespace platform
