// SPDX-License-Identifier: MIT
#include "sources.h"

#include "listeditor.h"
#include "mainwindow/context.h"

namespace sources
{

void connect(mainwindow::MainContext& context)
{
    context.form1.Command15->onClick = [&context] { Command15_Click(context); };
}

} // namespace sources
