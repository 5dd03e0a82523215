// SPDX-License-Identifier: MIT
#include "displaysession.h"

#include "desktop.h"
#include "desktopbackend.h"
#include "platform/x11/x11root.h"

#include <atomic>
#include <cstdio>

namespace platform
{

namespace
{

// Set only by settleDisplay; atomic so that runsWithoutDisplay may be read from any thread.
std::atomic<bool> g_withoutDisplay { false };

// Forces the X platform plugin only in a Wayland session and only when QT_QPA_PLATFORM is unset,
// so a platform the user chose stays.
void useXcbUnderWayland()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

bool backendNeedsNoDisplay(const QString& name)
{
    // The backends that reach their desktop without an X display; settleDisplay takes the
    // offscreen path only for these.
    for (const char* n : { "gnome", "mate", "cinnamon", "kde", "xfce", "sway", "command" })
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool runsWithoutDisplay() { return g_withoutDisplay; }

std::optional<int> settleDisplay(DisplayUse use, const char* program, const QString& socketDirectory)
{
    // DISPLAY already set: no display has to be found, at most the platform plugin is pinned to
    // xcb.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        useXcbUnderWayland();
        return std::nullopt;
    }
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return std::nullopt; // the user's or a test's own choice
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Xwayland's display, looked for only in a Wayland session: elsewhere
    // a missing DISPLAY is meant (a remote login), and the console's X
    // server is none of this session's business.
    if (const std::optional<QString> found = wayland ? findReachableXDisplay(socketDirectory) : std::nullopt) {
        // Written into the environment before the application object exists, so Qt's xcb plugin
        // connects to the display found.
        qputenv("DISPLAY", found->toLatin1());
        useXcbUnderWayland();
        return std::nullopt;
    }
    if (use == DisplayUse::DesktopOnly) {
        // The third argument is empty; when no backend can be chosen, the run ends with the
        // message below.
        const Result<QString> name = chooseDesktopBackend(
            qEnvironmentVariable("VELLUMAX_DESKTOP"), qEnvironmentVariable("XDG_CURRENT_DESKTOP"), QString());
        if (name && backendNeedsNoDisplay(*name)) {
            // Qt's offscreen platform needs no display at all; the flag makes message boxes print
            // their text and take their default answer.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            g_withoutDisplay = true;
            return std::nullopt;
        }
    }
    const QString ja = wayland
        ? QStringLiteral("X ディスプレイがありません（Wayland だけのセッションです）。Xwayland "
                         "を有効にしてください。壁紙の変更（/C）だけは GNOME・MATE・Cinnamon・KDE・Xfce・sway "
                         "と VELLUMAX_DESKTOP=command で X なしに動きます。")
        : QStringLiteral("X ディスプレイがありません（DISPLAY が設定されていません）。");
    const QString en = wayland
        ? QStringLiteral("no X display (a Wayland-only session): enable Xwayland. Only the change-once run (/C) works "
                         "without X, on GNOME, MATE, Cinnamon, KDE, Xfce, sway and with VELLUMAX_DESKTOP=command.")
        : QStringLiteral("no X display (DISPLAY is not set).");
    // Both languages go to standard error, each line under the program's name, in the local 8-bit
    // encoding.
    std::fprintf(
        stderr, "%s: %s\n%s: %s\n", program, ja.toLocal8Bit().constData(), program, en.toLocal8Bit().constData());
    return kChangeNoDisplay;
}

} // namespace platform
