#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the companion runs at every change, `vellumax /C`, side by side with
# its peers and floors in one run, on a private 1920x1080 Xvfb with openbox
# (the X root backend). Runs are interleaved and their medians compared;
# "x" is vellumax's figure over its peer's (below 1: vellumax costs less).
#
#   tile       /C with a 64x64 tile, wall minus the two-second wait, against
#              `feh --bg-tile` and a minimal Qt program reaching its event loop
#   centred    /C with a 1920x1080 centred bitmap, wall minus the wait and
#              CPU, against `hsetroot -center`
#   wait       the two-second start-up wait against 2.000 s (vmx_wait_bench)
#   archives   /C in LZH directory mode with 1,000 and 10,000 archives: CPU
#              added to the run with 10 archives
#   bitmaps    /C with 10,000 bitmaps in the folder: wall added to the run
#              with 10, and how often the run lists the folder
#   idle       vmx_uty counting down, CPU against the minimal Qt program
#              ticking once a second
#   preview    the preview after ｸﾘｱ against Qt's reader and a smooth scale
#              (vmx_preview_bench)
#
#   bash bench/change_once.sh [runs per figure, default 9] [idle seconds, default 60]
# Needs a built tree (build/bin), Xvfb, openbox, feh, hsetroot, python3 and
# strace (scripts/setup.sh installs them). The machine should be otherwise
# quiet: run it under the shared build lock where others build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
idle=${2:-60}
bin=$PWD/build/bin
for f in vellumax vmx_uty UNLHA32.DLL vmx_desktop_bench vmx_minimal_qt vmx_wait_bench; do
    [ -e "$bin/$f" ] || { echo "build first: $bin/$f is missing"; exit 1; }
done
for tool in Xvfb openbox feh hsetroot python3 strace; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh)"; exit 1; }
done

. bench/xsession.sh
start_x_session 1920x1080
sleep 1
export VELLUMAX_DESKTOP=x11 QT_QPA_PLATFORM=xcb

# ---- Fixtures -----------------------------------------------------------------

# One program directory and prefix per case, so the cases never share files.
# setup NAME FILEMOD LZHMODE READDIR TILE(1/0)
setup() {
    local dir=$work/$1
    mkdir -p "$dir/program" "$dir/home"
    cp "$bin/vellumax" "$bin/UNLHA32.DLL" "$dir/program/"
    HOME="$dir/home" "$bin/vmx_desktop_bench" --prepare "$dir/prefix" "$( [ "$5" = 1 ] && echo tile || echo center)"
    printf '[TIMEGAP]=10\r\n[FILEMOD]=%s\r\n[LZHMODE]=%s\r\n[READDIR]=%s\r\n' "$2" "$3" "$4" >"$dir/program/VELLUMAX.INI"
}
drive_c() { echo "$work/$1/prefix/drive_c"; }

HOME=$work "$bin/vmx_desktop_bench" --pictures "$work" >/dev/null 2>&1 || true
[ -f "$work/PHOTO.BMP" ] && [ -f "$work/TILE.BMP" ] || { echo "cannot make the test pictures"; exit 1; }

setup tile ON OFF 'C:\PICS' 1
mkdir -p "$(drive_c tile)/PICS"
cp "$work/TILE.BMP" "$(drive_c tile)/PICS/TILE1.BMP"
cp "$work/TILE.BMP" "$(drive_c tile)/PICS/TILE2.BMP"
cp "$work/TILE.BMP" "$work/tile.bmp"

setup centred ON OFF 'C:\PICS' 0
mkdir -p "$(drive_c centred)/PICS"
cp "$work/PHOTO.BMP" "$(drive_c centred)/PICS/PHOTO1.BMP"
cp "$work/PHOTO.BMP" "$(drive_c centred)/PICS/PHOTO2.BMP"

# Folders of small bitmaps and of archives (each archive: two small bitmaps,
# stored; a level-0 header as every LHA tool reads it).
python3 - "$work" <<'EOF'
import struct, sys
sys.path.insert(0, "tests/data/lzh")
from craft import level0 as member
work = sys.argv[1]

def bmp(w, h, colour):
    stride = (w * 3 + 3) & ~3
    row = bytes(colour) * w + b"\0" * (stride - w * 3)
    pixels = row * h
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)

