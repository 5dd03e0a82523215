#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the archiver library's fuzz target with clang (build-fuzz/) and runs
# it at low priority, seeded with the shared LZH corpus and our fixtures.
# Usage: scripts/fuzz-unlha32.sh [seconds]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELLUMAX_FUZZ=ON -DVELLUMAX_SANITIZE=ON -DVELLUMAX_TESTS=OFF -DVELLUMAX_BENCH=OFF >/dev/null
ninja -C build-fuzz -j1 unlha32_fuzz
work=build-fuzz/fuzz-unlha32
mkdir -p "$work/corpus" "$work/artifacts"
for seed in ../shared/lzh-corpus tests/data/lzh; do
    [ -d "$seed" ] && find "$seed" -type f \( -iname '*.lz[hs]' -o -iname '*.pma' \) -size -256k \
        -exec cp -n {} "$work/corpus/" \;
done
cd "$work"
exec nice -n 19 ../bin/unlha32_fuzz -jobs=1 -workers=1 -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=1024 -artifact_prefix=artifacts/ corpus
