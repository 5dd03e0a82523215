#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pictures beside bitmaps, side by side in one run on a private 1920x1080
# Xvfb:
#  1. a 6000x4000 JPEG stretched over the screen: `vellumax /C` (X root
#     backend) against `feh --bg-scale` of the same file, wall time and peak
#     memory of each whole command (medians of interleaved runs), with the
#     ratios the goal asks for (at most 0.5 of feh's in both);
#  2. what a folder of 10,000 mixed pictures (JPEG, PNG, GIF, WebP, TIFF and
#     bitmaps) adds to a change against a folder of 10,000 bitmaps with the
#     formats switch off, as before (backend "none", offscreen).
#   bash bench/pictures_bench.sh [runs, default 5] [files, default 10000]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
files=${2:-10000}
bin=build/bin
for tool in vellumax vmx_peak_of vmx_desktop_bench; do
    [ -x "$bin/$tool" ] || { echo "build first: $bin/$tool is missing"; exit 1; }
done
command -v convert >/dev/null || { echo "ImageMagick's convert is needed to make the pictures"; exit 1; }

. bench/xsession.sh
start_x_session 1920x1080
sleep 1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ---- 1. A 6000x4000 JPEG stretched ------------------------------------------
big=$work/BIG.JPG
convert -size 6000x4000 plasma:fractal -seed 7 -quality 90 "$big" 2>/dev/null \
    || convert -size 6000x4000 gradient:red-blue -quality 90 "$big"
case=$work/stretch
mkdir -p "$case/program" "$case/home"
cp "$bin/vellumax" "$case/program/"
HOME="$case/home" "$bin/vmx_desktop_bench" --prepare "$case/prefix" stretch
mkdir -p "$case/prefix/drive_c/PICS"
cp "$big" "$case/prefix/drive_c/PICS/BIG1.JPG"
cp "$big" "$case/prefix/drive_c/PICS/BIG2.JPG"
printf '[TIMEGAP]=10\r\n[FILEMOD]=ON\r\n[LZHMODE]=OFF\r\n[READDIR]=C:\\PICS\r\n' >"$case/program/VELLUMAX.INI"

ours_t=() ours_m=() feh_t=() feh_m=()
have_feh=$(command -v feh || true)
for ((r = 0; r < runs; r++)); do
    read -r t m status < <(HOME="$case/home" XDG_DATA_HOME="$case/home" VELLUMAX_PREFIX="$case/prefix" \
        VELLUMAX_DESKTOP=x11 QT_QPA_PLATFORM=xcb "$bin/vmx_peak_of" "$case/program/vellumax" /C)
    [ "$status" = 0 ] || { echo "vellumax /C failed ($status)"; exit 1; }
    ours_t+=("$t") ours_m+=("$m")
    if [ -n "$have_feh" ]; then
        read -r t m status < <(HOME="$case/home" "$bin/vmx_peak_of" feh --no-fehbg --bg-scale "$big")
        feh_t+=("$t") feh_m+=("$m")
    fi
done
ot=$(printf '%s\n' "${ours_t[@]}" | median)
om=$(printf '%s\n' "${ours_m[@]}" | median)
echo "6000x4000 JPEG stretched onto 1920x1080, median of $runs runs, $(nproc) cores"
printf '  %-28s %8.3f s %8d KiB\n' "vellumax /C" "$ot" "$om"
if [ -n "$have_feh" ]; then
    ft=$(printf '%s\n' "${feh_t[@]}" | median)
    fm=$(printf '%s\n' "${feh_m[@]}" | median)
    printf '  %-28s %8.3f s %8d KiB\n' "feh --bg-scale" "$ft" "$fm"
    awk -v ot="$ot" -v om="$om" -v ft="$ft" -v fm="$fm" \
        'BEGIN { printf "  ratio to feh: time %.2f, peak memory %.2f (goal: at most 0.50 each)\n", ot / ft, om / fm }'
else
    echo "  feh is not installed: no comparison"
fi

# ---- 2. 10,000 mixed pictures against 10,000 bitmaps --------------------------
small=$work/small
mkdir -p "$small"
convert -size 2x2 xc:'rgb(10,20,30)' -type TrueColor "BMP3:$small/p.bmp"
for ext in jpg png gif webp tif; do convert -size 2x2 xc:'rgb(10,20,30)' "$small/p.$ext"; done

# measure NAME SWITCH(ON/OFF) KIND(bitmaps/mixed) COUNT: milliseconds a change
measure() {
    local dir=$work/$1 count=$4
    mkdir -p "$dir/program" "$dir/prefix/dosdevices" "$dir/pics"
    cp "$bin/vellumax" "$dir/program/"
    local exts=(bmp)
    [ "$3" = mixed ] && exts=(bmp jpg png gif webp tif)
    for ((i = 0; i < count; i++)); do
        local e=${exts[i % ${#exts[@]}]}
        cp "$small/p.$e" "$dir/pics/P$(printf %05d "$i").${e^^}"
    done
    ln -s "$dir/pics" "$dir/prefix/dosdevices/p:"
    printf '[READDIR]=P:\\\r\n' >"$dir/program/VELLUMAX.INI"
    HOME="$dir" XDG_DATA_HOME="$dir" VELLUMAX_PREFIX="$dir/prefix" VELLUMAX_DESKTOP=none \
        QT_QPA_PLATFORM=offscreen "$dir/program/vellumax" /C >/dev/null 2>&1 || true
    local ini=$dir/prefix/drive_c/WINDOWS/WIN.INI
    if grep -q '^\[VELLUMAX\]' "$ini"; then
        sed -i "s/^\[VELLUMAX\]\r\$/[VELLUMAX]\r\nAllFormats=$2\r/" "$ini"
    else
        printf '[VELLUMAX]\r\nAllFormats=%s\r\n' "$2" >>"$ini"
    fi
    local times=()
    for ((r = 0; r < runs; r++)); do
        local start end
        start=$(date +%s%N)
        HOME="$dir" XDG_DATA_HOME="$dir" VELLUMAX_PREFIX="$dir/prefix" VELLUMAX_DESKTOP=none \
            QT_QPA_PLATFORM=offscreen "$dir/program/vellumax" /C >/dev/null 2>&1
        end=$(date +%s%N)
        times+=("$(((end - start) / 1000000))")
    done
    printf '%s\n' "${times[@]}" | median
}

few_b=$(measure few-bitmaps OFF bitmaps 6)
many_b=$(measure many-bitmaps OFF bitmaps "$files")
few_m=$(measure few-mixed ON mixed 6)
many_m=$(measure many-mixed ON mixed "$files")
echo "vellumax /C over a folder, median of $runs runs"
echo "  bitmaps, switch off: 6 files ${few_b} ms, $files files ${many_b} ms: adds $((many_b - few_b)) ms"
echo "  mixed, switch on:    6 files ${few_m} ms, $files files ${many_m} ms: adds $((many_m - few_m)) ms"
