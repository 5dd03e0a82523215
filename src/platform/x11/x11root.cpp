// SPDX-License-Identifier: MIT
#include "x11root.h"

#include <QByteArray>
#include <QDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>

// The X headers come last: their macros break Qt's headers.
#include <X11/extensions/Xrandr.h>

#include "x11util.h"

#include <functional>

namespace platform
{

namespace
{

using x11::DisplayPtr;
using x11::ErrorTrap;
using x11::XFreeDeleter;

// Holds the server grab for its scope, so no other client's requests run in between. The
// destructor ungrabs and flushes, because an ungrab left in Xlib's buffer would keep every other
// client blocked.
class ServerGrab
{
public:
    explicit ServerGrab(Display* d)
        : m_display(d)
    {
        XGrabServer(d);
    }
    ~ServerGrab()
    {
        XUngrabServer(m_display);
        XFlush(m_display);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* m_display;
};

// Reads one 32-bit PIXMAP item from a window property. Returns 0 when the read fails, or when the
// property is absent, of another type or format, or holds anything but exactly one item.
Pixmap pixmapProperty(Display* d, Window root, Atom atom)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(d, root, atom, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after, &raw) != Success)
        return 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (type != XA_PIXMAP || format != 32 || count != 1 || !data)
        return 0;
    return *reinterpret_cast<Pixmap*>(data.get());
}

// Wraps the QImage's pixels in an XImage without copying them and sends them to the target at (0,
// 0). The image must already be in a pixel layout matching depth, with rows padded to 32 bits.
void putImage(Display* d, Drawable target, GC gc, Visual* visual, int depth, const QImage& image)
{
    XImage* xi = XCreateImage(d, visual, unsigned(depth), ZPixmap, 0,
        const_cast<char*>(reinterpret_cast<const char*>(image.constBits())), unsigned(image.width()),
        unsigned(image.height()), 32, int(image.bytesPerLine()));
    if (xi == nullptr)
        return;
    // The pixels are in host byte order, so the XImage says so and Xlib reorders them when the
    // server's order differs.
    xi->byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;
    XPutImage(d, target, gc, xi, 0, 0, 0, 0, unsigned(image.width()), unsigned(image.height()));
    xi->data = nullptr; // QImage owns the pixels
    XDestroyImage(xi);
}

// A busy server may refuse a connection for a moment (its listening queue
// full: EAGAIN, or the connection reset); a few quick retries ride that out
// instead of failing a wallpaper change.
Display* openDisplay(const QByteArray& name)
{
    constexpr int kAttempts = 5;
    for (int attempt = 0;; ++attempt) {
        if (Display* d = XOpenDisplay(name.isEmpty() ? nullptr : name.constData()))
            return d;
        if (attempt + 1 == kAttempts)
            return nullptr;
        // Waits 10, 20, 40 and 80 ms between the five attempts, 150 ms in all before giving up.
        QThread::msleep(10UL << attempt);
    }
}

// Bits per pixel the server uses for pixmaps of this depth, taken from its format list. Returns 0
// when the depth is not listed, which setRootPicture then rejects.
int bitsPerPixel(Display* d, int depth)
{
    int count = 0;
    std::unique_ptr<XPixmapFormatValues, XFreeDeleter> formats(XListPixmapFormats(d, &count));
    for (int i = 0; i < count; ++i)
        if (formats.get()[i].depth == depth)
            return formats.get()[i].bits_per_pixel;
    return 0;
}

} // namespace

// name is kept so setRootPicture can open a second connection to the same display.
// watchScreenChanges fills randrEvent, which tells takeScreenChanges which event codes belong to
// RandR.
struct X11Root::State {
    DisplayPtr display;
    QByteArray name;
    int randrEvent = -1; // the RandR extension's first event, -1 when not watched
    int randrError = 0;
};

X11Root::X11Root(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}
X11Root::~X11Root() = default;
X11Root::X11Root(X11Root&&) noexcept = default;

Result<X11Root> X11Root::open(const QString& displayName)
{
    auto state = std::make_unique<State>();
    state->name = displayName.toLocal8Bit();
    state->display.reset(openDisplay(state->name));
    if (!state->display) {
        // The error names the display that was meant, which is $DISPLAY when no name was given.
        const QString shown = displayName.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayName;
        return fail(QStringLiteral("cannot open the X display \"%1\"").arg(shown));
    }
    return X11Root(std::move(state));
}

QSize X11Root::screenSize() const
{
    // Asked of the server: the size Xlib noted when it connected is stale
    // once the screen is resized, and a connection may be kept for long.
    Display* d = m_state->display.get();
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    // If the query fails, falls back to the size Xlib cached at connect time.
    if (XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &width, &height, &border, &depth) == 0)
        return QSize(DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    return QSize(int(width), int(height));
}

