// SPDX-License-Identifier: MIT
#include "tools.h"

#include "capture.h"
#include "clip.h"
#include "documentviewer.h"
#include "editors.h"
#include "mainwindow/context.h"
#include "preview.h"

namespace tools
{

// Every handler captures the context by reference, so the context must outlive form1 and its
// controls.
void connect(mainwindow::MainContext& context)
{
    context.hooks.openViewer = [&context](const QString& document) { openViewer(context, document); };
    context.form1.HISTORY->onClick = [&context] { HISTORY_Click(context); };
    context.form1.USELZH->onClick = [&context] { USELZH_Click(context); };
    context.form1.DOC->onClick = [&context] { DOC_Click(context); };

    mainwindow::Form1& form1 = context.form1;
    // The constructor makes form1 the Preview's QObject parent, so form1 deletes it. The lambdas
    // below keep a raw pointer that stays valid as long as form1 does.
    auto* preview = new Preview(context);
    // This hook lets other code reach the show step, with its fit box and deletion of the
    // extracted file, without knowing the Preview type.
    context.hooks.showPreview = [preview](const QString& path, mainwindow::PreviewBox box, const QString& member) {
        preview->show(path, box, member);
    };
    form1.Command6->onClick = [preview] { preview->Command6_Click(); };
    form1.Command4->onClick = [preview] { preview->Command4_Click(); };
    form1.Command5->onClick = [preview] { preview->Command5_Click(); };
    form1.Command12->onClick = [preview] { preview->Command12_Click(); };
    // The button, shift and position arguments are ignored. Any press shows the size, and any
    // release restores the label.
    form1.Image1->onMouseDown = [preview](int, int, double, double) { preview->Image1_MouseDown(); };
    form1.Image1->onMouseUp = [preview](int, int, double, double) { preview->Image1_MouseUp(); };
    form1.File1->onDblClick = [preview] { preview->File1_DblClick(); };
    form1.List1->onDblClick = [preview] { preview->List1_DblClick(); };
    form1.List2->onDblClick = [preview] { preview->List2_DblClick(); };

    form1.Image1->onDblClick = [&context] { Image1_DblClick(context); };
    form1.Command19->onClick = [&context] { Command19_Click(context); };
    form1.Command16->onClick = [&context] { Command16_Click(context); };
    form1.CAPSET->onClick = [&context] { CAPSET_Click(context); };
    form1.OPT->onClick = [&context] { OPT_Click(context); };
    // The menu index is passed on unchanged. It is the same 0 to 4 index Form8 uses for OPTMENU
    // and the option rows.
    form1.OPTMENU.onClick = [&context](int index) { OPTMENU_Click(context, index); };
}

} // namespace tools