open(work + "/small.bmp", "wb").write(bmp(32, 24, (200, 120, 40)))
open(work + "/pair.lzh", "wb").write(member(b"red.bmp", bmp(32, 24, (40, 40, 220)))
                                     + member(b"blue.bmp", bmp(32, 24, (220, 40, 40))) + b"\0")
EOF

# fill NAME COUNT FILE EXT: COUNT hard links to FILE in the case's folder.
fill() {
    local folder
    folder="$(drive_c "$1")/PICS"
    mkdir -p "$folder"
    for ((i = 0; i < $2; i++)); do ln "$work/$3" "$folder/$(printf 'P%05d' "$i").$4"; done
}
for n in 10 10000; do
    setup "bitmaps$n" ON OFF 'C:\PICS' 0
    fill "bitmaps$n" "$n" small.bmp BMP
done
for n in 10 1000 10000; do
    setup "archives$n" ON ON 'C:\PICS' 0
    fill "archives$n" "$n" pair.lzh LZH
done

# ---- Measuring ----------------------------------------------------------------

# timed CMD...: "wall user+sys" in seconds of one whole run, output dropped.
timed() {
    local TIMEFORMAT='%R %U %S' t
    t=$({ time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
    awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' <<<"$t"
}
# change NAME: one vellumax /C of a case.
change() {
    local dir=$work/$1
    HOME="$dir/home" XDG_DATA_HOME="$dir/home" VELLUMAX_PREFIX="$dir/prefix" timed "$dir/program/vellumax" /C
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v c="$1" '{ print $c }' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f ms", s * 1000 }'; }

wait_s=2.000
echo "vellumax /C and its peers: medians of $runs interleaved runs, $(nproc) cores, $(date -u +%FT%TZ)"
echo

# Warm-up: every case once, so that no first run pays for cold caches.
for c in tile centred bitmaps10 bitmaps10000 archives10 archives1000 archives10000; do change "$c" >/dev/null; done

: >"$work/t.vmx" >"$work/t.feh" >"$work/t.qt" >"$work/c.vmx" >"$work/c.hset"
for ((i = 0; i < runs; i++)); do
    change tile >>"$work/t.vmx"
    timed feh --no-fehbg --bg-tile "$work/tile.bmp" >>"$work/t.feh"
    timed "$bin/vmx_minimal_qt" >>"$work/t.qt"
    change centred >>"$work/c.vmx"
    timed hsetroot -center "$(drive_c centred)/PICS/PHOTO1.BMP" >>"$work/c.hset"
done
tv=$(col 1 "$work/t.vmx" | median | awk -v w=$wait_s '{ print $1 - w }')
tf=$(col 1 "$work/t.feh" | median)
tq=$(col 1 "$work/t.qt" | median)
printf '%-44s %10s %10s %10s   %s\n' "tile 64x64, wall minus the wait" "$(ms "$tv")" "$(ms "$tf")" "$(ms "$tq")" \
    "x feh $(ratio "$tv" "$tf") (target <= 2.5); minimal Qt x feh $(ratio "$tq" "$tf")"
printf '%-44s %10s %10s %10s\n' "" "vellumax" "feh" "minimal Qt"
cv=$(col 1 "$work/c.vmx" | median | awk -v w=$wait_s '{ print $1 - w }')
ch=$(col 1 "$work/c.hset" | median)
cvc=$(col 2 "$work/c.vmx" | median)
chc=$(col 2 "$work/c.hset" | median)
printf '%-44s %10s %10s   %s\n' "1920x1080 centred, wall minus the wait" "$(ms "$cv")" "$(ms "$ch")" \
    "x hsetroot $(ratio "$cv" "$ch") (target <= 1.0)"
printf '%-44s %10s %10s   %s\n' "1920x1080 centred, CPU" "$(ms "$cvc")" "$(ms "$chc")" \
    "x hsetroot $(ratio "$cvc" "$chc") (target <= 1.0)"
printf '%-44s %10s %10s\n' "" "vellumax" "hsetroot"
echo

"$bin/vmx_wait_bench" "$runs" | sed 's/^/wait: /'
echo

: >"$work/a.10" >"$work/a.1000" >"$work/a.10000" >"$work/b.10" >"$work/b.10000"
for ((i = 0; i < runs; i++)); do
    for n in 10 1000 10000; do change "archives$n" >>"$work/a.$n"; done
    for n in 10 10000; do change "bitmaps$n" >>"$work/b.$n"; done
done
a10=$(col 2 "$work/a.10" | median)
for n in 1000 10000; do
    an=$(col 2 "$work/a.$n" | median)
    target=$([ "$n" = 1000 ] && echo "<= +50 ms" || echo "<= +500 ms")
    printf '%-44s %10s %10s   %s\n' "LZH directory mode, $n archives, CPU" "$(ms "$an")" "$(ms "$a10")" \
        "+$(ms "$(awk -v a="$an" -v b="$a10" 'BEGIN { print a - b }')") (target $target)"
done
printf '%-44s %10s %10s\n' "" "n archives" "10"
b10=$(col 1 "$work/b.10" | median)
b10k=$(col 1 "$work/b.10000" | median)
strace -f -e trace=openat -o "$work/strace" env HOME="$work/bitmaps10000/home" \
    VELLUMAX_PREFIX="$work/bitmaps10000/prefix" "$work/bitmaps10000/program/vellumax" /C >/dev/null 2>&1 || true
reads=$(grep -c "drive_c/PICS\", O_RDONLY.*O_DIRECTORY" "$work/strace" || true)
printf '%-44s %10s %10s   %s\n' "10,000 bitmaps in the folder, wall" "$(ms "$b10k")" "$(ms "$b10")" \
    "+$(ms "$(awk -v a="$b10k" -v b="$b10" 'BEGIN { print a - b }')") (target <= +20 ms); folder listed $reads time(s) (target 1)"
printf '%-44s %10s %10s\n' "" "10,000" "10"
echo

# Idle: vmx_uty counting down (an hour's interval) in its window and
# minimised, each beside the minimal Qt program ticking, for the same time;
# on-CPU time from schedstat (ns).
oncpu() { awk '{ print $1 }' "/proc/$1/schedstat"; }
idle_row() {
    local state=$1 iconic=$2 udir=$work/utility-$2
    mkdir -p "$udir/program" "$udir/home"
    cp "$bin/vmx_uty" "$bin/vellumax" "$udir/program/"
    printf '[Preference]\r\nStartCH=OFF\r\nCountOn=ON\r\nTgapMod=Min\r\nTimeGap=60\r\nMainWin=OFF\r\nIcon_ST=%s\r\n' \
        "$iconic" >"$udir/program/VMX_UTY.INI"
    HOME="$udir/home" VELLUMAX_PREFIX="$udir/prefix" "$udir/program/vmx_uty" >/dev/null 2>&1 &
    local upid=$!
    pids+=("$upid")
    "$bin/vmx_minimal_qt" --tick >/dev/null 2>&1 &
    local qpid=$!
    pids+=("$qpid")
    sleep 10 # start-up settles, memory is trimmed
    local u0 q0 u1 q1 uc qc
    u0=$(oncpu "$upid") q0=$(oncpu "$qpid")
    sleep "$idle"
    u1=$(oncpu "$upid") q1=$(oncpu "$qpid")
    uc=$(awk -v a="$u0" -v b="$u1" 'BEGIN { print (b - a) / 1e9 }')
    qc=$(awk -v a="$q0" -v b="$q1" 'BEGIN { print (b - a) / 1e9 }')
    printf '%-44s %10s %10s   %s\n' "idle vmx_uty $state, CPU over ${idle} s" "$(ms "$uc")" "$(ms "$qc")" \
        "x minimal Qt $(ratio "$uc" "$qc") (target <= 1.2)"
    kill "$upid" "$qpid" 2>/dev/null || true
}
idle_row "in its window" OFF
idle_row minimised ON
printf '%-44s %10s %10s\n' "" "vmx_uty" "minimal Qt"
echo

if [ -x "$bin/vmx_preview_bench" ]; then
    QT_QPA_PLATFORM=offscreen "$bin/vmx_preview_bench" --interleaved "$runs" | sed 's/^/preview: /'
fi
