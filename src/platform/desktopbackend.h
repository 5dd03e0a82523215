// SPDX-License-Identifier: MIT
#pragma once

#include "desktopcomposer.h"
#include "result.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform
{

// What the desktop service hands a backend for one change.
struct DesktopPicture {
    // The composed, screen-sized picture.
    const QImage* screen = nullptr;
    // The monitors it was composed for (at least one), for desktops that
    // take a picture per monitor.
    QList<DesktopMonitor> monitors;
    // Set when the picture is this tile repeated from tileOrigin, so the X
    // server can tile it itself.
    const QImage* tile = nullptr;
    QPoint tileOrigin;
    // Host path of desktop.png, already written: the current picture.
    QString pngPath;
    // A name used for this change only, a copy of desktop.png, for desktops
    // that cache pictures by file name (see readsFile()).
    QString freshPath;
};

// The real desktop underneath: shows the composed picture and sets the
// screen saver.
//
// Contract: show() makes the desktop show the picture and then reads the
// setting back; a tool that fails, times out or reads back something else is
// an error naming the tool, its exit status and its standard error. Backends
// that read the picture from a file (readsFile()) get a fresh file name for
// each change, since they cache by name. The X root, the gsettings
// desktops (spanned over all monitors), LXQt, LXDE and the user's command
// take the whole picture; Plasma, Xfce and sway, which draw a wallpaper per
// monitor, take each monitor's piece of it (written beside the fresh file).
// The X root's show() fails, with lastShowHidden() true, when another
// program's desktop window covers the root: the picture is set but unseen. setScreenSaver() sets the X screen
// saver where there is an X display (timeout 0 = off) and succeeds without
// one. screenSize() is the size to compose for, empty when unknown;
// monitors() the monitors on it, empty when unknown (one covering the
// screen). Nothing
// is printed; no UI; blocks the calling thread (external tools run with a
// time limit). Not thread-safe.
class DesktopBackend
{
public:
    virtual ~DesktopBackend() = default;
    virtual QString name() const = 0;
    virtual bool readsFile() const = 0;
    // True when show() puts the pixels on the desktop itself and nothing
    // reads desktop.png for it, so the file may be finished after show().
    virtual bool showsWithoutFile() const { return false; }
    virtual QSize screenSize() const = 0;
    virtual QList<DesktopMonitor> monitors() const { return {}; }
    virtual Status show(const DesktopPicture& picture) = 0;
    // After a failed show(): true when the picture was set but another
    // program's desktop window covers it, so nobody sees it.
    virtual bool lastShowHidden() const { return false; }
    virtual Status setScreenSaver(int timeoutSeconds) = 0;
};

// The backend names: x11, gnome, mate, cinnamon, kde, xfce, lxqt, lxde,
// sway, command, none.
QStringList desktopBackendNames();

//
// `choice` is VELLUMAX_DESKTOP: when not empty it names the backend (case
// ignored; an unknown name is an error). Otherwise the backend is detected:
// the first entry of XDG_CURRENT_DESKTOP (a colon-separated list) naming
// GNOME (also GNOME-Flashback, GNOME-Classic, Unity, Budgie, Pantheon, pop),
// MATE, Cinnamon (X-Cinnamon), KDE, XFCE, LXQt, LXDE or sway picks that
// desktop's backend, else a DISPLAY picks x11, else none. "command" is
// only ever chosen: it runs VELLUMAX_DESKTOP_COMMAND.
Result<QString> chooseDesktopBackend(const QString& choice, const QString& currentDesktop, const QString& display);

// Makes the named backend. `display` is the X display for the root
// window and the screen saver ("" = none). "command" reads its command
// line from VELLUMAX_DESKTOP_COMMAND (see backends::makeCommandBackend).
Result<std::unique_ptr<DesktopBackend>> makeDesktopBackend(const QString& name, const QString& display);

// The backend this session asks for: VELLUMAX_DESKTOP, XDG_CURRENT_DESKTOP
// and DISPLAY as chooseDesktopBackend() reads them. What main calls.
Result<std::unique_ptr<DesktopBackend>> makeDesktopBackendFromEnvironment();
// The environment's backend; one that cannot be made (an unknown
// VELLUMAX_DESKTOP, an unusable VELLUMAX_DESKTOP_COMMAND) is reported on
// standard error under the program's name and replaced by one named "none"
// that writes desktop.png and fails every show() with that reason, so no
// change passes for one the desktop took.
std::unique_ptr<DesktopBackend> makeDesktopBackendOrNone(const char* program);

// Quotes a text as a GVariant string for gsettings ('...' with \ and '
// escaped), and as a JavaScript string literal for Plasma scripts ("..."
// with every character outside printable ASCII escaped).
QString gvariantString(const QString& text);
QString javascriptString(const QString& text);
// A GVariant string as `gsettings get` prints it, read back with every
// escape GLib writes (\n, \t and the other controls, \uXXXX, \UXXXXXXXX,
// the quote and the backslash); text that is not quoted is returned
// trimmed.
QString parseGvariantString(const QString& printed);

} // namespace platform
