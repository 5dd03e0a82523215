#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, builds and runs the main program. Without a display it
# runs under a private virtual display with a demo prefix and leaves a
# screenshot of the desktop in build/run-screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
if [ ! -x build/bin/vellumax ]; then
    echo "run: the build is done; the main program vellumax is not built yet, so there is nothing to run"
    exit 0
fi
exec bash scripts/demo.sh
