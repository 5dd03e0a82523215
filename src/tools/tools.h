// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// Connects the tools' handlers to the main window's controls (the preview
// pane's buttons and the double clicks that preview, the ﾍﾙﾌﾟ menu's
// document items) and fills the tools' hooks in the context (the preview's
// show step, the document viewer). Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace tools
