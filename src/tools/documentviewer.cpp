// SPDX-License-Identifier: MIT
#include "documentviewer.h"

#include "form10.h"
#include "form9.h"
#include "mainwindow/context.h"

namespace tools
{

void openViewer(mainwindow::MainContext& context, const QString& document)
{
    context.state.CountdownHold = QStringLiteral("ON");
    if (document == kDocumentFile) {
        Form10 form(context);
        form.showModal();
    } else {
        context.state.ViewerFile = document;
        Form9 form(context);
        form.showModal();
    }
    context.state.CountdownHold = QStringLiteral("OFF");
}

void HISTORY_Click(mainwindow::MainContext& context) { openViewer(context, kHistoryFile); }

void USELZH_Click(mainwindow::MainContext& context) { openViewer(context, kLzhHowToFile); }

void DOC_Click(mainwindow::MainContext& context) { openViewer(context, kDocumentFile); }

} // namespace tools
