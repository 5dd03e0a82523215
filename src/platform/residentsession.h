// SPDX-License-Identifier: MIT
#pragma once

#include "platform/x11/desktopscreenwatcher.h"
#include "residentmemory.h"

#include <QApplication>
#include <QString>
#include <functional>

namespace platform
{

class HostDesktop;

// The application object of a program on this host, made the way both
// programs need it: the Windows font names known to fontconfig and the
// session bus chosen (see sessionbus.h) before it exists; named by the
// program's window class and kept running when its last window closes.
class HostApplication
{
public:
    HostApplication(int& argc, char** argv, const QString& windowClass);
    int exec() { return QApplication::exec(); }

private:
    struct Before {
        Before();
    } m_before;
    QApplication m_app;
};

// What keeps a waiting program's desktop right and its memory small: a
// changed screen (a monitor added, removed, moved, resized, rotated) shows
// the current desktop again, laid out for the monitors it has now, but not
// while `changeRunning` says a wallpaper change is under way (it follows
// after); and the program trims itself when settled (see IdleTrimmer).
class ResidentSession
{
public:
    ResidentSession(HostDesktop& desktop, std::function<bool()> changeRunning);
    // Starts watching the screen (when there is an X display) and trimming.
    void start();
    // A wallpaper change ended: trim again once settled.
    void changeEnded() { m_trimmer.settle(); }

private:
    DesktopScreenWatcher m_watcher;
    IdleTrimmer m_trimmer;
};

} // namespace platform
