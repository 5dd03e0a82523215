// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{
class MainContext;
}

namespace sources
{

// 確認: shows the settings file as last saved, not the unsaved edits of
// the list, in the file viewer.
void Command15_Click(mainwindow::MainContext& context);

} // namespace sources
