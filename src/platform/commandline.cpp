// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "dosfiles.h"
#include "environment.h"
#include "externalcommand.h"

#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace platform
{

namespace
{

// How much of an overlong path an error shows.
constexpr qsizetype kShownCharacters = 40;

// Only space and tab separate tokens; any other whitespace, such as a newline, stays inside a
// token.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Any character before the colon counts as a drive here, letter or not, and "C:" alone already
// qualifies.
bool hasDrive(const QString& token) { return token.size() >= 2 && token.at(1) == u':'; }

// "C:\..." : a path that names one file whatever folder was browsed.
bool isFullyQualified(const QString& token) { return hasDrive(token) && token.size() >= 3 && token.at(2) == u'\\'; }

// The isFile test turns away a directory even when it carries the execute bit; isExecutable goes
// by the host's permissions.
bool isExecutableFile(const QString& hostPath)
{
    const QFileInfo info(hostPath);
    return info.isFile() && info.isExecutable();
}

// The DOS path of an executable found at dosPath, or nothing.
std::optional<QString> findProgram(const DosFiles& files, const QString& dosPath)
{
    // A path that findExecutable returns is checked again on the host, so it yields nothing unless
    // it is a regular executable file.
    const Result<QString> host = files.findExecutable(dosPath);
    if (!host || !isExecutableFile(host.value()))
        return std::nullopt;
    return dosPath;
}

// Tries the name as written, then in lower case with a trailing ".exe" cut off: "TOOL.EXE" is
// tried as "TOOL.EXE", then as "tool". A host hit counts only when it maps back to a DOS path;
// otherwise the next form is tried.
std::optional<QString> searchHostPath(const DosFiles& files, const QString& written)
{
    QString lower = written.toLower();
    if (lower.endsWith(QStringLiteral(".exe")))
        lower.chop(4);
    for (const QString& name : { written, lower }) {
        if (const std::optional<QString> host = findOnHostPath(name)) {
            if (const Result<QString> dos = files.world().toDos(*host))
                return dos.value();
        }
    }
    return std::nullopt;
}

// The program directory, WINDIR\SYSTEM and WINDIR, each with a backslash.
QStringList searchDirectories(const Environment& env)
{
    // The order is the search order, and lookUp takes the first match, so the program directory
    // wins over SYSTEM and WINDIR. The backslash is added only when missing, so a root such as
    // "C:\" keeps a single one.
    QStringList directories;
    const QString windows = env.windowsDirectory();
    for (const QString& directory : { env.programDirectory(), windows + QStringLiteral("\\SYSTEM"), windows })
        directories.append(directory.endsWith(u'\\') ? directory : directory + u'\\');
    return directories;
}

// Returns the program's DOS path or nothing. The forms are tried from the most to the least
// specific, and a token with a forward slash is never a program.
std::optional<QString> lookUp(const DosFiles& files, const Environment& env, const QString& token)
{
    if (token.isEmpty() || token.contains(u'/'))
        return std::nullopt;
    if (isFullyQualified(token))
        return findProgram(files, token);
    // Never the DOS current directory: that is whichever folder the user
    // browsed last (TEMP, where archive members land, among them).
    if (hasDrive(token))
        return findProgram(files, token.left(2) + u'\\' + token.mid(2));
    // A root-relative path borrows the program directory's drive: with that directory at "D:\APP",
    // "\SUB\X.EXE" becomes "D:\SUB\X.EXE". Without a drive there, nothing is found.
    if (token.startsWith(u'\\')) {
        const QString programDrive = env.programDirectory().left(2);
        return hasDrive(programDrive) ? findProgram(files, programDrive + token) : std::nullopt;
    }
    // A relative path with a folder part ("sub\X.EXE") is searched where a
    // bare name is, except on the host PATH, which holds programs by name.
    const bool bare = !token.contains(u'\\');
    QString name = token;
    // Only a bare name without a dot gets ".EXE": "NOTEPAD" becomes "NOTEPAD.EXE", but "SUB\X"
    // stays as written.
    if (bare && !name.contains(u'.'))
        name += QStringLiteral(".EXE");
    for (const QString& directory : searchDirectories(env)) {
        if (std::optional<QString> found = findProgram(files, directory + name))
            return found;
    }
    // The host PATH gets the token as written, without the ".EXE" added above; searchHostPath
    // handles the suffix itself.
    return bare ? searchHostPath(files, token) : std::nullopt;
}

// Only absolute paths with a drive letter qualify. Relative or root-only arguments pass through
// untouched, even when they name files.
bool namesExistingDosPath(const DosFiles& files, const QString& text)
{
    return text.size() >= 3 && text.at(0).isLetter() && text.at(1) == u':' && text.at(2) == u'\\' && files.exists(text);
}

} // namespace

Status replaceProcess(const QString& hostProgram, const QStringList& arguments)
{
    // The byte arrays must outlive the execv call, because argv points into their data.
    std::vector<QByteArray> encoded { QFile::encodeName(hostProgram) };
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& a : encoded)
        argv.push_back(a.data());
    // execv needs a null-terminated argument vector; argv[0] is the program's own path, and execv
    // does no PATH search.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    // Reached only when execv failed; the reason comes from errno.
    return fail(QStringLiteral("%1: %2").arg(hostProgram, systemError(errno)));
}

