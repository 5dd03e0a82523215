// SPDX-License-Identifier: MIT
#include "startcommand.h"

#include "context.h"
#include "platform/commandline.h"
#include "platform/dosworld.h"
#include "platform/launcher.h"

namespace mainwindow
{

// Returns false when there is no launcher, when the line cannot be split into a program and its
// arguments, or when startIn reports a failure; `extraArguments` are appended as separate list
// entries after the line's own.
bool startCommandLine(MainContext& context, const QString& line, const QStringList& extraArguments)
{
    platform::Launcher* launcher = context.services.launcher;
    if (launcher == nullptr)
        return false;
    const platform::Result<platform::CommandLine> split
        = platform::splitCommandLine(line, context.services.files, context.services.env);
    if (!split)
        return false;
    // The program starts in the directory the user is in, as on DOS.
    platform::DosWorld& world = context.services.world;
    // When the current directory of the current drive has no host path, valueOr hands the launcher
    // an empty QString as the directory.
    const platform::Result<QString> directory = world.toHost(world.currentDirectory(world.currentDrive()));
    return launcher->startIn(split->program, split->arguments + extraArguments, directory.valueOr(QString())).ok();
}

} // namespace mainwindow
