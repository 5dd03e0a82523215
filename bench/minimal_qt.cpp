// SPDX-License-Identifier: MIT
// The floor a Qt Widgets program stands on: a QApplication that reaches its
// event loop and ends (no switch), or one that ticks once a second and does
// nothing else (--tick), for the whole-process benchmarks to set beside
// vellumax /C and vmx_uty.
#include <QApplication>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool tick = argc > 1 && std::strcmp(argv[1], "--tick") == 0;
    QTimer timer;
    int ticks = 0;
    if (tick) {
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(1000);
    } else {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
