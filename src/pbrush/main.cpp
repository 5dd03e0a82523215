// SPDX-License-Identifier: MIT
// PBRUSH.EXE, the picture editor the settings name by default: opens its
// argument (or an empty picture, to paste into) in the first paint program
// of the desktop that is installed.
#include "platform/commandline.h"
#include "toolkit/qtui.h"

#include <QApplication>

namespace
{
const QStringList kEditors { QStringLiteral("kolourpaint"), QStringLiteral("pinta"), QStringLiteral("mtpaint"),
    QStringLiteral("gimp"), QStringLiteral("krita") };
} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString reason;
    for (const QString& editor : kEditors) {
        if (const std::optional<QString> program = platform::findOnHostPath(editor)) {
            const platform::Status replaced = platform::replaceProcess(*program, arguments);
            reason = replaced.error();
            break;
        }
    }

    QApplication app(argc, argv);
    toolkit::QtUi ui;
    QString prompt = QStringLiteral("画像エディタが見つかりません！\r\n%1 のどれかを入れるか、\r\n"
                                    "オプション設定で画像エディタを設定して下さい。")
                         .arg(kEditors.join(QStringLiteral("、")));
    if (!reason.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + reason;
    toolkit::MsgBox(ui, nullptr, prompt, 48, QStringLiteral("PBRUSH"));
    return 1;
}
