// SPDX-License-Identifier: MIT
#include "x11windowservice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/scrnsaver.h>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

// The X headers come last: their macros break Qt's headers.
#include "x11util.h"

namespace platform
{

namespace
{

// Marks a window whose process takes show requests itself. ShowWindowReceiver::accept sets it, and
// ShowWindow checks for it before it falls back to plain Xlib calls.
constexpr char kShowProtocol[] = "_VMX_SHOW_PROTOCOL";
constexpr char kShowMessage[] = "_VMX_SHOW_WINDOW";

// Terminal emulators whose full-screen window counts as a text-mode
// program run full screen.
bool isTerminalClass(const QString& cls)
{
    // Only the WM_CLASS class is compared, ignoring case. A terminal missing from this list counts
    // as an ordinary window, so GetForegroundWindow returns its real handle.
    static const char* const kTerminals[] = { "xterm", "uxterm", "gnome-terminal", "gnome-terminal-server", "konsole",
        "xfce4-terminal", "mate-terminal", "urxvt", "rxvt", "lxterminal", "terminator", "alacritty", "kitty", "tilix",
        "st-256color", "qterminal", "org.gnome.console", "kgx" };
    for (const char* t : kTerminals) {
        if (cls.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Windows of other processes come and go while we look at them: an error
// about a vanished window is an answer ("none"), never a reason to exit.
// Every call runs inside a trap that waits for the server's last word
// before it ends, so no late error escapes to Xlib's default handler.
class Trapped
{
public:
    // A null display is allowed. The destructor then skips the sync, but the trap still holds the
    // error handler for the object's life.
    explicit Trapped(Display* display)
        : m_display(display)
    {
    }
    // The check runs in the body, before m_trap's destructor restores the previous handler. Errors
    // the final XSync brings in are therefore still recorded instead of ending the process.
    ~Trapped()
    {
        if (m_display != nullptr)
            (void)m_trap.check(m_display);
    }
    Trapped(const Trapped&) = delete;
    Trapped& operator=(const Trapped&) = delete;

private:
    // Being a member, the trap is installed when a Trapped is made at the top of a call, before
    // that call's first request.
    x11::ErrorTrap m_trap;
    Display* m_display;
};

} // namespace

// Holds the service's own connection, opened by the constructor and separate from Qt's connection
// used by ShowWindowReceiver and the taskbar functions. The helpers assume display is not null,
// and every public method checks that first.
struct X11WindowService::Impl {
    x11::DisplayPtr display;

    // With only_if_exists False, the server creates an atom it does not know. A lookup never
    // yields None, and a property under a new atom simply reads as empty.
    Atom atom(const char* name) const { return XInternAtom(display.get(), name, False); }
    Window root() const { return DefaultRootWindow(display.get()); }

    // The process of the client that made `w`, as the X server knows it from
    // the client's local connection (X-Resource 1.2); 0 when the server does
    // not know it or is not on this machine, where its process numbers would
    // name other processes.
    mutable bool clientIdsKnown = false;
    // Cached result of the one-time probe in clientProcess; clientIdsKnown says whether it has
    // run.
    mutable bool clientIds = false;
    std::uint32_t clientProcess(Window w) const
    {
        if (!clientIdsKnown) {
            clientIdsKnown = true;
            const char* name = DisplayString(display.get());
            int event = 0;
            int error = 0;
            int major = 0;
            int minor = 0;
            // Local display names start with ':' or "unix:". For example ":0" and "unix:1" pass,
            // while "host:0" fails and every later call returns 0. The version must be at least
            // 1.2: 1.1 fails, 2.0 passes.
            clientIds = name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0)
                && XResQueryExtension(display.get(), &event, &error) && XResQueryVersion(display.get(), &major, &minor)
                && (major > 1 || (major == 1 && minor >= 2));
        }
        if (!clientIds)
            return 0;
        // Asks only for the process id. The server may answer with several values, and the loop
        // keeps the first positive one.
        XResClientIdSpec wanted { w, XRES_CLIENT_ID_PID_MASK };
        long count = 0;
        XResClientIdValue* values = nullptr;
        if (XResQueryClientIds(display.get(), 1, &wanted, &count, &values) != Success)
            return 0;
        std::uint32_t pid = 0;
        for (long i = 0; i < count && pid == 0; ++i) {
            const pid_t found = XResGetClientPid(&values[i]);
            if (found > 0)
                pid = static_cast<std::uint32_t>(found);
        }
        // The value array is released with XResClientIdsDestroy whether or not a process id was
        // found.
        XResClientIdsDestroy(count, values);
        return pid;
    }

    // Reads up to 65536 32-bit units without deleting the property. It returns empty when the
    // property is missing or the read fails. Xlib hands back format-32 data as longs, so the unit
    // is sizeof(long): three atoms give 24 bytes on a 64-bit build. Formats 8 and 16 give 1 and 2
    // bytes per item.
    QByteArray property(Window w, Atom name, Atom type) const
    {
        Atom actualType;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        QByteArray result;
        if (XGetWindowProperty(
                display.get(), w, name, 0, 65536, False, type, &actualType, &format, &count, &after, &data)
                == Success
            && data != nullptr && actualType != None) {
            const int unit = format == 32 ? static_cast<int>(sizeof(long)) : format / 8;
            result = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count) * unit);
        }
        if (data)
            XFree(data);
        return result;
    }

