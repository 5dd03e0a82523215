// SPDX-License-Identifier: MIT
#include "screen.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <vector>

// The X headers come last: their macros break Qt's headers.
#include "platform/x11/x11util.h"

namespace platform
{

namespace
{

// About two frames of a 60 Hz compositor.
constexpr int kSettleMilliseconds = 40;

x11::DisplayPtr openDisplay()
{
    if (qgetenv("DISPLAY").isEmpty())
        return nullptr;
    return x11::DisplayPtr(XOpenDisplay(nullptr));
}

} // namespace

QSize HostScreenService::size()
{
    const x11::DisplayPtr display = openDisplay();
    if (!display)
        return {};
    const int screen = DefaultScreen(display.get());
    return { DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen) };
}

QList<QRgb> HostScreenService::palette()
{
    const x11::DisplayPtr display = openDisplay();
    if (!display)
        return {};
    Display* d = display.get();
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    const int visualClass = visual->c_class;
    if (visualClass != PseudoColor && visualClass != GrayScale)
        return {};
    const int entries = visual->map_entries;
    std::vector<XColor> colours(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i)
        colours[static_cast<size_t>(i)].pixel = static_cast<unsigned long>(i);
    XQueryColors(d, DefaultColormap(d, screen), colours.data(), entries);
    QList<QRgb> result;
    result.reserve(entries);
    for (const XColor& c : colours)
        result.append(qRgb(c.red >> 8, c.green >> 8, c.blue >> 8));
    return result;
}

QImage HostScreenService::grab()
{
    // Qt's own connection first sends what it has queued (a hide, a box
    // closed), then a separate round trip makes sure the server did it.
    QCoreApplication::processEvents();
    if (const x11::DisplayPtr display = openDisplay())
        XSync(display.get(), False);
    QEventLoop loop;
    QTimer::singleShot(kSettleMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QSize whole = size();
    const QPixmap shot
        = whole.isEmpty() ? screen->grabWindow(0) : screen->grabWindow(0, 0, 0, whole.width(), whole.height());
    if (shot.isNull())
        return {};
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace platform
