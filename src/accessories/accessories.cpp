// SPDX-License-Identifier: MIT
#include "accessories.h"

#include "form13.h"
#include "mainwindow/context.h"

namespace accessories
{

void connect(mainwindow::MainContext& context)
{
    context.form1.Command17->onClick = [&context] { Command17_Click(context); };
}

} // namespace accessories
