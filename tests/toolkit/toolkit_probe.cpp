// SPDX-License-Identifier: MIT
// A form of the toolkit that shows one real message box, for the end-to-end
// test over X. Arguments: style, title, prompt. The exit code is the answer.
#include "toolkit/form.h"
#include "toolkit/qtui.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VmxToolkitProbe"));
    const QStringList args = QApplication::arguments();
    if (args.size() < 4)
        return 100;
    toolkit::QtUi ui;
    toolkit::Form owner(ui, QStringLiteral("Form1"));
    owner.setCaption(QStringLiteral("Toolkit Owner"));
    owner.move(0, 0, 4500, 3000);
    owner.show();
    int answer = 0;
    QTimer::singleShot(200, [&] {
        answer = owner.MsgBox(args.at(3), args.at(1).toInt(), args.at(2));
        app.exit(answer);
    });
    app.exec();
    return answer;
}
