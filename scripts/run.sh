#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, builds what running needs (the programs, the archiver
# library, the helper programs and the documents; not the tests and
# benchmarks) and runs the main program. Without a display it shows a demo
# on a private virtual display and leaves a screenshot of it in
# build/run-screenshot.png (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target programs
exec bash scripts/demo.sh "$@"
