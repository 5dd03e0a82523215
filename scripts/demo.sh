#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built main program. With a display it simply starts it. Without
# one it starts a private Xvfb with openbox, a demo prefix with a few
# bitmaps, runs the program for a while, leaves a screenshot of the desktop
# in build/run-screenshot.png and stops everything again.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/bin"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$bin/vellumax" "$@"
fi

demo="$PWD/build/demo"
rm -rf "$demo"
mkdir -p "$demo/home" "$demo/program" "$demo/pictures" "$demo/run"
chmod 700 "$demo/run"
export HOME="$demo/home" XDG_DATA_HOME="$demo/home/.local/share" XDG_CONFIG_HOME="$demo/home/.config"
export VELLUMAX_PREFIX="$demo/prefix" VELLUMAX_DESKTOP=x11 XDG_RUNTIME_DIR="$demo/run"
cp "$bin/vellumax" "$demo/program/"
[ -f "$bin/UNLHA32.DLL" ] && cp "$bin/UNLHA32.DLL" "$demo/program/"
[ -f "$bin/vmx_emg.bmp" ] && cp "$bin/vmx_emg.bmp" "$demo/program/"
cp "$bin"/VELLUMAX.DOC "$bin"/VELLUMAX.HIS "$bin"/VMX_LZH.DOC "$demo/program/" 2>/dev/null || true
for c in "sunset:#ff8c3a-#6a1b9a" "sea:#0b3d91-#48c6ef" "forest:#0f3d1f-#7ccf6a"; do
    name=${c%%:*}; colours=${c#*:}
    convert -size 320x240 "gradient:${colours%-*}-${colours#*-}" "BMP3:$demo/pictures/$name.bmp"
done

# Settings of a returning user, so the window comes up without the
# first-start messages: the demo pictures' folder, a one-minute interval.
pictures_dos="Z:$(printf '%s' "$demo/pictures" | tr '/' '\\')"
printf '[FONTSET]=09\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf\r\n[TIMEGAP]=1\r\n[FILEMOD]=ON\r\n[LZHMODE]=OFF\r\n[READDIR]=%s\r\n' \
    "$pictures_dos" > "$demo/program/VELLUMAX.INI"

exec 3< <(Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null)
xvfb_pid=$!
read -r -u 3 number
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
cleanup() { kill "${app_pid:-}" "$wm_pid" "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
sleep 1

"$demo/program/vellumax" "$@" &
app_pid=$!
sleep "${VELLUMAX_DEMO_SECONDS:-8}"
import -window root "$PWD/build/run-screenshot.png"
echo "demo: screenshot of the desktop in build/run-screenshot.png"