    // Slices the bytes into unsigned longs and drops a trailing partial value. This is only
    // meaningful for format-32 properties such as atoms, windows and cardinals.
    QList<unsigned long> longs(Window w, const char* name, Atom type) const
    {
        const QByteArray raw = property(w, atom(name), type);
        QList<unsigned long> out;
        for (qsizetype i = 0; i + static_cast<qsizetype>(sizeof(long)) <= raw.size(); i += sizeof(long))
            out.append(*reinterpret_cast<const unsigned long*>(raw.constData() + i));
        return out;
    }

    bool hasState(Window w, const char* state) const
    {
        return longs(w, "_NET_WM_STATE", XA_ATOM).contains(atom(state));
    }

    // Prefers the UTF-8 _NET_WM_NAME, where an empty title counts as absent. It then falls back to
    // WM_NAME converted to UTF-8 and takes only its first string. It returns empty when neither
    // gives text.
    QString caption(Window w) const
    {
        const QByteArray net = property(w, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
        if (!net.isEmpty())
            return QString::fromUtf8(net);
        XTextProperty text {};
        QString result;
        if (XGetWMName(display.get(), w, &text) != 0 && text.value != nullptr) {
            char** list = nullptr;
            int count = 0;
            // The conversion returns a negative code on failure and otherwise Success or the count
            // of characters it could not convert. A partly converted title is therefore still
            // used.
            if (Xutf8TextPropertyToTextList(display.get(), &text, &list, &count) >= Success && count > 0 && list)
                result = QString::fromUtf8(list[0]);
            if (list)
                XFreeStringList(list);
            XFree(text.value);
        }
        return result;
    }

    // Returns the class (second) string of WM_CLASS, not the instance name, and frees both
    // strings. It returns empty when the window has no WM_CLASS.
    QString windowClass(Window w) const
    {
        XClassHint hint {};
        if (XGetClassHint(display.get(), w, &hint) == 0)
            return {};
        QString cls = hint.res_class ? QString::fromLocal8Bit(hint.res_class) : QString();
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        return cls;
    }

    // False when the server lacks the MIT-SCREEN-SAVER extension. True only while the saver is
    // actually on, not merely enabled.
    bool screenSaverOn() const
    {
        int eventBase = 0, errorBase = 0;
        if (!XScreenSaverQueryExtension(display.get(), &eventBase, &errorBase))
            return false;
        x11::XPtr<XScreenSaverInfo> info(XScreenSaverAllocInfo());
        return info && XScreenSaverQueryInfo(display.get(), root(), info.get()) && info->state == ScreenSaverOn;
    }

    // Window 0 never exists. For a destroyed window XGetWindowAttributes fails, and its BadWindow
    // error lands in the caller's trap.
    bool exists(Window w) const
    {
        XWindowAttributes a {};
        return w != 0 && XGetWindowAttributes(display.get(), w, &a) != 0;
    }

    // Top of the stacking order first.
    void forEachTopDown(Window w, const std::function<bool(Window)>& f) const
    {
        // XQueryTree lists children bottom to top, so walking them from the end visits the topmost
        // first. Each child is followed by its whole subtree before the next sibling below. A
        // failed query, such as on a vanished window, skips that subtree.
        Window rootReturn, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(display.get(), w, &rootReturn, &parent, &children, &n) == 0)
            return;
        bool stop = false;
        // The form `i-- > 0` handles n = 0 without wrapping; for n = 3 it visits 2, 1, 0.
        for (unsigned int i = n; i-- > 0 && !stop;) {
            stop = f(children[i]);
            // The inner lambda assigns stop, so a hit deep in a subtree also ends this loop and,
            // through the same capture, every enclosing level.
            if (!stop)
                forEachTopDown(children[i], [&](Window c) { return stop = f(c); });
        }
        if (children)
            XFree(children);
    }

