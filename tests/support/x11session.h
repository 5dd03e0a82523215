// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace testsupport
{

// A private X session for one test: Xvfb (24-bit, -noreset so the root
// background survives its last client, display number from -displayfd) and
// the openbox window manager, optionally a trayer notification area. Never
// the user's display. Both are stopped by process id when the object goes.
//
// Usage: X11Session x; if (!x.start()) GTEST_SKIP() << x.error();
class X11Session
{
public:
    struct Options {
        QSize screen { 1024, 768 };
        bool windowManager = true;
        bool tray = false;
    };
    X11Session();
    explicit X11Session(Options options);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Starts the server (and window manager, tray) and waits until they
    // answer. False with error() set when a tool is missing or fails.
    bool start();
    void stop();

    QString display() const { return m_display; } // ":N"
    const QString& error() const { return m_error; }
    // The system environment with DISPLAY pointing here, for child processes.
    QProcessEnvironment environment() const;
    // Runs an X tool (xrandr, xset …) on this display; empty when it exited
    // with 0 within ten seconds, else what went wrong with its standard error.
    QString runTool(const QString& program, const QStringList& args) const;

private:
    bool waitForWindowManager(int timeoutMs);
    bool waitForTray(int timeoutMs);

    Options m_options;
    QString m_display;
    QString m_error;
    pid_t m_server = -1;
    pid_t m_wm = -1;
    pid_t m_tray = -1;
};

} // namespace testsupport
