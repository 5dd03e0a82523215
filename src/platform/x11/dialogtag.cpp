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
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr || window == nullptr)
        return;
    Display* display = x11->display();
    const auto xid = static_cast<Window>(window->winId());
    QByteArray lines;
    for (const DialogButton& b : buttons) {
        if (b.widget == nullptr)
            continue;
        const QPoint topLeft = b.widget->mapTo(window, QPoint(0, 0));
        lines += QByteArray::number(b.code) + ' ' + QByteArray::number(topLeft.x()) + ' '
            + QByteArray::number(topLeft.y()) + ' ' + QByteArray::number(b.widget->width()) + ' '
            + QByteArray::number(b.widget->height()) + '\n';
    }
    const QByteArray textBytes = text.toUtf8();
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, xid, XInternAtom(display, "_VMX_DIALOG_TEXT", False), utf8, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(textBytes.constData()), static_cast<int>(textBytes.size()));
    XChangeProperty(display, xid, XInternAtom(display, "_VMX_DIALOG_BUTTONS", False), utf8, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(lines.constData()), static_cast<int>(lines.size()));
    XFlush(display);
}

} // namespace platform
