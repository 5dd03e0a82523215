#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are left alone, and the package lists
# are refreshed at most once, only when something is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config clang
    qt6-base-dev qt6-base-dev-tools libqt6svg6
    # the WebP and TIFF readers of Qt (JPEG, PNG and GIF come with Qt)
    qt6-image-formats-plugins
    liblhasa-dev libx11-dev libxss-dev libxrandr-dev libxres-dev libxtst-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # sound: the player's media framework and its decoders (ADPCM is in -bad)
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    # run
    fonts-ipafont-gothic fonts-ipafont-mincho
    # tests: X server, window manager, tray, X tools, pictures
    xvfb xauth openbox trayer x11-utils x11-xserver-utils xdotool wmctrl imagemagick
    # tests: reference LZH tools, extended attributes
    lhasa jlha-utils default-jre-headless attr
    # desktop tests: a private session bus, the real gsettings and GNOME's
    # schemas; benchmark peers
    dbus-daemon libglib2.0-bin gsettings-desktop-schemas hsetroot feh
    # tests: the menu entries
    desktop-file-utils
    # desktop tests: the file managers that draw LXQt's and LXDE's desktops
    pcmanfm-qt pcmanfm
    # tests: the Plasma stand-in runs the desktop scripts in Qt's JavaScript
    # engine
    qt6-declarative-dev
    # the desktop picture's fast PNG writer
    zlib1g-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
