// SPDX-License-Identifier: MIT
#include "documentviewer.h"

#include "form10.h"
#include "form9.h"
#include "mainwindow/context.h"
#include "platform/sharedkeys.h"

namespace tools
{

void openViewer(mainwindow::MainContext& context, const QString& document)
{
    // `held` lives until this function returns, which is after showModal() comes back.
    mainwindow::HeldCountdown held(context.state);
    // Only an exact match with kDocumentFile opens Form10; a name differing even in case goes to
    // Form9.
    if (document == kDocumentFile) {
        Form10 form(context);
        form.showModal();
    } else {
        // ViewerFile is set before Form9 is constructed, so the file is already in the state when
        // the form is built.
        context.state.ViewerFile = document;
        Form9 form(context);
        form.showModal();
    }
}

void HISTORY_Click(mainwindow::MainContext& context) { openViewer(context, kHistoryFile); }

void USELZH_Click(mainwindow::MainContext& context) { openViewer(context, kLzhHowToFile); }

void DOC_Click(mainwindow::MainContext& context) { openViewer(context, kDocumentFile); }

} // namespace tools
