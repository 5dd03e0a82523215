// SPDX-License-Identifier: MIT
#include "listeditor.h"

#include "mainwindow/context.h"

namespace sources
{

void Command15_Click(mainwindow::MainContext& context) { context.openViewer(QStringLiteral("VELLUMAX.INI")); }

} // namespace sources
