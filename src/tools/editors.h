// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// A double click on the preview pane: the previewed file goes to the
// picture editor as its argument; a picture that exists only in memory (an
// archive member, a capture) goes over the clipboard.
void Image1_DblClick(mainwindow::MainContext& context);
// ｵﾌﾟｼｮﾝ起動: starts the user's program of that item.
void OPTMENU_Click(mainwindow::MainContext& context, int index);
// 起動ﾌｧｲﾙ 設定 ...: the option settings dialog.
void OPT_Click(mainwindow::MainContext& context);

} // namespace tools
