// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace mainwindow
{

class MainContext;

// Starts a command line of the settings (an editor, an option program)
// without waiting for it, with `extraArguments` after its own: each extra
// argument stays one argument whatever it holds. False when the program is
// not found or cannot be started.
bool startCommandLine(MainContext& context, const QString& line, const QStringList& extraArguments = {});

} // namespace mainwindow
