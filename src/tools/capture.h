// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// Capture: after a question (hide the main window or not) and the delay,
// the whole screen into the hidden picture box Picture2 and, shrunk, into
// the preview pane. The window comes back afterwards; Cancel changes
// nothing.
void Command16_Click(mainwindow::MainContext& context);
// ｷｬﾌﾟﾁｬの 遅延 ...: the delay dialog.
void CAPSET_Click(mainwindow::MainContext& context);

} // namespace tools
