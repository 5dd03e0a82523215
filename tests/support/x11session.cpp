// SPDX-License-Identifier: MIT
#include "x11session.h"

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <QProcess>

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process's own environment; spawn copies it into each child's environment and puts the
// extraEnv entries in place of any with the same name.
extern char** environ;

namespace testsupport
{

namespace
{

// Starts args[0], searched on PATH, with stdin, stdout and stderr on /dev/null and the current
// environment overlaid with extraEnv ("NAME=value" strings). Returns the child's pid, or -1 when
// posix_spawnp fails. keepFd is not touched here: a descriptor reaches the child because it lacks
// close-on-exec.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int keepFd = -1)
{
    // argv points into the strings of args, so args must outlive the posix_spawnp call. The
    // trailing null entry ends the array, as exec requires.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    // An inherited entry is dropped when some extraEnv entry has the same name, compared up to and
    // including '='. For example, extraEnv {"DISPLAY=:5"} drops "DISPLAY=:0" but keeps
    // "DISPLAYX=1", because the compared prefix is "DISPLAY=".
    for (char** e = environ; *e; ++e) {
        std::string s(*e);
        bool replaced = false;
        for (const auto& x : extraEnv)
            replaced = replaced || s.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            envStrings.push_back(s);
    }
    // These are appended after the filtering, so no inherited entry with the same name survives
    // beside them.
    for (const auto& x : extraEnv)
        envStrings.push_back(x);
    std::vector<char*> envp;
    // envp points into envStrings, which stays alive until the spawn returns.
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Quiet children: their chatter is not the test's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Each addopen runs in the child before exec, so the parent's own descriptors 0 to 2 stay as
    // they are.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    (void)keepFd; // inherited: created without close-on-exec
    pid_t pid = -1;
    // posix_spawnp reports failure through its return value, not errno; pid means something only
    // when rc is 0.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Stops a child started by spawn and reaps it, so no zombie remains. It sends SIGTERM, polls up to
// 100 times 20 ms apart (about two seconds), then sends SIGKILL and waits without a timeout. pid
// becomes -1 in every case, so a second call, such as stop() followed by the destructor, does
// nothing.
void terminate(pid_t& pid)
{
    // -1 marks a child that never started or was already reaped. 0 would signal the whole process
    // group, so it is refused as well.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        QThread::msleep(20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

// Delegates to the Options constructor: a 1024×768 screen, openbox and no tray.
X11Session::X11Session()
    : X11Session(Options {})
{
}

X11Session::X11Session(Options options)
    : m_options(options)
{
}

// Ends any children that a failed or skipped test left running; stop() does nothing for children
// already reaped.
X11Session::~X11Session() { stop(); }

// Built fresh on each call from the current system environment. WAYLAND_DISPLAY is removed and
// QT_QPA_PLATFORM is forced to xcb, so a Qt child connects to this X server. DISPLAY is empty
// until start() has succeeded.
QProcessEnvironment X11Session::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// Returns an empty string on success, otherwise a message naming the program. A tool that hangs is
// killed after ten seconds and then waited for, so no process is left running.
QString X11Session::runTool(const QString& program, const QStringList& args) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, args);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return program + QStringLiteral(" did not finish: ") + tool.errorString();
    }
    // A crash counts as a failure even when its exit code reads 0.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("%1 %2 failed (exit %3): %4")
            .arg(program, args.join(u' '))
            .arg(tool.exitCode())
            .arg(QString::fromLocal8Bit(tool.readAllStandardError()).trimmed());
    return {};
}

// Xvfb must start first, because openbox and trayer need its display number. Each later failure
// calls stop(), which ends the children already running.
bool X11Session::start()
{
    // An X server in a unit test would make the unit label depend on Xvfb and
    // slow it down: such a test belongs in its folder's x11 or e2e executable.
    if (qEnvironmentVariable("VELLUMAX_TEST_LABEL") == QStringLiteral("unit")) {
        m_error = QStringLiteral("a unit test starts no X server; move it to an x11 or e2e test executable");
        ADD_FAILURE() << m_error.toStdString();
        return false;
    }
    // Both tools are checked before anything is spawned, so a missing tool leaves no process
    // behind. trayer is checked only when a tray is wanted.
    for (const char* tool : { "Xvfb", "openbox" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(QLatin1String(tool));
            return false;
        }
    }
    // With -displayfd, Xvfb writes the display number it picked, then a newline, to fds[1].
    // Reading it avoids choosing a free number here and racing another server for it.
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // For example, the default 1024×768 screen gives "1024x768x24".
    const std::string geometry
        = std::to_string(m_options.screen.width()) + "x" + std::to_string(m_options.screen.height()) + "x24";
    m_server = spawn({ "Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp", "-screen", "0",
                         geometry, "+extension", "RANDR" },
        {}, fds[1]);
    ::close(fds[1]);
    if (m_server < 0) {
        ::close(fds[0]);
        m_error = QStringLiteral("cannot start Xvfb");
        return false;
    }
    // Reads one byte at a time until a newline, end of file or 20 s. Each poll waits at most 200
    // ms so the deadline keeps being checked. For example, "99\n" from Xvfb leaves number "99" and
    // the display ":99".
    std::string number;
    pollfd p { fds[0], POLLIN, 0 };
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        if (::poll(&p, 1, 200) > 0) {
            char c;
            ssize_t n = ::read(fds[0], &c, 1);
            if (n <= 0 || c == '\n')
                break;
            number += c;
        }
    }
    ::close(fds[0]);
    // Covers both a timeout and an Xvfb that exited before writing anything.
    if (number.empty()) {
        m_error = QStringLiteral("Xvfb did not report a display");
        stop();
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromStdString(number);
    // openbox and trayer get only DISPLAY replaced and inherit the rest of the test's environment.
    const std::string displayEnv = "DISPLAY=" + m_display.toStdString();
    if (m_options.windowManager) {
        m_wm = spawn({ "openbox", "--sm-disable" }, { displayEnv });
        // The spawn returns before openbox has taken over the screen. Waiting for its check window
        // keeps tests from mapping windows before they are managed.
        if (m_wm < 0 || !waitForWindowManager(20000)) {
            m_error = QStringLiteral("openbox did not start");
            stop();
            return false;
        }
    }
    if (m_options.tray) {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) {
            m_error = QStringLiteral("trayer is not installed (scripts/setup.sh installs it)");
            stop();
            return false;
        }
        m_tray = spawn({ "trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24" },
            { displayEnv });
        // The tray counts as ready once some client owns the screen-0 tray selection.
        if (m_tray < 0 || !waitForTray(20000)) {
            m_error = QStringLiteral("trayer did not start");
            stop();
            return false;
        }
    }
    return true;
}

