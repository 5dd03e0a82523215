// SPDX-License-Identifier: MIT
#include "ui.h"

namespace toolkit
{

QList<int> messageBoxButtons(int style)
{
    // Only the low four bits pick the buttons, so icon bits are ignored: 4 | 32 = 36 gives Yes,
    // No. Any other value, such as 2 or 5, gives OK only.
    switch (style & 0x0F) {
    case kMsgOkCancel:
        return { kAnswerOk, kAnswerCancel };
    case kMsgYesNoCancel:
        return { kAnswerYes, kAnswerNo, kAnswerCancel };
    case kMsgYesNo:
        return { kAnswerYes, kAnswerNo };
    default:
        return { kAnswerOk };
    }
}

// This is derived from the button list: YesNoCancel gives Cancel, OkOnly gives OK, and YesNo has
// neither, so it gives 0.
int messageBoxEscapeAnswer(int style)
{
    const QList<int> buttons = messageBoxButtons(style);
    if (buttons.contains(kAnswerCancel))
        return kAnswerCancel;
    if (buttons.contains(kAnswerOk))
        return kAnswerOk;
    return 0;
}

int MsgBox(Ui& ui, QWidget* owner, const QString& prompt, int style, const QString& title)
{
    return ui.messageBox(MessageBoxRequest { prompt, style, title, owner });
}

} // namespace toolkit