// A quote toggles quoting and starts a token even if nothing follows, so "" gives one empty token.
// Quotes inside a word join text: a"b c"d gives the single token "ab cd".
std::optional<QStringList> splitQuoted(const QString& text)
{
    QStringList tokens;
    QString current;
    bool inToken = false;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            inToken = true;
        } else if (isBlank(c) && !quoted) {
            if (inToken)
                tokens.append(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    // An unclosed quote rejects the whole text instead of guessing where the quoted part ends.
    if (quoted)
        return std::nullopt;
    if (inToken)
        tokens.append(current);
    return tokens;
}

Result<CommandLine> splitCommandLine(const QString& line, const DosFiles& files, const Environment& env)
{
    // The error names the line as given, before trimming.
    const QString notFound = QStringLiteral("%1: program not found").arg(line);
    const QString text = line.trimmed();
    // The program: up to the first blank outside double quotes.
    qsizetype end = 0;
    bool quoted = false;
    // The first token is scanned with the same quote rule as splitQuoted, so a quoted program path
    // may hold blanks; the scan ends at the first blank after the closing quote.
    while (end < text.size() && (quoted || !isBlank(text.at(end)))) {
        if (text.at(end) == u'"')
            quoted = !quoted;
        ++end;
    }
    const std::optional<QStringList> first = splitQuoted(text.left(end));
    // An empty line (no token) or an unclosed quote (no result) is reported here as not found.
    if (!first || first->size() != 1)
        return fail(notFound);
    // Only the first kShownCharacters characters of an overlong path go into the message.
    if (first->front().size() > DosWorld::kMaxHostPathBytes)
        return fail(QStringLiteral("%1...: the program's path is longer than the host allows")
                        .arg(first->front().left(kShownCharacters)));
    const std::optional<QString> program = lookUp(files, env, first->front());
    if (!program)
        return fail(notFound);

    CommandLine result { *program, {} };
    const QString rest = text.mid(end).trimmed();
    if (rest.isEmpty())
        return result;
    // The whole remainder is first tried as one path, so an unquoted file name with blanks stays a
    // single argument.
    if (files.exists(rest)) {
        result.arguments = QStringList { rest };
    } else {
        const std::optional<QStringList> arguments = splitQuoted(rest);
        if (!arguments)
            return fail(notFound);
        result.arguments = *arguments;
    }
    // Each argument naming an existing absolute DOS path is rewritten to its host path; one that
    // cannot be mapped keeps its DOS text.
    for (QString& argument : result.arguments) {
        if (!namesExistingDosPath(files, argument))
            continue;
        if (const Result<QString> host = files.world().toHost(argument))
            argument = QFileInfo(host.value()).absoluteFilePath();
    }
    return result;
}

} // namespace platform
