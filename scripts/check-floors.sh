#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the source folders stand in their floors:
#   platform/ -> settings/, toolkit/, unlha32/ -> mainwindow/
#     -> engine/, sources/, countdown/, tools/, accessories/ -> shell/
# with utility/ (the companion) and pbrush/ (the helper programs beside it)
# standing on platform/ and toolkit/ alone, and play/ (the sound player)
# on nothing of ours.
# A file may include headers of its own folder and of the folders below it,
# never of a folder above it or beside it; and only platform/, unlha32/
# (which stands for a separate library) and play/ (the platform's sound
# player in a process of its own, handed a host path) include host headers.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
    [platform]=""
    [settings]="platform"
    [toolkit]="platform"
    [unlha32]="platform"
    [mainwindow]="platform settings toolkit"
    [engine]="platform settings toolkit mainwindow"
    [sources]="platform settings toolkit mainwindow"
    [countdown]="platform settings toolkit mainwindow"
    [tools]="platform settings toolkit mainwindow"
    [accessories]="platform settings toolkit mainwindow"
    [shell]="platform settings toolkit mainwindow engine sources countdown tools accessories"
    [utility]="platform toolkit"
    [pbrush]="platform toolkit"
    [play]=""
    [icons]="platform settings toolkit mainwindow utility"
)
host_headers='^#include <(QFile|QFileInfo|QDir|QDirIterator|QProcess|QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QLibrary|QStorageInfo|dlfcn\.h|unistd\.h|fcntl\.h|X11/[^>]*|xcb/[^>]*|sys/[^>]*)>'

failures=0
fail() {
    echo "$1"
    failures=$((failures + 1))
}

while IFS= read -r file; do
    folder=${file#src/}
    folder=${folder%%/*}
    if [[ ! -v below[$folder] ]]; then
        fail "$file: the folder src/$folder/ has no floor; add it to scripts/check-floors.sh"
        continue
    fi
    allowed=" $folder ${below[$folder]} "
    while IFS= read -r line; do
        included=${line#*\"}
        included=${included%%\"*}
        [[ $included == */* ]] || continue
        target=${included%%/*}
        [[ $allowed == *" $target "* ]] || fail "$file: includes $included, which is not below src/$folder/"
    done < <(grep -E '^#include "' "$file" || true)
    if [[ $folder != platform && $folder != unlha32 && $folder != play ]]; then
        while IFS= read -r line; do
            fail "$file: includes the host header ${line#\#include }; host access belongs in platform/"
        done < <(grep -E "$host_headers" "$file" || true)
    fi
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if ((failures > 0)); then
    echo "$failures include(s) break the floors"
    exit 1
fi
echo "every include keeps to its floor"
