#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The floor check against small trees: a sound one passes, and each kind of
# bad include, alone in an otherwise sound tree, is rejected by name.
set -euo pipefail
check=${1:?usage: floors_check_test.sh path/to/check-floors.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A sound tree: host headers inside platform/, includes that go down.
sound_tree() {
    local root=$1
    mkdir -p "$root/src/platform/x11" "$root/src/mainwindow" "$root/src/engine" "$root/src/utility"
    printf '#include <X11/Xlib.h>\n#include <QString>\n' >"$root/src/platform/x11/x11util.h"
    printf '#include "x11/x11util.h"\n#include <QtCore/QProcess>\n#include <fstream>\n' >"$root/src/platform/a.cpp"
    printf '#include <QString>\n' >"$root/src/platform/a.h"
    printf '#include "platform/a.h"\n#include <QWidget>\n' >"$root/src/mainwindow/b.h"
    printf '#include "mainwindow/b.h"\n#include "b.h"\n#include <vector>\n' >"$root/src/engine/c.cpp"
    printf '#include "platform/a.h"\n' >"$root/src/utility/d.cpp"
}

failures=0
sound_tree "$work/sound"
if ! out=$(bash "$check" "$work/sound"); then
    echo "a sound tree was rejected: $out"
    failures=$((failures + 1))
fi

# file | line | what the report must say
cases=(
    'src/mainwindow/bad.cpp|#include "engine/c.h"|includes engine/c.h, which is not below src/mainwindow/'
    'src/engine/bad.cpp|#include "sources/x.h"|includes sources/x.h, which is not below src/engine/'
    'src/utility/bad.cpp|#include "settings/appstate.h"|includes settings/appstate.h, which is not below src/utility/'
    'src/engine/bad.cpp|    #include "shell/x.h"|includes shell/x.h, which is not below src/engine/'
    'src/engine/bad.cpp|#include "../shell/x.h"|includes ../shell/x.h by a path that climbs out'
    'src/engine/bad.cpp|#include <QtCore/QProcess>|includes the host header <QtCore/QProcess>'
    'src/engine/bad.cpp|#include <QFile>|includes the host header <QFile>'
    'src/tools/bad.cpp|  #  include <fstream>|includes the host header <fstream>'
    'src/mainwindow/bad.cpp|#include <filesystem>|includes the host header <filesystem>'
    'src/toolkit/bad.cpp|#include <sys/stat.h>|includes the host header <sys/stat.h>'
    'src/toolkit/bad.cpp|#include <X11/Xlib.h>|includes the host header <X11/Xlib.h>'
    'src/toolkit/bad.cpp|#include "platform/x11/x11util.h"|brings the host header <X11/Xlib.h> out of platform/'
    'src/newfolder/bad.cpp|#include <vector>|the folder src/newfolder/ has no floor'
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$c"
    n=$((n + 1))
    tree="$work/case$n"
    sound_tree "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$line" >"$tree/$file"
    if out=$(bash "$check" "$tree"); then
        echo "not rejected: $file: $line"
        failures=$((failures + 1))
    elif [[ $out != *"$expected"* ]]; then
        echo "rejected without saying why: $file: $line"
        echo "  said: $out"
        failures=$((failures + 1))
    fi
done

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "the floor check passes a sound tree and rejects each bad include"
