// SPDX-License-Identifier: MIT
#include "xwindows.h"

#include <QElapsedTimer>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstring>
#include <functional>

namespace testsupport
{

namespace
{
// Windows of the programs under test come and go while the test looks at
// them; a vanished window is no reason to exit, which Xlib's default does.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }
} // namespace

// Holds the single Xlib connection. Its helpers read properties and walk the window tree for the
// public methods.
struct XWindows::Impl {
    Display* display = nullptr;

    // Reads a whole property of the requested type as raw bytes. The result is empty when the
    // property is missing, has another type, or the window is gone. The length allows up to 2^20
    // 32-bit units, so long titles arrive in one read.
    QByteArray property(Window w, const char* name, Atom type) const
    {
        const Atom atom = XInternAtom(display, name, False);
        Atom actualType;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        QByteArray result;
        if (XGetWindowProperty(display, w, atom, 0, 1 << 20, False, type, &actualType, &format, &count, &after, &data)
                == Success
            && data != nullptr) {
            // count is in items of format bits, so the byte length is count * format/8; a
            // 12-character UTF8_STRING title has format 8 and count 12. Callers read format-8
            // string properties here; format-32 values go through longs(), since Xlib stores each
            // of those in a long.
            result = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count * (format / 8)));
        }
        if (data)
            XFree(data);
        return result;
    }

    // A format-32 property, which Xlib hands over as longs.
    QList<unsigned long> longs(Window w, const char* name, Atom type) const
    {
        Atom actualType;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        QList<unsigned long> result;
        // At most 1024 items are read. Each arrives as an unsigned long even on 64-bit systems,
        // which is why the buffer is read that way.
        if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1024, False, type, &actualType,
                &format, &count, &after, &data)
                == Success
            && data != nullptr && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            result = QList<unsigned long>(values, values + count);
        }
        if (data)
            XFree(data);
        return result;
    }

    // Returns None when XQueryTree fails, for example for a window that has vanished. Under a
    // reparenting window manager, a top-level window's parent is its frame, not the root.
    Window parentOf(Window w) const
    {
        Window root, parent = None;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &n) == 0)
            parent = None;
        if (children)
            XFree(children);
        return parent;
    }

    // Depth-first, parent before children, starting with w itself. A window that vanishes between
    // listing and visiting just yields no children, because X errors are ignored.
    void forEachWindow(Window w, const std::function<void(Window)>& f) const
    {
        f(w);
        Window root, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &n) == 0)
            return;
        for (unsigned int i = 0; i < n; ++i)
            forEachWindow(children[i], f);
        if (children)
            XFree(children);
    }
};

XWindows::XWindows(const QString& display)
    : d(std::make_unique<Impl>())
{
    // Installed before connecting so that no X error ends the test process. Xlib keeps one handler
    // for the whole process.
    XSetErrorHandler(ignoreXErrors);
    // A null display leaves the object unusable, so callers check connected() first; among the
    // queries only find() returns early on it.
    d->display = XOpenDisplay(display.toLatin1().constData());
}

XWindows::~XWindows()
{
    if (d->display)
        XCloseDisplay(d->display);
}

bool XWindows::connected() const { return d->display != nullptr; }

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME, decoded in the local encoding.
QString XWindows::title(unsigned long window) const
{
    const QByteArray net = d->property(window, "_NET_WM_NAME", XInternAtom(d->display, "UTF8_STRING", False));
    if (!net.isEmpty())
        return QString::fromUtf8(net);
    return QString::fromLocal8Bit(d->property(window, "WM_NAME", AnyPropertyType));
}

// WM_CLASS holds the instance and class names as two NUL-terminated strings. For example,
// "probe\0VmxProbe\0" splits into "probe", "VmxProbe" and "", and part 1 is returned. The result
// is empty when the property is missing.
QString XWindows::windowClass(unsigned long window) const
{
    const QByteArray cls = d->property(window, "WM_CLASS", XA_STRING);
    const QList<QByteArray> parts = cls.split('\0');
    return parts.size() >= 2 ? QString::fromLatin1(parts.at(1)) : QString();
}