// Polls the root's _NET_SUPPORTING_WM_CHECK every 50 ms on a connection of its own until the
// property holds one window. Returns false when the display cannot be opened or the time runs out.
bool X11Session::waitForWindowManager(int timeoutMs)
{
    Display* d = XOpenDisplay(m_display.toLatin1().constData());
    if (d == nullptr)
        return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    QElapsedTimer timer;
    timer.start();
    bool found = false;
    while (!found && timer.elapsed() < timeoutMs) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(
                d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && count == 1)
            found = true;
        // XGetWindowProperty may hand back data even when count is 0, so the data is freed on
        // every pass.
        if (data)
            XFree(data);
        if (!found)
            QThread::msleep(50);
    }
    XCloseDisplay(d);
    return found;
}

// Polls the owner of _NET_SYSTEM_TRAY_S0 every 50 ms. Because the assignment sits in the loop
// condition, found reflects the last check, even one made just before the deadline.
bool X11Session::waitForTray(int timeoutMs)
{
    Display* d = XOpenDisplay(m_display.toLatin1().constData());
    if (d == nullptr)
        return false;
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    QElapsedTimer timer;
    timer.start();
    bool found = false;
    while (!(found = XGetSelectionOwner(d, selection) != None) && timer.elapsed() < timeoutMs)
        QThread::msleep(50);
    XCloseDisplay(d);
    return found;
}

// Stops the children in reverse order of starting, with the server last, so the clients are gone
// before their display.
void X11Session::stop()
{
    terminate(m_tray);
    terminate(m_wm);
    terminate(m_server);
}

} // namespace testsupport
