// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// The boxes of the capture and the Ｃｌｉｐ button: a clipboard this program
// cannot take, and a pane with nothing to copy.
inline const QString kClipboardUnavailable = QStringLiteral("クリップボードが使えません！");
inline const QString kPreviewFirst = QStringLiteral("プレビューしてからＣｌｉｐボタンを押して下さい。");

// Puts what the preview pane shows on the clipboard, replacing what was
// there: a capture (Picture2's drawing, with its palette when the screen has
// one, and shown again in the pane) or the previewed picture at its full
// size. False, with the clipboard untouched, when the pane has no picture;
// false too when this program does not hold the clipboard afterwards.
bool putPreviewOnClipboard(mainwindow::MainContext& context);

// Ｃｌｉｐ: the picture the pane shows onto the clipboard, with one message.
void Command19_Click(mainwindow::MainContext& context);

} // namespace tools
