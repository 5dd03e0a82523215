// SPDX-License-Identifier: MIT
// A top-level window titled by its first argument, of the window class
// named by the second ("VmxProbe" without one), that takes show requests as
// the programs' windows do; for the window service's tests.
#include "platform/x11/x11windowservice.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("VmxProbe"));
    platform::ShowWindowReceiver receiver;
    app.installNativeEventFilter(&receiver);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Probe"));
    window.resize(320, 200);
    window.show();
    receiver.accept(&window);
    return app.exec();
}
