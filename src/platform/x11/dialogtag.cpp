// SPDX-License-Identifier: MIT
#include "dialogtag.h"

#include <QGuiApplication>
#include <QWidget>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform
{

void tagDialogWindow(QWidget* window, const QString& text, const QList<DialogButton>& buttons)
{
    // Null when there is no application or it does not run on X11, so offscreen tests return here
    // with nothing written.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr || window == nullptr)
        return;
    Display* display = x11->display();
    // winId() creates a native window when the widget has none yet, so the properties always have
    // an X window to go on.
    const auto xid = static_cast<Window>(window->winId());
    QByteArray lines;
    for (const DialogButton& b : buttons) {
        if (b.widget == nullptr)
            continue;
        // Position in the dialog's own coordinates, which needs the button to lie inside window.
        // Example: code 1 at (10, 20), 80 by 24, gives the line "1 10 20 80 24".
        const QPoint topLeft = b.widget->mapTo(window, QPoint(0, 0));
        lines += QByteArray::number(b.code) + ' ' + QByteArray::number(topLeft.x()) + ' '
            + QByteArray::number(topLeft.y()) + ' ' + QByteArray::number(b.widget->width()) + ' '
            + QByteArray::number(b.widget->height()) + '\n';
    }
    const QByteArray textBytes = text.toUtf8();
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // PropModeReplace means a later call overwrites both properties; an empty button list still
    // writes an empty property.
    XChangeProperty(display, xid, XInternAtom(display, "_VMX_DIALOG_TEXT", False), utf8, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(textBytes.constData()), static_cast<int>(textBytes.size()));
    XChangeProperty(display, xid, XInternAtom(display, "_VMX_DIALOG_BUTTONS", False), utf8, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(lines.constData()), static_cast<int>(lines.size()));
    // Flushed so the properties reach the server without waiting for the event loop to flush the
    // connection.
    XFlush(display);
}

void setFrameActions(QWidget* window, const FrameActions& actions)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr || window == nullptr)
        return;
    // The Motif window manager hints: flags, functions, decorations, input
    // mode, status.
    enum : long {
        kHintFunctions = 1,
        kHintDecorations = 2,
        kFunctionResize = 2,
        kFunctionMove = 4,
        kFunctionMinimise = 8,
        kFunctionMaximise = 16,
        kFunctionClose = 32,
        kDecorBorder = 2,
        kDecorResize = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimise = 32,
        kDecorMaximise = 64,
    };
    // Five longs, the format-32 layout Xlib expects. Moving and the border, title and menu
    // decorations are always on. Example: resize alone gives functions 4|2 = 6 and decorations
    // 2|8|16|4 = 30.
    long hints[5] = { kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle | kDecorMenu, 0, 0 };
    if (actions.resize) {
        hints[1] |= kFunctionResize;
        hints[2] |= kDecorResize;
    }
    if (actions.minimise) {
        hints[1] |= kFunctionMinimise;
        hints[2] |= kDecorMinimise;
    }
    if (actions.maximise) {
        hints[1] |= kFunctionMaximise;
        hints[2] |= kDecorMaximise;
    }
    // Close has no decoration bit of its own, so only the function set changes.
    if (actions.close)
        hints[1] |= kFunctionClose;
    Display* display = x11->display();
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, static_cast<Window>(window->winId()), motif, motif, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
}

void setDialogType(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr || window == nullptr)
        return;
    Display* display = x11->display();
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Replaces the whole type list with the single dialog atom.
    XChangeProperty(display, static_cast<Window>(window->winId()), XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
        XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    XFlush(display);
}

} // namespace platform
