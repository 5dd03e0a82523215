// SPDX-License-Identifier: MIT
#include "rootprobe.h"

#include <memory>

// The X headers come last: their macros break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

#include "platform/x11/x11util.h"

namespace testsupport
{

namespace
{

using platform::x11::DisplayPtr;

// A null DisplayPtr means the display could not be opened, and each caller below checks for that
// before using it.
DisplayPtr openDisplay(const QString& display) { return DisplayPtr(XOpenDisplay(display.toLocal8Bit().constData())); }

// Returns the pixmap id stored in the root window property `name`, or 0 when the property is
// absent, has another type or holds no single item; Xlib hands back format-32 data as an array of
// long, hence the unsigned long read.
unsigned long atomPixmap(Display* d, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Offset 0 and length 1 (in 32-bit units) ask for just the first item, without deleting the
    // property.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 1, False, XA_PIXMAP, &type, &format,
            &count, &after, &data)
            == Success
        && data != nullptr) {
        if (type == XA_PIXMAP && count == 1)
            value = *reinterpret_cast<unsigned long*>(data);
        // The buffer is freed whenever Xlib returned one, even when its type or count did not
        // match.
        XFree(data);
    }
    return value;
}

} // namespace

QImage rootImage(const QString& display)
{
    DisplayPtr d = openDisplay(display);
    if (!d)
        return {};
    const int w = DisplayWidth(d.get(), DefaultScreen(d.get()));
    const int h = DisplayHeight(d.get(), DefaultScreen(d.get()));
    // Captures the whole root window of the default screen at the display's full size.
    XImage* xi = XGetImage(d.get(), DefaultRootWindow(d.get()), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (xi == nullptr)
        return {};
    QImage out(w, h, QImage::Format_RGB32);
    // Keeps the low 24 bits of each pixel value and forces opaque alpha, so a pixel value
    // 0x00336699 becomes 0xff336699.
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xff000000u | (XGetPixel(xi, x, y) & 0xffffffu);
    }
    XDestroyImage(xi);
    return out;
}

long long pixmapBytes(const QString& display)
{
    DisplayPtr d = openDisplay(display);
    int event = 0;
    int error = 0;
    // -1 covers both a display that cannot be opened and a server without the X-Resource
    // extension.
    if (!d || !XResQueryExtension(d.get(), &event, &error))
        return -1;
    int count = 0;
    XResClient* clients = nullptr;
    if (XResQueryClients(d.get(), &count, &clients) == 0)
        return -1;
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        unsigned long bytes = 0;
        // A client whose pixmap query fails is skipped, so the total counts only the clients that
        // answered.
        if (XResQueryClientPixmapBytes(d.get(), clients[i].resource_base, &bytes) != 0)
            total += static_cast<long long>(bytes);
    }
    XFree(clients);
    return total;
}

std::pair<unsigned long, unsigned long> rootPixmapAtoms(const QString& display)
{
    DisplayPtr d = openDisplay(display);
    if (!d)
        return {};
    // Both ids are 0 when the display cannot be opened; either one alone is 0 when its property is
    // missing.
    return { atomPixmap(d.get(), "_XROOTPMAP_ID"), atomPixmap(d.get(), "ESETROOT_PMAP_ID") };
}

} // namespace testsupport