// Returns 0 both when there is no WM_TRANSIENT_FOR and when the call fails. That matches the 0
// waitFor takes to mean a window without an owner.
unsigned long XWindows::owner(unsigned long window) const
{
    Window w = None;
    if (XGetTransientForHint(d->display, window, &w) == 0)
        return 0;
    return w;
}

QSize XWindows::size(unsigned long window) const
{
    XWindowAttributes a {};
    if (XGetWindowAttributes(d->display, window, &a) == 0)
        return {};
    return { a.width, a.height };
}

// IsViewable also requires every ancestor to be mapped, so a mapped child of an unmapped parent
// counts as not mapped.
bool XWindows::isMapped(unsigned long window) const
{
    XWindowAttributes a {};
    return XGetWindowAttributes(d->display, window, &a) != 0 && a.map_state == IsViewable;
}

// Polls every 50 ms and returns true only when two grabs in a row are non-empty, equal byte for
// byte, and not all one colour. A window drawn in a single flat colour therefore never passes.
bool XWindows::waitUntilDrawn(unsigned long window, int timeoutMs) const
{
    if (window == 0)
        window = DefaultRootWindow(d->display);
    // The window's pixels, empty while it is not viewable.
    auto grab = [&] {
        XWindowAttributes a {};
        if (XGetWindowAttributes(d->display, window, &a) == 0 || a.map_state != IsViewable)
            return QByteArray();
        // The grab covers the window's own size, starting at its origin.
        XImage* image = XGetImage(d->display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!image)
            return QByteArray();
        QByteArray pixels(image->data, image->bytes_per_line * image->height);
        XDestroyImage(image);
        return pixels;
    };
    // Compares the first three bytes of each 4-byte pixel with those of the first pixel and
    // ignores the fourth byte, which relies on 32 bits per pixel. A grab of zero or one pixel
    // counts as one colour.
    auto oneColour = [](const QByteArray& pixels) {
        for (qsizetype i = 4; i + 4 <= pixels.size(); i += 4) {
            if (memcmp(pixels.constData() + i, pixels.constData(), 3) != 0)
                return false;
        }
        return true;
    };
    QElapsedTimer timer;
    timer.start();
    // The first grab is taken before the first sleep, so at least 50 ms separate any two pictures
    // compared.
    QByteArray last = grab();
    while (timer.elapsed() < timeoutMs) {
        QThread::msleep(50);
        const QByteArray now = grab();
        if (!now.isEmpty() && now == last && !oneColour(now))
            return true;
        last = now;
    }
    return false;
}

QStringList XWindows::states(unsigned long window) const { return atoms(window, "_NET_WM_STATE"); }

// Reads the property as format-32 atoms and returns the name of each; atoms the server cannot name
// are skipped.
QStringList XWindows::atoms(unsigned long window, const char* property) const
{
    QStringList names;
    for (const unsigned long atom : d->longs(window, property, XA_ATOM)) {
        char* name = XGetAtomName(d->display, static_cast<Atom>(atom));
        if (name) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

// A window with no WM_HINTS, or with hints lacking InputHint, counts as accepting input.
bool XWindows::acceptsInput(unsigned long window) const
{
    XWMHints* hints = XGetWMHints(d->display, window);
    if (!hints)
        return true;
    const bool input = !(hints->flags & InputHint) || hints->input;
    XFree(hints);
    return input;
}

// The window's origin translated to root coordinates; a failed call leaves 0,0.
QPoint XWindows::position(unsigned long window) const
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d->display, window, DefaultRootWindow(d->display), 0, 0, &x, &y, &child);
    return { x, y };
}

