#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes away what scripts/install.sh put for the current user: the programs,
# the archiver library, the emergency wallpaper and the documents in the
# prefix's C:\VELLUMAX\, the launchers in ~/.local/bin (only where they
# still point there), the menu entries and icons, and the autostart entry.
# The prefix, the settings files (VELLUMAX.INI, VMX_UTY.INI) and every
# picture or other file of the user stay; C:\VELLUMAX\ goes only when
# nothing else is left in it.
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
    for icon in "$data_home"/icons/hicolor/*/apps/"$f.png"; do
        rm -f "$icon"
    done
done
# The autostart entry only when it is ours (it starts our launcher).
autostart="$config_home/autostart/vmx_uty.desktop"
if [ -f "$autostart" ] && grep -qF "$launchers/vmx_uty" "$autostart"; then
    rm -f "$autostart"
fi
# Folders install made, removed only when empty.
rmdir "$target" 2>/dev/null || true
for dir in "$data_home"/icons/hicolor/*/apps "$data_home"/icons/hicolor/* "$data_home/icons/hicolor" \
    "$data_home/icons" "$data_home/applications" "$config_home/autostart" "$launchers"; do
    [ -d "$dir" ] && rmdir "$dir" 2>/dev/null || true
done
echo "uninstall: the programs, launchers, menu entries and icons are gone; settings files and the prefix are kept"