QList<DesktopMonitor> X11Root::monitors() const
{
    Display* d = m_state->display.get();
    const QSize size = screenSize();
    QList<DesktopMonitor> out;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // XRRGetMonitors needs RandR 1.5 or later; an older server goes straight to the single-screen
    // fallback.
    if (XRRQueryExtension(d, &event, &error) && XRRQueryVersion(d, &major, &minor)
        && (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        std::unique_ptr<XRRMonitorInfo, decltype(&XRRFreeMonitors)> list(
            XRRGetMonitors(d, DefaultRootWindow(d), True, &count), &XRRFreeMonitors);
        for (int i = 0; list && i < count; ++i) {
            const XRRMonitorInfo& m = list.get()[i];
            QString name;
            if (m.name != None) {
                std::unique_ptr<char, XFreeDeleter> text(XGetAtomName(d, m.name));
                if (text)
                    name = QString::fromLocal8Bit(text.get());
            }
            out.append({ name, QRect(m.x, m.y, m.width, m.height) });
        }
    }
    // Without RandR 1.5, or when no monitor is reported, the whole root counts as one monitor
    // named "screen", so the list is never empty.
    if (out.isEmpty())
        out.append({ QStringLiteral("screen"), QRect(QPoint(0, 0), size) });
    return out;
}

Status X11Root::watchScreenChanges()
{
    Display* d = m_state->display.get();
    ErrorTrap trap;
    // StructureNotifyMask on the root brings ConfigureNotify when the root is resized, which works
    // even without RandR.
    XSelectInput(d, DefaultRootWindow(d), StructureNotifyMask);
    // When RandR is present, its event base is stored and its screen, CRTC and output changes are
    // selected. Otherwise randrEvent is -1 and only ConfigureNotify counts.
    if (XRRQueryExtension(d, &m_state->randrEvent, &m_state->randrError))
        XRRSelectInput(
            d, DefaultRootWindow(d), RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        m_state->randrEvent = -1;
    // Any X error from the two selections makes this fail with its description.
    if (const int e = trap.check(d))
        return fail(QStringLiteral("cannot watch the X screen: %1").arg(ErrorTrap::describe(d, e)));
    return {};
}

int X11Root::connectionNumber() const { return ConnectionNumber(m_state->display.get()); }

bool X11Root::takeScreenChanges()
{
    Display* d = m_state->display.get();
    bool changed = false;
    // Drains every event already queued or readable, so one call consumes a whole burst. Returns
    // true when any of them was a screen change.
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (m_state->randrEvent >= 0)
            XRRUpdateConfiguration(&event);
        changed = changed || event.type == ConfigureNotify
            || (m_state->randrEvent >= 0
                && (event.type == m_state->randrEvent + RRScreenChangeNotify
                    || event.type == m_state->randrEvent + RRNotify));
    }
    return changed;
}

// Tries each X server socket in the directory, lowest display number first, and returns the first
// one that accepts a connection, as ":n". Example: files X1 and X0 give ":0" if it opens, else
// ":1". Returns nullopt when none opens.
std::optional<QString> findReachableXDisplay(const QString& socketDirectory)
{
    QList<int> numbers;
    for (const QString& entry : QDir(socketDirectory).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int n = entry.startsWith(u'X') ? entry.mid(1).toInt(&ok) : -1;
        if (ok && n >= 0)
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers) {
        const QByteArray name = ":" + QByteArray::number(n);
        if (Display* d = XOpenDisplay(name.constData())) {
            XCloseDisplay(d);
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

// The window manager's workspace count from _NET_NUMBER_OF_DESKTOPS on the root. Returns 0 when
// the property is absent, is not one CARDINAL, or lies outside 1 to 1024.
int X11Root::workspaceCount() const
{
    Display* d = m_state->display.get();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_NUMBER_OF_DESKTOPS", False), 0, 1, False,
            XA_CARDINAL, &type, &format, &count, &after, &data)
            != Success
        || data == nullptr)
        return 0;
    const x11::XPtr<unsigned char> owned(data);
    if (type != XA_CARDINAL || format != 32 || count < 1)
        return 0;
    // Xlib hands 32-bit items as longs; a count beyond reason is none.
    const long n = *reinterpret_cast<const long*>(data);
    return n > 0 && n <= 1024 ? int(n) : 0;
}

// The WM_CLASS name of the program drawing the desktop: the first viewable window of desktop type
// that covers at least half the screen. Returns nullopt when there is none.
std::optional<QString> X11Root::desktopWindowProgram() const
{
    Display* d = m_state->display.get();
    const Window root = DefaultRootWindow(d);
    const Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktopType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    const QSize screen = screenSize();
    x11::ErrorTrap trap; // a window may go while it is looked at

    auto isDesktop = [&](Window w) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, typeAtom, 0, 32, False, XA_ATOM, &type, &format, &count, &after, &data) != Success
            || data == nullptr)
            return false;
        const x11::XPtr<unsigned char> owned(data);
        if (type != XA_ATOM || format != 32)
            return false;
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        // The type property may list several atoms; it is enough for any one of them to be the
        // desktop type.
        return std::find(atoms, atoms + count, desktopType) != atoms + count;
    };
    auto covers = [&](Window w) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a) == 0 || a.map_state != IsViewable)
            return false;
        // At least half the screen's area, in 64-bit arithmetic. Example: on 1920 x 1080, a 1920 x
        // 540 window gives 2 x 1036800 = 2073600, exactly the screen's area, so it counts.
        return 2LL * a.width * a.height >= 1LL * screen.width() * screen.height();
    };
    auto program = [&](Window w) {
        XClassHint hint { nullptr, nullptr };
        QString name;
        if (XGetClassHint(d, w, &hint) != 0) {
            const x11::XPtr<char> instance(hint.res_name);
            const x11::XPtr<char> klass(hint.res_class);
            // The class part wins, then the instance part. The answer is "unknown" when both are
            // empty or the window has no class hint.
            name = QString::fromLocal8Bit(hint.res_class ? hint.res_class : "");
            if (name.isEmpty())
                name = QString::fromLocal8Bit(hint.res_name ? hint.res_name : "");
        }
        return name.isEmpty() ? QStringLiteral("unknown") : name;
    };

    // The root's children and, under a window manager that frames its
    // clients, their children: a desktop window is one or the other.
    std::function<std::optional<QString>(Window, int)> search
        = [&](Window parent, int depth) -> std::optional<QString> {
        Window rootReturn = None;
        Window parentReturn = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, parent, &rootReturn, &parentReturn, &children, &count) == 0)
            return std::nullopt;
        const x11::XPtr<Window> owned(children);
        for (unsigned int i = 0; i < count; ++i) {
            // Each window is tested before its own children, so a matching frame wins over a
            // matching client inside it. Children come in XQueryTree's order, bottom of the stack
            // first.
            if (isDesktop(children[i]) && covers(children[i]))
                return program(children[i]);
            if (depth > 0)
                if (std::optional<QString> found = search(children[i], depth - 1))
                    return found;
        }
        return std::nullopt;
    };
    std::optional<QString> found = search(root, 1);
    // Any X error from windows that vanished during the walk is read and discarded, and the answer
    // stands.
    trap.check(d);
    return found;
}

