// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform
{

// Where every program the programs start by name is found: the one lookup
// for the desktop tools (gsettings, xfconf-query, ...), the editors' stand-ins
// and the host PATH search of command lines.
//
// Contract: the first executable regular file (symbolic links followed)
// named `name` in the directories of the host PATH, in order, as its host
// path. Only absolute PATH entries count: a relative entry (".", "bin") or
// an empty one would search the current directory, which a user can be
// made to stand in (a downloads folder, a folder browsed last), so they
// are skipped. A name holding "/" is no name to search for and finds
// nothing; so does an unset PATH. Reads the environment on every call;
// thread-safe; nothing is printed.
std::optional<QString> findOnHostPath(const QString& name);

// Runs a program to its end with an argument list (never a shell) and a
// time limit, for the desktop backends' settings tools.
//
// Contract: a bare name is found with findOnHostPath, an absolute host path
// is taken as it is; a name not found there, or a relative path, is an
// error naming it and nothing is started. The result is its standard
// output with the trailing line break removed. A program that cannot be
// started, runs longer than timeoutMs (it is killed), or ends with a status
// other than 0 is an error naming the command line, the exit status and the
// first lines of its standard error. Blocks the calling thread; nothing is
// printed.
Result<QString> runCommand(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

} // namespace platform
