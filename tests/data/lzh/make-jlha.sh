#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the fixtures made by a real LHA tool: the jlha-utils command line
# (`lha`, Java) with Shift_JIS names (its "y" switch) and members in folders,
# each header level with a different method. Checks the method and header
# level of the first header it wrote.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p 壁紙 pics/sub
# Compressible contents, so the tool does not fall back to -lh0-.
for f in 壁紙/表.bmp 壁紙/ソ.bmp pics/sub/a.bmp b.bmp; do
    for i in $(seq 1 200); do echo "$f line $i of a test picture"; done > "$f"
done
touch -d '1998-01-02 12:34:56' 壁紙/* pics/sub/* b.bmp

make() { # archive level method-switch method files...
    local archive="$1" level="$2" switch="$3" method="$4"
    shift 4
    rm -f "$here/$archive"
    lha "a${level}${switch}qy" "$here/$archive" "$@" >/dev/null
    local got_method got_level
    got_method="$(dd if="$here/$archive" bs=1 skip=2 count=5 2>/dev/null)"
    got_level="$(od -An -tu1 -j20 -N1 "$here/$archive" | tr -d ' ')"
    if [ "$got_method" != "$method" ] || [ "$got_level" != "$level" ]; then
        echo "$archive: wrote $got_method level $got_level, expected $method level $level" >&2
        exit 1
    fi
}

make jlha_sjis_h0_lh5.lzh 0 o5 -lh5- 壁紙/表.bmp 壁紙/ソ.bmp
make jlha_sjis_h1_lh6.lzh 1 o6 -lh6- 壁紙/表.bmp 壁紙/ソ.bmp
make jlha_sjis_h2_lh7.lzh 2 o7 -lh7- 壁紙/表.bmp 壁紙/ソ.bmp
make jlha_folders_h1_lh5.lzh 1 o5 -lh5- pics/sub/a.bmp b.bmp
