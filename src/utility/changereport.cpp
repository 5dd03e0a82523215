// SPDX-License-Identifier: MIT
#include "changereport.h"

#include "platform/desktop.h"
#include "utilitycountdown.h"

namespace utility
{

// An unknown ending (nothing) only clears the waiting flag and leaves the last failure standing;
// kChangeShown clears the failure, and any other status, -1 for a crash included, replaces it.
void ChangeReport::ended(std::optional<int> status)
{
    m_waiting = false;
    if (!status)
        return;
    if (*status == platform::kChangeShown)
        m_failure.reset();
    else
        m_failure = *status;
}

// The platform statuses and -1 get fixed phrases; any other code is shown as a number, so status 3
// gives the exit-code phrase with 3 in it.
QString ChangeReport::shortReason(int status)
{
    switch (status) {
    case platform::kChangeNotStarted:
        return QStringLiteral("起動できず");
    case platform::kChangeRefused:
        return QStringLiteral("デスクトップが拒否");
    case platform::kChangeHidden:
        return QStringLiteral("他の画面が覆う");
    case platform::kChangeNoDisplay:
        return QStringLiteral("画面なし");
    case -1:
        return QStringLiteral("異常終了");
    default:
        return QStringLiteral("終了コード %1").arg(status);
    }
}

QString ChangeReport::longReason(int status)
{
    switch (status) {
    case platform::kChangeNotStarted:
        return QStringLiteral("VELLUMAX が起動できません");
    case platform::kChangeRefused:
        return QStringLiteral("デスクトップが壁紙を受け付けません");
    case platform::kChangeHidden:
        return QStringLiteral("他のプログラムのデスクトップ画面が壁紙を隠しています");
    case platform::kChangeNoDisplay:
        return QStringLiteral("表示できる X ディスプレイがありません");
    case -1:
        return QStringLiteral("VELLUMAX が異常終了しました");
    default:
        return QStringLiteral("VELLUMAX が終了コード %1 で終わりました").arg(status);
    }
}

// Waiting outranks a failure: while a run is pending, an older failure is not shown, and it shows
// again once waiting ends if that run's ending did not clear it.
QString ChangeReport::statusLine(const QString& time) const
{
    if (m_waiting)
        return QStringLiteral("VELLUMAX の応答待ち  ") + time;
    if (m_failure)
        return QStringLiteral("変更失敗：%1  ").arg(shortReason(*m_failure)) + time;
    return kRemainingText + time;
}

// Same order as statusLine, but with the long reason, so the tip explains what the status line
// only names.
QString ChangeReport::trayTip(const QString& plain) const
{
    if (m_waiting)
        return plain + QStringLiteral("：壁紙切替えが VELLUMAX の応答を待っています");
    if (m_failure)
        return plain + QStringLiteral("：壁紙変更失敗 ") + longReason(*m_failure);
    return plain;
}

} // namespace utility
