#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What counting down costs: vellumax runs with a one-minute interval on a
# private Xvfb with openbox and about 300 other processes, first in normal
# state, then minimised, then minimised taking dropped files (which must
# cost nothing: drops arrive as events, nothing polls); the script prints its CPU share of one core and its
# resident memory (RSS, PSS and the anonymous memory that is the program's
# alone) at the start and the end of each run. The program trims itself
# 5 s after start-up and after minimising; "at start" is 10 s in.
#   bash bench/countdown_idle.sh [seconds per state, default 600] [extra processes, default 300]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
extra=${2:-300}
bin=build/bin
[ -x "$bin/vellumax" ] || { echo "build first: $bin/vellumax is missing"; exit 1; }

. bench/xsession.sh
start_x_session 1280x1024
for _ in $(seq "$extra"); do
    sleep 100000 &
    pids+=($!)
done

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
memory() {
    awk '/^VmRSS/ { rss = $2 } END { printf "RSS %.1f MiB", rss / 1024 }' "/proc/$1/status"
    awk '/^Pss:/ { pss += $2 } /^Anonymous:/ { anon += $2 }
        END { printf ", PSS %.1f MiB, private anonymous %.1f MiB", pss / 1024, anon / 1024 }' "/proc/$1/smaps_rollup"
}

measure() {
    local state=$1 iconic=$2 drops=${3:-OFF}
    local dir="$work/$state"
    mkdir -p "$dir/program" "$dir/prefix"
    cp "$bin/vellumax" "$bin/UNLHA32.DLL" "$dir/program/"
    printf '[TIMEGAP]=1\r\n[READDIR]=C:\\WINDOWS\r\n[ICON_ST]=%s\r\n[ICOTIME]=ON\r\n[DROP_OK]=%s\r\n' "$iconic" "$drops" \
        >"$dir/program/VELLUMAX.INI"
    HOME="$dir" XDG_DATA_HOME="$dir" VELLUMAX_PREFIX="$dir/prefix" VELLUMAX_DESKTOP=none \
        "$dir/program/vellumax" >/dev/null 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 10 # start-up, the splash and the first ticks
    local before after
    before=$(cpu "$pid")
    echo "$state: at start $(memory "$pid")"
    sleep "$seconds"
    after=$(cpu "$pid")
    echo "$state: after ${seconds} s $(memory "$pid")"
    awk -v t="$((after - before))" -v hz="$ticks" -v s="$seconds" \
        'BEGIN { printf "%s: CPU %.3f %% of one core (%d ticks in %d s)\n", "'"$state"'", 100 * t / hz / s, t, s }'
    kill "$pid"
}

echo "vellumax counting down, $extra other processes, $(nproc) cores"
measure normal OFF
measure minimised ON
measure minimised-taking-drops ON ON
