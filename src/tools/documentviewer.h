// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// The program's documents, beside the program.
inline const QString kDocumentFile = QStringLiteral("VELLUMAX.DOC");
inline const QString kHistoryFile = QStringLiteral("VELLUMAX.HIS");
inline const QString kLzhHowToFile = QStringLiteral("VMX_LZH.DOC");

// Opens a file of the program's directory in its viewer, modally:
// VELLUMAX.DOC in the document viewer with its search (Form10), any other
// file in the file viewer (Form9, through the state's ViewerFile). The
// countdown holds while the viewer is open.
void openViewer(mainwindow::MainContext& context, const QString& document);

// The ﾍﾙﾌﾟ menu's items.
void HISTORY_Click(mainwindow::MainContext& context);
void USELZH_Click(mainwindow::MainContext& context);
void DOC_Click(mainwindow::MainContext& context);

} // namespace tools