    // Builds an EWMH client message about w and sends it to the root. The substructure masks let
    // the window manager, which selects redirect on the root, receive it.
    void sendToRoot(Window w, const char* message, long a0, long a1 = 0, long a2 = 0)
    {
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = atom(message);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = a0;
        ev.xclient.data.l[1] = a1;
        ev.xclient.data.l[2] = a2;
        XSendEvent(display.get(), root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    }
};

// An empty name passes nullptr, so Xlib uses $DISPLAY. If opening fails, display stays null and
// every method answers 0, false or empty.
X11WindowService::X11WindowService(const QByteArray& displayName)
    : d(std::make_unique<Impl>())
{
    d->display.reset(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()));
}

X11WindowService::~X11WindowService() = default;

// Class-only queries for "tty" and "WindowsScreenSaverClass" are answered from the foreground
// state without walking the tree. Otherwise it returns the topmost window whose class and caption
// equal the given ones exactly, case included. Windows without WM_CLASS are skipped even when no
// class is asked for.
Hwnd X11WindowService::FindWindowA(const std::optional<QString>& className, const std::optional<QString>& caption) const
{
    // Made before the display check; with no display it only installs and restores the handler.
    Trapped trapped(d->display.get());
    if (!d->display)
        return 0;
    if (className && !caption) {
        // The stand-ins for the console and screen-saver windows exist
        // exactly while they are what the foreground shows.
        if (*className == QStringLiteral("tty"))
            return GetForegroundWindow() == kFullScreenTerminal ? kFullScreenTerminal : 0;
        if (*className == QStringLiteral("WindowsScreenSaverClass"))
            return d->screenSaverOn() ? kScreenSaverWindow : 0;
    }
    Hwnd found = 0;
    d->forEachTopDown(d->root(), [&](Window w) {
        const QString cls = d->windowClass(w);
        if (cls.isEmpty())
            return false;
        if (className && cls != *className)
            return false;
        if (caption && d->caption(w) != *caption)
            return false;
        found = w;
        return true;
    });
    return found;
}

// A running screen saver wins over any active window. Otherwise the root's _NET_ACTIVE_WINDOW is
// used, giving 0 when the window manager does not set it or sets None. A full-screen window of a
// listed terminal is reported as kFullScreenTerminal.
Hwnd X11WindowService::GetForegroundWindow() const
{
    Trapped trapped(d->display.get());
    if (!d->display)
        return 0;
    if (d->screenSaverOn())
        return kScreenSaverWindow;
    const QList<unsigned long> active = d->longs(d->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (active.isEmpty() || active.first() == 0)
        return 0;
    const Window w = active.first();
    if (d->hasState(w, "_NET_WM_STATE_FULLSCREEN") && isTerminalClass(d->windowClass(w)))
        return kFullScreenTerminal;
    return w;
}

// Returns true once the requests are sent, not once the window manager honours them. XRaiseWindow
// restacks the window directly as well.
bool X11WindowService::SetForegroundWindow(Hwnd window)
{
    Trapped trapped(d->display.get());
    if (!d->display || !d->exists(window))
        return false;
    // Source 2: a pager, which window managers obey without focus-stealing
    // prevention, as Windows 95 obeyed every SetForegroundWindow.
    d->sendToRoot(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
    XRaiseWindow(d->display.get(), window);
    // This connection has no event loop to flush it, so requests would otherwise sit in Xlib's
    // buffer.
    XFlush(d->display.get());
    return true;
}

// When the window carries kShowProtocol, of any type, the command is sent to the window itself and
// its process acts on it. Otherwise SW_HIDE withdraws the window, the two minimize commands
// iconify it, and any other command maps and raises it and asks the window manager to drop the
// hidden state.
bool X11WindowService::ShowWindow(Hwnd window, int command)
{
    Trapped trapped(d->display.get());
    if (!d->display || !d->exists(window))
        return false;
    Display* dpy = d->display.get();
    if (!d->property(window, d->atom(kShowProtocol), AnyPropertyType).isEmpty()) {
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = d->atom(kShowMessage);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = command;
        // With an empty event mask, the X server delivers the event to the client that created the
        // window, which is the process that set kShowProtocol.
        XSendEvent(dpy, window, False, NoEventMask, &ev);
        XFlush(dpy);
        return true;
    }
    switch (command) {
    case SW_HIDE:
        XWithdrawWindow(dpy, window, DefaultScreen(dpy));
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        XIconifyWindow(dpy, window, DefaultScreen(dpy));
        break;
    default:
        XMapRaised(dpy, window);
        d->sendToRoot(window, "_NET_WM_STATE", 0 /* remove */, static_cast<long>(d->atom("_NET_WM_STATE_HIDDEN")));
        break;
    }
    XFlush(dpy);
    return true;
}

// kFullScreenTerminal is answered before any X call. A real window counts as iconic when it has
// the EWMH hidden state or when the first field of its ICCCM WM_STATE is IconicState.
bool X11WindowService::IsIconic(Hwnd window) const
{
    if (window == kFullScreenTerminal)
        return true;
    Trapped trapped(d->display.get());
    if (!d->display || !d->exists(window))
        return false;
    if (d->hasState(window, "_NET_WM_STATE_HIDDEN"))
        return true;
    const QList<unsigned long> state = d->longs(window, "WM_STATE", d->atom("WM_STATE"));
    return !state.isEmpty() && state.first() == IconicState;
}

bool X11WindowService::IsZoomed(Hwnd window) const
{
    Trapped trapped(d->display.get());
    if (!d->display || !d->exists(window))
        return false;
    // Both maximized states are required; a window maximized in one direction only is not zoomed.
    return d->hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") && d->hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

QString X11WindowService::GetWindowTextA(Hwnd window) const
{
    Trapped trapped(d->display.get());
    if (!d->display || !d->exists(window))
        return {};
    return d->caption(window);
}

QString X11WindowService::GetClassNameA(Hwnd window) const
{
    Trapped trapped(d->display.get());
    // The special handles are answered before the display check, so their names work even without
    // a connection. They match the names FindWindowA accepts.
    if (window == kScreenSaverWindow)
        return QStringLiteral("WindowsScreenSaverClass");
    if (window == kFullScreenTerminal)
        return QStringLiteral("tty");
    if (!d->display || !d->exists(window))
        return {};
    return d->windowClass(window);
}

std::uint32_t X11WindowService::GetWindowThreadProcessId(Hwnd window) const
{
    Trapped trapped(d->display.get());
    if (!d->display || !d->exists(window))
        return 0;
    // Prefers the _NET_WM_PID the client published. Otherwise it asks the server through
    // clientProcess and gives 0 when neither knows the process.
    const QList<unsigned long> pid = d->longs(window, "_NET_WM_PID", XA_CARDINAL);
    if (!pid.isEmpty())
        return static_cast<std::uint32_t>(pid.first());
    return d->clientProcess(window);
}

ShowWindowReceiver::ShowWindowReceiver()
{
    // Uses Qt's own X connection. Atoms are server-wide, so the id matches the one the service
    // connection sends. On other platforms m_atom stays 0, which disables accept and the filter.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr && x11->display() != nullptr)
        m_atom = static_cast<unsigned int>(XInternAtom(x11->display(), kShowMessage, False));
}

ShowWindowReceiver::~ShowWindowReceiver() = default;

void ShowWindowReceiver::accept(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr || window == nullptr || m_atom == 0)
        return;
    Display* dpy = x11->display();
    Trapped trapped(dpy);
    const long one = 1;
    // Marks the window with a CARDINAL 1. winId() creates the native window if the widget had none
    // yet.
    XChangeProperty(dpy, static_cast<Window>(window->winId()), XInternAtom(dpy, kShowProtocol, False), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*>(&one), 1);
    XFlush(dpy);
}

bool ShowWindowReceiver::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (m_atom == 0 || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // Masking with 0x7f clears the bit the server sets on events sent through SendEvent, which
    // every kShowMessage event is.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (cm->type != m_atom)
        return false;
    const int command = static_cast<int>(cm->data.data32[0]);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Checking the created attribute avoids calling winId() on a widget without a native
        // window, which would create one.
        if (!w->testAttribute(Qt::WA_WState_Created) || w->winId() != cm->window)
            continue;
        switch (command) {
        case SW_HIDE:
            w->hide();
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            w->showMinimized();
            break;
        default:
            w->showNormal();
            break;
        }
        // The event is consumed only when one of this application's top-level widgets handled it;
        // otherwise it passes on to Qt.
        return true;
    }
    return false;
}

} // namespace platform

namespace platform
{

namespace
{

Display* applicationDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Null when there is no application or Qt does not run on the xcb platform; callers then do
    // nothing.
    return x11 ? x11->display() : nullptr;
}

// Reads _NET_WM_STATE straight into Atoms, since format-32 data arrives long-sized. It returns
// empty when the property is missing or the read fails.
QList<Atom> windowStates(Display* dpy, Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    QList<Atom> states;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
            &count, &after, &data)
            == Success
        && data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            states.append(atoms[i]);
    }
    if (data)
        XFree(data);
    return states;
}

} // namespace

