// SPDX-License-Identifier: MIT
// A tiny program for the harness's own test: an owner window and a message
// box that publishes its text and buttons, as the programs' boxes do. The
// exit code is the answer (6 Yes, 7 No).
#include "platform/x11/dialogtag.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VmxProbe"));
    QMainWindow owner;
    owner.setWindowTitle(QStringLiteral("Probe Owner"));
    owner.resize(300, 200);
    owner.show();
    int answer = 0;
    QTimer::singleShot(200, [&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("保存しますか？\r\n二行目"),
            QMessageBox::NoButton, &owner);
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        QTimer::singleShot(0, &box, [&] { platform::tagDialogWindow(&box, box.text(), { { 6, yes }, { 7, no } }); });
        box.exec();
        answer = box.clickedButton() == yes ? 6 : box.clickedButton() == no ? 7 : 2;
        app.exit(answer);
    });
    app.exec();
    return answer;
}
