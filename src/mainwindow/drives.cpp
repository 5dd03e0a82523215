// SPDX-License-Identifier: MIT
#include "drives.h"

#include "context.h"
#include "toolkit/drivelistbox.h"
#include "toolkit/form.h"
#include "toolkit/ui.h"

namespace mainwindow
{

void reportDriveNotReady(
    MainContext& context, toolkit::DriveListBox& drives, const QString& shownPath, toolkit::Form& owner)
{
    (void)drives.setDriveBack(shownPath);
    // Read before MsgBox rather than after, so that ShiftStartTime, once the box returns, gets the
    // second at which it opened.
    const int opened = context.nowSecond();
    owner.MsgBox(
        QStringLiteral("ドライブの準備が出来ていません！"), toolkit::kMsgExclamation, QStringLiteral("ドライブ選択"));
    context.ShiftStartTime(opened);
}

void reportDirectoryUnreadable(MainContext& context, const QString& path, toolkit::Form& owner)
{
    // As in reportDriveNotReady, the second is taken before the message and handed on after it
    // returns.
    const int opened = context.nowSecond();
    owner.MsgBox(path + QStringLiteral(" を読み込めません！\r\nディレクトリを確認して下さい。"),
        toolkit::kMsgExclamation, QStringLiteral("ディレクトリ選択"));
    context.ShiftStartTime(opened);
}

} // namespace mainwindow
