// SPDX-License-Identifier: MIT
// The editors the settings name by default: PBRUSH.EXE for pictures, and
// SNDREC32.EXE and SOUNDREC.EXE for sounds (built from this file with
// VMX_SOUND_EDITOR). Each opens its argument (or an empty document, to paste
// into) in the first editor of its kind that is installed on the desktop.
#include "platform/commandline.h"
#include "platform/externalcommand.h"
#include "toolkit/qtui.h"
#include "toolkit/ui.h"

#include <QApplication>

namespace
{
#ifdef VMX_SOUND_EDITOR
const QStringList kEditors { QStringLiteral("audacity"), QStringLiteral("kwave") };
const QString kKind = QStringLiteral("WAVエディタ");
#else
const QStringList kEditors { QStringLiteral("kolourpaint"), QStringLiteral("pinta"), QStringLiteral("mtpaint"),
    QStringLiteral("gimp"), QStringLiteral("krita") };
const QString kKind = QStringLiteral("画像エディタ");
#endif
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
    QString prompt = QStringLiteral("%1が見つかりません！\r\n%2 のどれかを入れるか、\r\n"
                                    "オプション設定で%1を設定して下さい。")
                         .arg(kKind, kEditors.join(QStringLiteral("、")));
    if (!reason.isEmpty())
        prompt += QStringLiteral("\r\n\r\n") + reason;
    // The title is the program's own name, as the user typed it in the settings.
    const QString title = QString::fromLocal8Bit(argv[0]).section(u'/', -1).section(u'.', 0, 0);
    toolkit::MsgBox(ui, nullptr, prompt, toolkit::kMsgExclamation, title);
    return 1;
}