// Returns 0 when the window manager has not set the property.
unsigned long XWindows::activeWindow() const
{
    const QList<unsigned long> active = d->longs(DefaultRootWindow(d->display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.isEmpty() ? 0 : active.first();
}

// Walks the whole tree and keeps mapped windows of the class that have a dock-type ancestor below
// the root. Icons embedded in a tray sit inside its panel, so their parent chain passes through
// it.
QList<unsigned long> XWindows::dockedIcons(const QString& windowClass) const
{
    QList<unsigned long> found;
    const Window root = DefaultRootWindow(d->display);
    const Atom dock = XInternAtom(d->display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    // A notification area lives in a panel, a window of the dock type.
    const auto inPanel = [&](Window w) {
        // Climbs one parent at a time, querying the server at each level. It stops at the root or
        // when a query fails and yields None.
        for (Window parent = d->parentOf(w); parent != None && parent != root; parent = d->parentOf(parent)) {
            if (d->longs(parent, "_NET_WM_WINDOW_TYPE", XA_ATOM).contains(dock))
                return true;
        }
        return false;
    };
    d->forEachWindow(root, [&](Window w) {
        if (windowClass == this->windowClass(w) && isMapped(w) && inPanel(w))
            found << w;
    });
    return found;
}

// Keeps viewable override-redirect windows of the class whose parent is the root. The window
// manager does not reparent override-redirect windows, so menus sit directly on the root.
QList<unsigned long> XWindows::popups(const QString& windowClass) const
{
    QList<unsigned long> found;
    const Window root = DefaultRootWindow(d->display);
    d->forEachWindow(root, [&](Window w) {
        XWindowAttributes a {};
        if (windowClass != this->windowClass(w) || XGetWindowAttributes(d->display, w, &a) == 0
            || a.map_state != IsViewable || !a.override_redirect)
            return;
        if (d->parentOf(w) == root)
            found << w;
    });
    return found;
}

// Walks the whole tree, so hidden windows and windows inside frames count too. Returns an empty
// list when not connected.
QList<unsigned long> XWindows::find(const QString& title, const QString& windowClass) const
{
    QList<unsigned long> found;
    if (!d->display)
        return found;
    d->forEachWindow(DefaultRootWindow(d->display), [&](Window w) {
        if (this->windowClass(w) == windowClass && this->title(w) == title)
            found.append(w);
    });
    return found;
}

// Checks at least once even when timeoutMs is 0 or less, then every 50 ms. Among several matches,
// the first mapped one with this owner in tree order wins.
unsigned long XWindows::waitFor(
    const QString& title, const QString& windowClass, unsigned long owner, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        for (unsigned long w : find(title, windowClass)) {
            if (this->owner(w) == owner && isMapped(w))
                return w;
        }
        QThread::msleep(50);
    } while (timer.elapsed() < timeoutMs);
    return 0;
}

// Returns nullopt when the window has no _VMX_DIALOG_BUTTONS. Each line of that property holds
// five space-separated numbers: the button's code, then x, y, width and height. For example, "1 10
// 80 75 23" gives code 1 at QRect(10,80,75,23). Lines of any other shape are skipped.
std::optional<XWindows::DialogInfo> XWindows::dialog(unsigned long window) const
{
    const Atom utf8 = XInternAtom(d->display, "UTF8_STRING", False);
    const QByteArray buttons = d->property(window, "_VMX_DIALOG_BUTTONS", utf8);
    if (buttons.isEmpty())
        return std::nullopt;
    DialogInfo info;
    info.text = QString::fromUtf8(d->property(window, "_VMX_DIALOG_TEXT", utf8));
    for (const QByteArray& line : buttons.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 5)
            continue;
        info.buttons.append({ f[0].toInt(), QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()) });
    }
    return info;
}

// Raises the box first so the click lands on it and not on a window above. The click goes to the
// centre of the button's rectangle; QRect(10,80,75,23) gives (47,91).
bool XWindows::press(unsigned long window, int code) const
{
    std::optional<DialogInfo> info = dialog(window);
    if (!info)
        return false;
    for (const Button& b : info->buttons) {
        if (b.code != code)
            continue;
        XRaiseWindow(d->display, window);
        click(window, b.rect.center());
        return true;
    }
    return false;
}