// The pixmap named by _XROOTPMAP_ID; 0 when none is set or the property is malformed.
unsigned long X11Root::rootPixmap() const
{
    Display* d = m_state->display.get();
    return pixmapProperty(d, DefaultRootWindow(d), XInternAtom(d, "_XROOTPMAP_ID", False));
}

// Puts either a full-screen picture or, when tile is given, that tile repeated from tileOrigin on
// the root as its background. In tile mode, screen is not used.
Status X11Root::setRootPicture(const QImage& screen, const QImage* tile, QPoint tileOrigin)
{
    Display* d = m_state->display.get();
    const int scr = DefaultScreen(d);
    const Window root = RootWindow(d, scr);
    const int depth = DefaultDepth(d, scr);
    Visual* visual = DefaultVisual(d, scr);
    const QSize size = screenSize();
    const QImage& source = tile != nullptr ? *tile : screen;
    if (source.isNull())
        return fail(QStringLiteral("no picture to put on the X root window"));
    // Only a full-screen picture must match the screen size; a tile may be any size.
    if (tile == nullptr && screen.size() != size)
        return fail(QStringLiteral("the picture (%1 x %2) does not match the screen (%3 x %4)")
                        .arg(screen.width())
                        .arg(screen.height())
                        .arg(size.width())
                        .arg(size.height()));

    QImage converted;
    const QImage* upload = &source;
    const int bpp = bitsPerPixel(d, depth);
    // A 24- or 32-bit depth with 32-bit pixels and red, green, blue masks in that order takes
    // Format_RGB32 pixels as they are, and 16-bit pixels take RGB16. Any other layout fails before
    // the server is touched.
    if ((depth == 24 || depth == 32) && bpp == 32 && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
        && visual->blue_mask == 0xff) {
        if (source.format() != QImage::Format_RGB32) {
            converted = source.convertToFormat(QImage::Format_RGB32);
            upload = &converted;
        }
    } else if (depth == 16 && bpp == 16) {
        converted = source.convertToFormat(QImage::Format_RGB16);
        upload = &converted;
    } else {
        return fail(QStringLiteral("the X screen's depth (%1 bits) is not supported").arg(depth));
    }

    // The pixmap is made on a connection of its own, kept after closing, so
    // that it stays the root's background after this process ends and the
    // next setter can free it by killing that connection's resources.
    DisplayPtr maker(openDisplay(m_state->name));
    if (!maker)
        return fail(QStringLiteral("cannot open a second connection to the X display"));
    ErrorTrap trap;
    // RetainPermanent keeps the pixmap after maker closes. The error path below switches back to
    // DestroyAll, so a failed picture is freed along with the connection.
    XSetCloseDownMode(maker.get(), RetainPermanent);
    const Pixmap pixmap
        = XCreatePixmap(maker.get(), root, unsigned(size.width()), unsigned(size.height()), unsigned(depth));
    GC gc = XCreateGC(maker.get(), pixmap, 0, nullptr);
    if (tile != nullptr) {
        const Pixmap small
            = XCreatePixmap(maker.get(), root, unsigned(upload->width()), unsigned(upload->height()), unsigned(depth));
        putImage(maker.get(), small, gc, visual, depth, *upload);
        XSetTile(maker.get(), gc, small);
        // The tile origin is reduced modulo the tile size. Example: origin (100, 50) with a 64 x
        // 64 tile gives (36, 50).
        XSetTSOrigin(maker.get(), gc, tileOrigin.x() % upload->width(), tileOrigin.y() % upload->height());
        XSetFillStyle(maker.get(), gc, FillTiled);
        XFillRectangle(maker.get(), pixmap, gc, 0, 0, unsigned(size.width()), unsigned(size.height()));
        XFreePixmap(maker.get(), small);
    } else {
        putImage(maker.get(), pixmap, gc, visual, depth, *upload);
    }
    XFreeGC(maker.get(), gc);
    // Errors from creating and drawing on maker are checked on that connection before anything
    // touches the root.
    if (const int e = trap.check(maker.get())) {
        XFreePixmap(maker.get(), pixmap);
        XSetCloseDownMode(maker.get(), DestroyAll);
        return fail(QStringLiteral("cannot draw the desktop picture: %1").arg(ErrorTrap::describe(maker.get(), e)));
    }
    // Closing the connection leaves the pixmap on the server among its retained resources.
    maker.reset();

    {
        // Under the grab, reading the old pixmap, killing it and setting the new one happen with
        // no other setter in between.
        ServerGrab grab(d);
        const Atom xroot = XInternAtom(d, "_XROOTPMAP_ID", False);
        const Atom esetroot = XInternAtom(d, "ESETROOT_PMAP_ID", False);
        const Pixmap current = pixmapProperty(d, root, xroot);
        // The old pixmap is freed only when both properties name it, which shows a setter that
        // retained it the same way. XKillClient on its id frees all of that setter connection's
        // resources.
        if (current != 0 && current == pixmapProperty(d, root, esetroot))
            XKillClient(d, current);
        XChangeProperty(
            d, root, xroot, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
        XChangeProperty(
            d, root, esetroot, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
        // The new pixmap becomes the background, and XClearWindow repaints the root with it at
        // once.
        XSetWindowBackgroundPixmap(d, root, pixmap);
        XClearWindow(d, root);
    }
    if (const int e = trap.check(d)) {
        // A stale atom naming a pixmap that no longer exists makes the kill
        // fail with BadValue; the new picture is in place all the same.
        if (e != BadValue)
            return fail(QStringLiteral("cannot set the X root window's background: %1").arg(ErrorTrap::describe(d, e)));
    }
    return {};
}

// Changes only the timeout, in seconds; interval, blanking and exposures are read first and
// written back unchanged. A negative timeout becomes 0.
Status X11Root::setScreenSaver(int timeoutSeconds)
{
    Display* d = m_state->display.get();
    int timeout = 0;
    int interval = 0;
    int blanking = 0;
    int exposures = 0;
    ErrorTrap trap;
    XGetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
    // The protocol carries the timeout in 16 signed bits; a longer one
    // would be refused with BadValue, so it becomes the longest there is.
    XSetScreenSaver(d, std::clamp(timeoutSeconds, 0, kLongestSaverTimeout), interval, blanking, exposures);
    if (const int e = trap.check(d))
        return fail(QStringLiteral("cannot set the X screen saver: %1").arg(ErrorTrap::describe(d, e)));
    return {};
}

Status X11Root::activateScreenSaver()
{
    Display* d = m_state->display.get();
    ErrorTrap trap;
    XForceScreenSaver(d, ScreenSaverActive);
    if (const int e = trap.check(d))
        return fail(QStringLiteral("cannot start the X screen saver: %1").arg(ErrorTrap::describe(d, e)));
    return {};
}

// The server's current timeout in seconds, which is 0 when the saver is off.
int X11Root::screenSaverTimeout() const
{
    Display* d = m_state->display.get();
    int timeout = 0;
    int interval = 0;
    int blanking = 0;
    int exposures = 0;
    XGetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
    return timeout;
}

} // namespace platform