void setTaskbarEntryVisible(QWidget* window, bool visible)
{
    Display* dpy = applicationDisplay();
    if (dpy == nullptr || window == nullptr)
        return;
    Trapped trapped(dpy);
    const auto w = static_cast<Window>(window->winId());
    const Atom skip = XInternAtom(dpy, "_NET_WM_STATE_SKIP_TASKBAR", False);
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    if (window->isVisible()) {
        // A mapped window's state belongs to the window manager: ask it.
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = state;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = visible ? 0 : 1; // remove : add
        ev.xclient.data.l[1] = static_cast<long>(skip);
        // l[2] stays 0 because no second property is changed. l[3] = 1 marks the request as coming
        // from a normal application.
        ev.xclient.data.l[3] = 1;
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    } else {
        // An unmapped window states its wishes in the property itself.
        QList<Atom> states = windowStates(dpy, w);
        // Removing before appending keeps at most one entry. For example {A, skip} becomes {A}
        // when visible and stays {A, skip} when hidden.
        states.removeAll(skip);
        if (!visible)
            states.append(skip);
        XChangeProperty(dpy, w, state, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(states.constData()), static_cast<int>(states.size()));
    }
    XFlush(dpy);
}

// Rewrites the property directly whether or not the window is mapped, adding each skip state only
// when it is missing.
void keepOffTaskbarAndPager(QWidget* window)
{
    Display* dpy = applicationDisplay();
    if (dpy == nullptr || window == nullptr)
        return;
    Trapped trapped(dpy);
    const auto w = static_cast<Window>(window->winId());
    QList<Atom> states = windowStates(dpy, w);
    for (const char* name : { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const Atom atom = XInternAtom(dpy, name, False);
        if (!states.contains(atom))
            states.append(atom);
    }
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(states.constData()), static_cast<int>(states.size()));
    XFlush(dpy);
}

