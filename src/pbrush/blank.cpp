// SPDX-License-Identifier: MIT
// BLANK.SCR, the screen saver the settings offer on every system: "/S" (or
// "-S", any case) starts the X server's screen saver at once, as the idle
// time would; anything else, "/C" included, tells that there is nothing to
// set.
#include "platform/x11/x11root.h"
#include "toolkit/qtui.h"
#include "toolkit/ui.h"

#include <QApplication>
#include <cstdio>

namespace
{

bool startsTheSaver(const QString& argument)
{
    return argument.compare(QStringLiteral("/S"), Qt::CaseInsensitive) == 0
        || argument.compare(QStringLiteral("-S"), Qt::CaseInsensitive) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!startsTheSaver(QString::fromLocal8Bit(argv[i])))
            continue;
        platform::Result<platform::X11Root> root = platform::X11Root::open();
        platform::Status started
            = root ? root.value().activateScreenSaver() : platform::Status(platform::fail(root.error()));
        if (!started) {
            std::fprintf(stderr, "BLANK.SCR: %s\n", qPrintable(started.error()));
            return 1;
        }
        return 0;
    }

    QApplication app(argc, argv);
    toolkit::QtUi ui;
    toolkit::MsgBox(ui, nullptr,
        QStringLiteral("このスクリーンセイバーには設定する項目がありません。\r\n"
                       "画面は X サーバーのスクリーンセイバーで消えます。"),
        toolkit::kMsgInformation, QStringLiteral("BLANK"));
    return 0;
}
