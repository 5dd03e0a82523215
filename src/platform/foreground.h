// SPDX-License-Identifier: MIT
#pragma once

#include "windowservice.h"

#include <QString>
#include <cstdint>

namespace platform
{

class ProcessService;

// What the programs want to know about the window the user works in, to
// decide whether a wallpaper change would disturb them.
struct ForegroundFacts {
    Hwnd window = 0;
    std::uint32_t processId = 0;
    // The foreground process's executable as an upper-case DOS path; "" when
    // not asked for, or unknown.
    QString executable;
    // The caption, as a 255-character buffer holds it.
    QString title;
    bool maximised = false;
    // A "tty" window is the foreground and minimised: a text-mode program
    // runs full screen.
    bool fullScreenTerminal = false;
    // A "WindowsScreenSaverClass" window exists: the screen saver runs.
    bool screenSaver = false;
};

// The facts at this moment, in a handful of window-service calls that never
// walk the window tree (the "tty" and screen-saver classes are answered by
// their pseudo handles). withExecutable: also read the executable (the 95
// family's process check).
ForegroundFacts readForeground(const WindowService& windows, const ProcessService& processes, bool withExecutable);

// Whether a stop entry names the foreground: its title contains the entry
// (case included), or its executable contains the entry in upper case.
// Blanks around the entry do not count; an entry of blanks names nothing.
bool namesForeground(const ForegroundFacts& facts, const QString& stopEntry);

} // namespace platform
