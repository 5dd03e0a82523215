// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

namespace platform
{

// Runs a program to its end with an argument list (never a shell) and a
// time limit, for the desktop backends' settings tools.
//
// Contract: the program is looked up on PATH. The result is its standard
// output with the trailing line break removed. A program that cannot be
// started, runs longer than timeoutMs (it is killed), or ends with a status
// other than 0 is an error naming the command line, the exit status and the
// first lines of its standard error. Blocks the calling thread; nothing is
// printed.
Result<QString> runCommand(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

} // namespace platform
