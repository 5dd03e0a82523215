#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the source folders stand in their floors:
#   platform/ -> settings/, toolkit/, unlha32/ -> mainwindow/
#     -> engine/, sources/, countdown/, tools/, accessories/ -> shell/
# with utility/ (the companion) and pbrush/ (the helper programs beside it)
# standing on platform/ and toolkit/ alone, and play/ (the sound player)
# on nothing of ours.
# A file may include headers of its own folder and of the folders below it,
# never of a folder above it or beside it, never by a path that climbs out
# with "..", and never a header of platform/ that itself includes a host
# header (the Xlib helpers of platform/x11/) from outside the folders that
# may include host headers. Only platform/, unlha32/ (which stands for a separate
# library) and play/ (the platform's sound player in a process of its own,
# handed a host path) include host headers: files, directories, processes,
# libraries, the X server, POSIX calls, in every spelling (<QFile>,
# <QtCore/QFile>, <fstream>, <sys/stat.h>, ...). An include counts however
# it is indented or spaced.
#
# Usage: check-floors.sh [ROOT]   (ROOT holds src/; the project by default)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

floors='
platform:
settings: platform
toolkit: platform
unlha32: platform
mainwindow: platform settings toolkit
engine: platform settings toolkit mainwindow
sources: platform settings toolkit mainwindow
countdown: platform settings toolkit mainwindow
tools: platform settings toolkit mainwindow
accessories: platform settings toolkit mainwindow
shell: platform settings toolkit mainwindow engine sources countdown tools accessories
utility: platform toolkit
pbrush: platform toolkit
play:
icons: platform settings toolkit mainwindow utility
'
host_folders=' platform unlha32 play '
qt_host='QFile|QFileInfo|QDir|QDirIterator|QDirListing|QProcess|QProcessEnvironment|QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QLibrary|QPluginLoader|QStorageInfo|QFileSystemWatcher|QStandardPaths|QFileDevice'
host_headers="^(Qt[A-Za-z]+/)?(${qt_host})\$|^(fstream|filesystem|stdio\\.h|dirent\\.h|dlfcn\\.h|fcntl\\.h|spawn\\.h|unistd\\.h|glob\\.h|ftw\\.h|pwd\\.h|X11/.*|xcb/.*|sys/.*|linux/.*)\$"

files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c' \) -print0 | sort -z)
((${#files[@]} > 0)) || { echo "no sources under $(pwd)/src"; exit 1; }
headers=()
for file in "${files[@]}"; do
    [[ $file == src/platform/*.h ]] && headers+=("$file")
done

# One awk: the first pass finds platform's headers that bring host headers
# along, the second checks every file. Well under a second for the tree.
awk -v floors="$floors" -v hostFolders="$host_folders" -v hostHeaders="$host_headers" '
BEGIN {
    n = split(floors, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (lines[i] == "")
            continue
        split(lines[i], parts, ":")
        below[parts[1]] = " " parts[1] " " parts[2] " "
    }
    failures = 0
}
function fail(message) { print message; ++failures }
function includedName(text, quote) {
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
    if (substr(text, 1, 1) != quote)
        return ""
    text = substr(text, 2)
    end = index(text, quote == "<" ? ">" : "\"")
    return end == 0 ? "" : substr(text, 1, end - 1)
}
pass == 1 {
    name = includedName($0, "<")
    if (name != "" && name ~ hostHeaders && !(FILENAME in leaky))
        leaky[substr(FILENAME, 5)] = "<" name ">"
    next
}
FNR == 1 {
    folder = FILENAME
    sub(/^src\//, "", folder)
    sub(/\/.*/, "", folder)
    known = folder in below
    if (!known)
        fail(FILENAME ": the folder src/" folder "/ has no floor; add it to scripts/check-floors.sh")
}
known && /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quote = substr(line, 1, 1)
    closer = quote == "<" ? ">" : "\""
    included = substr(line, 2)
    end = index(included, closer)
    if (end == 0)
        next
    included = substr(included, 1, end - 1)
    if (quote == "\"") {
        if (included ~ /(^|\/)\.\.(\/|$)/) {
            fail(FILENAME ":" FNR ": includes " included " by a path that climbs out of its folder")
            next
        }
        if (included !~ /\//)
            next
        target = included
        sub(/\/.*/, "", target)
        # A path inside the own folder (platform/x11/x.h written from platform).
        if (!(target in below))
            next
        if (index(below[folder], " " target " ") == 0)
            fail(FILENAME ":" FNR ": includes " included ", which is not below src/" folder "/")
        else if (index(hostFolders, " " folder " ") == 0 && included in leaky)
            fail(FILENAME ":" FNR ": includes " included ", which brings the host header " leaky[included] \
                " out of platform/")
    } else if (index(hostFolders, " " folder " ") == 0 && included ~ hostHeaders) {
        fail(FILENAME ":" FNR ": includes the host header <" included ">; host access belongs in platform/")
    }
}
END {
    if (failures > 0) {
        print failures " include(s) break the floors"
        exit 1
    }
    print "every include keeps to its floor"
}
' pass=1 "${headers[@]}" pass=2 "${files[@]}"
