// SPDX-License-Identifier: MIT
#include "foreground.h"

#include "processes.h"
#include "trimblanks.h"

namespace platform
{

// Each fact is read with one window-service call, window first, since the process id, title, zoom
// state and terminal check all refer to that handle.
ForegroundFacts readForeground(const WindowService& windows, const ProcessService& processes, bool withExecutable)
{
    ForegroundFacts facts;
    facts.window = windows.GetForegroundWindow();
    facts.processId = windows.GetWindowThreadProcessId(facts.window);
    if (withExecutable)
        facts.executable = processes.executableOf(facts.processId);
    facts.title = windows.GetWindowTextA(facts.window).left(255);
    // The title is cut to 255 characters, then at its first NUL, as a C string ends there:
    // "ab\0cd" becomes "ab".
    const qsizetype zero = facts.title.indexOf(QChar(0));
    if (zero >= 0)
        facts.title.truncate(zero);
    facts.maximised = windows.IsZoomed(facts.window);
    const Hwnd tty = windows.FindWindowA(QStringLiteral("tty"), std::nullopt);
    // The terminal counts only when a tty window exists (non-zero), is itself the foreground
    // window and is minimised.
    facts.fullScreenTerminal = tty != 0 && tty == facts.window && windows.IsIconic(tty);
    facts.screenSaver = windows.FindWindowA(QStringLiteral("WindowsScreenSaverClass"), std::nullopt) != 0;
    return facts;
}

bool namesForeground(const ForegroundFacts& facts, const QString& stopEntry)
{
    const QString entry = trimBlanks(stopEntry);
    // The executable is held upper-case, so the entry is upper-cased for it: "notepad" matches
    // "C:\WINDOWS\NOTEPAD.EXE". An executable left empty never matches a non-empty entry.
    return !entry.isEmpty() && (facts.title.contains(entry) || facts.executable.contains(entry.toUpper()));
}

} // namespace platform
