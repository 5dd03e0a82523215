#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built programs for the current user: into the prefix's
# C:\VELLUMAX\ (the program directory, which holds the settings files and
# must stay writable), with launchers in ~/.local/bin, and the emergency
# wallpaper vmx_emg.bmp beside them. Existing settings files in the program
# directory are kept; the documents beside the programs are the program's own
# and replaced on every install. VELLUMAX_BIN names another build's bin
# directory (default build/bin). Both programs get an entry with their icon
# in the desktop's menu (the user's applications folder and hicolor icon
# theme). With --autostart the companion vmx_uty also starts at login (an
# XDG autostart entry). scripts/uninstall.sh takes all this away again.
# Every folder made here is listed in the prefix's install-manifest, so that
# uninstall removes those and no folder the user already had.
set -euo pipefail
autostart=0
[ "${1:-}" = --autostart ] && autostart=1
cd "$(dirname "$0")/.."
bin="${VELLUMAX_BIN:-$PWD/build/bin}"
prefix="${VELLUMAX_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/vellumax}"
target="$prefix/drive_c/VELLUMAX"
launchers="$HOME/.local/bin"

[ -x "$bin/vellumax" ] || { echo "install: build first (bash scripts/run.sh or cmake --build build)" >&2; exit 1; }
manifest="$prefix/install-manifest"
# mkdir -p that lists, in the manifest, each folder it makes (kept over
# installs: a folder made by an earlier one stays listed).
make_dir() {
    local dir=$1 missing=()
    while [ ! -d "$dir" ]; do
        missing+=("$dir")
        dir=$(dirname "$dir")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    mkdir -p "$1"
    mkdir -p "$prefix"
    for dir in "${missing[@]}"; do
        # The prefix itself is the programs' to keep; of it only
        # C:\VELLUMAX\ is install's.
        case $dir in
        *$'\n'*) continue ;;
        "$target") ;;
        "$prefix" | "$prefix"/*) continue ;;
        esac
        printf '%s\n' "$dir" >> "$manifest"
    done
}
make_dir "$target"
make_dir "$launchers"
for f in vellumax vmx_uty vellumax-play UNLHA32.DLL PBRUSH.EXE SNDREC32.EXE SOUNDREC.EXE BLANK.SCR vmx_emg.bmp; do
    if [ -e "$bin/$f" ]; then
        mode=0755
        [ "$f" = vmx_emg.bmp ] && mode=0644
        install -m "$mode" "$bin/$f" "$target/$f.new"
        mv -f "$target/$f.new" "$target/$f"
    fi
done
for f in VELLUMAX.DOC VELLUMAX.HIS VMX_LZH.DOC; do
    [ -e "$bin/$f" ] || { echo "install: $bin/$f is missing; build again" >&2; exit 1; }
    install -m 0644 "$bin/$f" "$target/$f.new"
    mv -f "$target/$f.new" "$target/$f"
done
for f in vellumax vmx_uty; do
    [ -e "$target/$f" ] && ln -sfn "$target/$f" "$launchers/$f"
done
echo "install: programs in $target, launchers in $launchers"

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
# A desktop entry from data/NAME.desktop whose Exec names the launcher, quoted
# as desktop entries want their Exec key quoted.
entry() {
    local name=$1 out=$2 exec_path
    exec_path=$(printf '%s' "$launchers/$name" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')
    make_dir "$(dirname "$out")"
    while IFS= read -r line; do
        case $line in
        Exec=*) printf 'Exec="%s"\n' "$exec_path" ;;
        *) printf '%s\n' "$line" ;;
        esac
    done < "data/$name.desktop" > "$out.new"
    mv -f "$out.new" "$out"
}
if [ -d "$bin/icons/hicolor" ]; then
    for icon in "$bin"/icons/hicolor/*/apps/*.png "$bin"/icons/hicolor/scalable/apps/*.svg; do
        [ -e "$icon" ] || continue
        size_dir=${icon#"$bin/icons/"}
        make_dir "$data_home/icons/$(dirname "$size_dir")"
        install -m 0644 "$icon" "$data_home/icons/$size_dir"
    done
fi
for f in vellumax vmx_uty; do
    if [ -e "$launchers/$f" ]; then entry "$f" "$data_home/applications/$f.desktop"; fi
done
echo "install: menu entries in $data_home/applications, icons in $data_home/icons/hicolor"
if [ "$autostart" = 1 ] && [ -e "$launchers/vmx_uty" ]; then
    entries="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"
    entry vmx_uty "$entries/vmx_uty.desktop"
    echo "install: vmx_uty starts at login ($entries/vmx_uty.desktop)"
fi
