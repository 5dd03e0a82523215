// SPDX-License-Identifier: MIT
// Forms of the toolkit on a real X display, for the end-to-end tests.
// Arguments style, title, prompt: shows one real message box and prints the
// answer (not as the exit code, which a sanitizer build may take over for
// its report). Argument "floating": shows a floating strip at (300, 200)
// pixels beside an owner window, then hides it and shows it again, and
// prints "remapped". Argument "dialog": opens a fixed dialog form modally
// over the owner.
#include "toolkit/form.h"
#include "toolkit/qtui.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VmxToolkitProbe"));
    const QStringList args = QApplication::arguments();
    toolkit::QtUi ui;
    toolkit::Form owner(ui, QStringLiteral("Form1"));
    owner.setCaption(QStringLiteral("Toolkit Owner"));
    owner.move(0, 0, 4500, 3000);
    owner.show();
    if (args.size() == 2 && args.at(1) == QStringLiteral("floating")) {
        toolkit::Form strip(ui, QStringLiteral("Form4"));
        strip.setCaption(QStringLiteral("Toolkit Strip"));
        strip.setFloating(true);
        strip.move(300 * 15, 200 * 15, 100 * 15, 30 * 15);
        QTimer::singleShot(1500, [&] { strip.show(); });
        QTimer::singleShot(4000, [&] { strip.hide(); });
        QTimer::singleShot(5000, [&] {
            strip.show();
            std::printf("remapped\n");
            std::fflush(stdout);
        });
        return app.exec();
    }
    if (args.size() == 2 && args.at(1) == QStringLiteral("dialog")) {
        toolkit::Form dialog(ui, QStringLiteral("Form12"));
        dialog.setCaption(QStringLiteral("Toolkit Dialog"));
        dialog.setBorderStyle(toolkit::BorderStyle::FixedDialog);
        dialog.setMinButton(false);
        dialog.setMaxButton(false);
        dialog.setShowInTaskbar(false);
        dialog.move(600, 600, 4000, 2000);
        QTimer::singleShot(200, [&] {
            dialog.showModal();
            app.exit(0);
        });
        return app.exec();
    }
    if (args.size() < 4)
        return 100;
    int answer = 0;
    QTimer::singleShot(200, [&] {
        answer = owner.MsgBox(args.at(3), args.at(1).toInt(), args.at(2));
        std::printf("%d\n", answer);
        std::fflush(stdout);
        app.exit(0);
    });
    return app.exec();
}
