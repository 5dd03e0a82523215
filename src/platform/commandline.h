// SPDX-License-Identifier: MIT
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform
{

class DosFiles;
class Environment;

// A command line taken apart: the program to start (a DOS path that
// DosFiles::findExecutable finds) and its arguments.
struct CommandLine {
    QString program;
    QStringList arguments;
};

// Takes a command line of the user's settings apart the way the programs
// start it, never through a shell: no character means anything but blanks
// and double quotes.
//
// Contract: the program is the first token (double quotes group blanks).
// A fully qualified DOS path ("C:\TOOLS\X.EXE") is looked up as
// findExecutable does. A bare name (".EXE" added when it has no extension)
// is searched in the program directory, WINDIR\SYSTEM and WINDIR, then in
// each directory of the host PATH as written and in lower case without
// ".EXE" (see findOnHostPath). A relative path with a folder part
// ("SUB\X.EXE") is searched in the same three directories, not on the
// host PATH; a path from a drive's root without a drive ("\SUB\X.EXE")
// counts from the program directory's drive, one with a drive but no root
// ("C:SUB\X.EXE") from that drive's root. The DOS and host current
// directories are never searched, so a folder the user browsed (TEMP,
// where archive members land, among them) cannot supply the program. Only
// an executable regular file is a program. The rest of the line: nothing
// gives no argument; a line naming an existing file as a whole is one
// argument; otherwise it is split at blanks, double quotes grouping. An argument naming an existing DOS path (drive,
// colon, backslash) is passed as its absolute host path. Returns an error
// naming the line when it is blank, its quotes do not close or the program
// is not found. No state; never shows or prints anything.
Result<CommandLine> splitCommandLine(const QString& line, const DosFiles& files, const Environment& env);

// Runs another program in place of this process, with exactly these
// arguments and no shell. Returns only when that fails, with the reason.
Status replaceProcess(const QString& hostProgram, const QStringList& arguments);

// Splits text at blanks, double quotes grouping (the quotes are dropped).
// Empty when a quote does not close.
std::optional<QStringList> splitQuoted(const QString& text);

} // namespace platform
