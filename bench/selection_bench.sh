#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the automatic change costs over a large directory: successive
# `vellumax /C` runs (desktop backend "none", offscreen) over 10,000 bitmaps,
# in order and at random, against the same runs over a directory of three.
# The difference between the two is what the listing and the selection of
# the large directory add to a change; the rest is the program's start.
#   bash bench/selection_bench.sh [runs per case, default 10] [files, default 10000]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
files=${2:-10000}
bin=build/bin
[ -x "$bin/vellumax" ] || { echo "build first: $bin/vellumax is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tiny valid bitmap (2 by 2, 24 bits) copied under many names.
bmp="$work/one.bmp"
printf 'BMF\0\0\0\0\0\0\0006\0\0\0(\0\0\0\2\0\0\0\2\0\0\0\1\0\30\0\0\0\0\0\20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$bmp"
head -c 16 /dev/zero >>"$bmp"

measure() {
    local label=$1 count=$2 random=$3
    local dir="$work/$label"
    mkdir -p "$dir/program" "$dir/prefix/dosdevices"
    cp "$bin/vellumax" "$dir/program/"
    mkdir -p "$dir/pics"
    for ((i = 0; i < count; i++)); do cp "$bmp" "$dir/pics/P$(printf %05d "$i").BMP"; done
    ln -s "$dir/pics" "$dir/prefix/dosdevices/p:"
    printf '[READDIR]=P:\\\r\n[RNDMODE]=%s\r\n' "$random" >"$dir/program/VELLUMAX.INI"
    local start end
    start=$(date +%s%N)
    for ((r = 0; r < runs; r++)); do
        HOME="$dir" XDG_DATA_HOME="$dir" VELLUMAX_PREFIX="$dir/prefix" VELLUMAX_DESKTOP=none \
            QT_QPA_PLATFORM=offscreen "$dir/program/vellumax" /C >/dev/null 2>&1
    done
    end=$(date +%s%N)
    echo "$(( (end - start) / runs / 1000000 ))"
}

echo "vellumax /C, $runs runs per case, $(nproc) cores"
for order in OFF ON; do
    small=$(measure "small-$order" 3 "$order")
    large=$(measure "large-$order" "$files" "$order")
    name=$([ "$order" = ON ] && echo random || echo "in order")
    echo "$name: 3 files ${small} ms a change, $files files ${large} ms a change;" \
        "listing and selection of $files files add $((large - small)) ms"
done
