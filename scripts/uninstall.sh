#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes away what scripts/install.sh put for the current user: the programs,
# the archiver library, the emergency wallpaper and the documents in the
# prefix's C:\VELLUMAX\, the launchers in ~/.local/bin (only where they
# still point there), the menu entries and icons, and the autostart entry.
# The prefix, the settings files (VELLUMAX.INI, VMX_UTY.INI) and every
# picture or other file of the user stay. Folders go only when install made
# them (its manifest in the prefix lists them) and they are empty; a folder
# the user had stays even when empty.
set -euo pipefail
prefix="${VELLUMAX_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/vellumax}"
target="$prefix/drive_c/VELLUMAX"
launchers="$HOME/.local/bin"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
config_home="${XDG_CONFIG_HOME:-$HOME/.config}"

for f in vellumax vmx_uty vellumax-play UNLHA32.DLL PBRUSH.EXE SNDREC32.EXE SOUNDREC.EXE BLANK.SCR vmx_emg.bmp VELLUMAX.DOC VELLUMAX.HIS VMX_LZH.DOC; do
    rm -f "$target/$f"
done
for f in vellumax vmx_uty; do
    if [ -L "$launchers/$f" ] && [ "$(readlink "$launchers/$f")" = "$target/$f" ]; then
        rm -f "$launchers/$f"
    fi
    rm -f "$data_home/applications/$f.desktop"
    for icon in "$data_home"/icons/hicolor/*/apps/"$f.png" "$data_home"/icons/hicolor/scalable/apps/"$f.svg"; do
        rm -f "$icon"
    done
done
# The autostart entry only when it is ours (it starts our launcher).
autostart="$config_home/autostart/vmx_uty.desktop"
if [ -f "$autostart" ] && grep -qF "$launchers/vmx_uty" "$autostart"; then
    rm -f "$autostart"
fi
# Folders install made, deepest first, each only when empty. An install
# from before the manifest leaves only C:\VELLUMAX\ to go.
manifest="$prefix/install-manifest"
if [ -f "$manifest" ]; then
    sort -u "$manifest" | awk '{ print length($0) "\t" $0 }' | sort -t "$(printf '\t')" -k1,1rn | cut -f2- |
        while IFS= read -r dir; do
            [ -n "$dir" ] && [ -d "$dir" ] && rmdir "$dir" 2>/dev/null || true
        done
    rm -f "$manifest"
else
    rmdir "$target" 2>/dev/null || true
fi
echo "uninstall: the programs, launchers, menu entries and icons are gone; settings files and the prefix are kept"
