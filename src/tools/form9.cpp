// SPDX-License-Identifier: MIT
#include "form9.h"

#include "mainwindow/context.h"

namespace tools
{

Form9::Form9(mainwindow::MainContext& context)
    : ViewerForm(context, QStringLiteral("Form9"))
{
    onLoad = [this] { Form_Load(); };
}

// The file name is read from the state at each load, so the caption and the list follow whatever
// ViewerFile held when the window was shown.
void Form9::Form_Load()
{
    centre();
    const QString& file = m_context.state.ViewerFile;
    setCaption(QStringLiteral("Vellumator ' ") + file + QStringLiteral(" '"));
    readIntoList(file, QStringLiteral("File Viewer"));
    applyDisplayFont();
}

} // namespace tools