bool taskbarEntryVisible(QWidget* window)
{
    Display* dpy = applicationDisplay();
    // With no X display or no window, the entry counts as visible, which is the default an
    // unmarked window has.
    if (dpy == nullptr || window == nullptr)
        return true;
    Trapped trapped(dpy);
    return !windowStates(dpy, static_cast<Window>(window->winId()))
                .contains(XInternAtom(dpy, "_NET_WM_STATE_SKIP_TASKBAR", False));
}

X11WindowShell::X11WindowShell() = default;

X11WindowShell::~X11WindowShell()
{
    // Runs before m_receiver is destroyed, so the application never calls a freed filter.
    if (m_receiver && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(m_receiver.get());
}

// The receiver is created and installed on the first call only; later calls just mark more
// windows. Nothing happens without a QCoreApplication.
void X11WindowShell::acceptShowRequests(QWidget* window)
{
    if (!m_receiver && QCoreApplication::instance() != nullptr) {
        m_receiver = std::make_unique<ShowWindowReceiver>();
        QCoreApplication::instance()->installNativeEventFilter(m_receiver.get());
    }
    if (m_receiver)
        m_receiver->accept(window);
}

void X11WindowShell::setTaskbarEntryVisible(QWidget* window, bool visible)
{
    platform::setTaskbarEntryVisible(window, visible);
}

bool X11WindowShell::taskbarEntryVisible(QWidget* window) const { return platform::taskbarEntryVisible(window); }

} // namespace platform
