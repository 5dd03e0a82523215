#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built programs for the current user: into the prefix's
# C:\VELLUMAX\ (the program directory, which holds the settings files and
# must stay writable), with launchers in ~/.local/bin. Existing settings
# files in the program directory are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/bin"
prefix="${VELLUMAX_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/vellumax}"
target="$prefix/drive_c/VELLUMAX"
launchers="$HOME/.local/bin"

[ -x "$bin/vellumax" ] || { echo "install: build first (bash scripts/run.sh or cmake --build build)" >&2; exit 1; }
mkdir -p "$target" "$launchers"
for f in vellumax vmx_uty UNLHA32.DLL; do
    if [ -e "$bin/$f" ]; then
        install -m 0755 "$bin/$f" "$target/$f.new"
        mv -f "$target/$f.new" "$target/$f"
    fi
done
for f in vellumax vmx_uty; do
    [ -e "$target/$f" ] && ln -sfn "$target/$f" "$launchers/$f"
done
echo "install: programs in $target, launchers in $launchers"
