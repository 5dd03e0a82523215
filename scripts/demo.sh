#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built main program. With a display it simply starts it. Without
# one it shows a demo on a private Xvfb with openbox: a demo prefix with a
# folder of three pictures, one change of wallpaper (vellumax /C), then the
# main window over the new wallpaper, counting down to the next change. It
# leaves a screenshot of that desktop in build/run-screenshot.png, says
# where, and stops everything again.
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
    convert -size 1024x768 "gradient:${colours%-*}-${colours#*-}" "BMP3:$demo/pictures/$name.bmp"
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
# Until the window manager has taken the screen (at most 10 s).
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
done

# Waits at most $1 seconds for the main window to be mapped.
window_shown() {
    local end=$((SECONDS + $1))
    while ((SECONDS < end)); do
        xdotool search --onlyvisible --name '^Vellumator 32' >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

# The program puts a picture on the desktop, as vmx_uty has it do...
if ! timeout 60 "$demo/program/vellumax" /C; then
    echo "demo: vellumax /C did not change the wallpaper" >&2
fi
# ...and shows its main window over it.
"$demo/program/vellumax" "$@" &
app_pid=$!
if ! window_shown 60; then
    echo "demo: the main window did not come up within a minute" >&2
fi
sleep 1 # the first paint after the map
import -window root "$PWD/build/run-screenshot.png"
wallpaper=$(grep -a '^Wallpaper=' "$demo/prefix/drive_c/WINDOWS/WIN.INI" | tr -d '\r' | cut -d= -f2-)
echo "demo: the desktop with the wallpaper ${wallpaper:-?} and the main window: $PWD/build/run-screenshot.png"
