// SPDX-License-Identifier: MIT
#include "tools.h"

#include "documentviewer.h"
#include "mainwindow/context.h"

namespace tools
{

void connect(mainwindow::MainContext& context)
{
    context.hooks.openViewer = [&context](const QString& document) { openViewer(context, document); };
    context.form1.HISTORY->onClick = [&context] { HISTORY_Click(context); };
    context.form1.USELZH->onClick = [&context] { USELZH_Click(context); };
    context.form1.DOC->onClick = [&context] { DOC_Click(context); };
}

} // namespace tools
