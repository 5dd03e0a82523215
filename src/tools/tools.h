// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace tools
{

// Connects the tools' handlers to the main window's controls (the ﾍﾙﾌﾟ
// menu's document items) and fills the tools' hooks in the context (the
// document viewer). Called once, before start-up.
void connect(mainwindow::MainContext& context);

} // namespace tools