// Moves the pointer to the point in root coordinates, then waits 50 ms so the target sees the
// motion before the press. It then presses and releases button 1. XSync makes the server process
// the fake events before the method returns.
void XWindows::click(unsigned long window, QPoint point) const
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d->display, window, DefaultRootWindow(d->display), point.x(), point.y(), &x, &y, &child);
    XTestFakeMotionEvent(d->display, DefaultScreen(d->display), x, y, CurrentTime);
    XSync(d->display, False);
    QThread::msleep(50);
    XTestFakeButtonEvent(d->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(d->display, 1, False, CurrentTime);
    XSync(d->display, False);
}

// The move is split into five equal steps, 50 ms apart. For example, by (100,0) from x 20 passes
// 40, 60, 80, 100 and ends at 120. Because the step number is multiplied before dividing, the last
// step lands exactly on the target.
void XWindows::drag(unsigned long window, QPoint point, QPoint by, int restMs) const
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d->display, window, DefaultRootWindow(d->display), point.x(), point.y(), &x, &y, &child);
    const int screen = DefaultScreen(d->display);
    XTestFakeMotionEvent(d->display, screen, x, y, CurrentTime);
    XSync(d->display, False);
    QThread::msleep(50);
    XTestFakeButtonEvent(d->display, 1, True, CurrentTime);
    XSync(d->display, False);
    constexpr int kSteps = 5;
    for (int step = 1; step <= kSteps; ++step) {
        QThread::msleep(50);
        XTestFakeMotionEvent(d->display, screen, x + by.x() * step / kSteps, y + by.y() * step / kSteps, CurrentTime);
        XSync(d->display, False);
    }
    QThread::msleep(restMs);
    XTestFakeButtonEvent(d->display, 1, False, CurrentTime);
    XSync(d->display, False);
}

namespace
{
// One press and release of the key that produces sym, with Shift held around it when asked. A
// symbol that no key produces is skipped silently. The 30 ms pause gives the client time to handle
// each stroke.
void stroke(Display* display, KeySym sym, bool shift)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    if (code == 0)
        return;
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    XSync(display, False);
    QThread::msleep(30);
}
} // namespace

void XWindows::key(const char* keyName) const { stroke(d->display, XStringToKeysym(keyName), false); }

void XWindows::type(const QString& text) const
{
    for (const QChar c : text) {
        const char ascii = c.toLatin1();
        // Latin-1 characters are their own key symbols; capitals are the
        // small letter's key with Shift.
        const bool capital = ascii >= 'A' && ascii <= 'Z';
        // For example, 'B' is sent as keysym 'b' with Shift, while '3' stays '3' without Shift.
        stroke(d->display, static_cast<KeySym>(capital ? ascii - 'A' + 'a' : ascii), capital);
    }
}

// Waits for the box, then gives its buttons up to a second full timeoutMs to appear. It pauses 100
// ms before pressing and returns the text read before the click. Any failed step returns nullopt.
std::optional<QString> answerMessageBox(const XWindows& x, const QString& title, const QString& windowClass,
    unsigned long owner, int answerCode, int timeoutMs)
{
    const unsigned long box = x.waitFor(title, windowClass, owner, timeoutMs);
    if (box == 0)
        return std::nullopt;
    // The box publishes its buttons once it is laid out and shown.
    QElapsedTimer timer;
    timer.start();
    std::optional<XWindows::DialogInfo> info;
    while (!(info = x.dialog(box)) && timer.elapsed() < timeoutMs)
        QThread::msleep(50);
    if (!info)
        return std::nullopt;
    QThread::msleep(100);
    if (!x.press(box, answerCode))
        return std::nullopt;
    return info->text;
}

} // namespace testsupport
