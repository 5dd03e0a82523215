#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in build-fuzz/ (with the address
# and undefined-behaviour sanitizers; the archiver library and the platform
# code instrumented for coverage) and runs one at low priority. Its corpus
# in build-fuzz/fuzz-<target>/corpus is kept between runs and seeded each
# time: the LZH fixtures and the shared corpus for unlha32, pictures made
# with ImageMagick for bitmap and pictureheader, fuzz/seeds/<target> (and their code page 932
# and UTF-16 forms) for profile and registry, fuzz/seeds/commandline for the
# command-line splitter, and 16-bit executable heads (a name table near the
# header, one beyond 64 KiB, a header beyond 64 KiB) for the screen saver
# title reader. Crashes go to artifacts/.
# Usage: scripts/fuzz.sh TARGET [seconds]   (default 600), TARGET one of
#   unlha32 bitmap pictureheader profile registry commandline screensavertitle
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-}"
seconds="${2:-600}"
case "$target" in
unlha32 | bitmap | pictureheader) max_len=65536 ;;
profile | registry | commandline) max_len=8192 ;;
# Offsets of 32 bits: room for a header and a table beyond 64 KiB.
screensavertitle) max_len=140000 ;;
*)
    echo "usage: $0 unlha32|bitmap|pictureheader|profile|registry|commandline|screensavertitle [seconds]" >&2
    exit 2
    ;;
esac
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELLUMAX_FUZZ=ON -DVELLUMAX_SANITIZE=ON -DVELLUMAX_TESTS=OFF -DVELLUMAX_BENCH=OFF >/dev/null
nice ninja -C build-fuzz -j1 "${target}_fuzz"
work="build-fuzz/fuzz-$target"
corpus="$work/corpus"
mkdir -p "$corpus" "$work/artifacts"
case "$target" in
unlha32)
    for seed in ../shared/lzh-corpus tests/data/lzh; do
        [ -d "$seed" ] && find "$seed" -type f \( -iname '*.lz[hs]' -o -iname '*.pma' \) -size -256k \
            -exec cp -n {} "$corpus/" \;
    done
    ;;
bitmap)
    # Every depth and header the decoder reads, small.
    if command -v convert >/dev/null; then
        convert -size 7x5 gradient:red-blue "BMP3:$corpus/seed-24.bmp"
        convert -size 7x5 gradient:red-blue -define bmp:format=bmp4 -alpha on "BMP:$corpus/seed-32.bmp"
        convert -size 9x4 pattern:checkerboard -colors 16 -type Palette "BMP3:$corpus/seed-4.bmp"
        convert -size 9x4 pattern:checkerboard -colors 200 -type Palette "BMP3:$corpus/seed-8.bmp"
        convert -size 9x4 pattern:checkerboard -colors 200 -type Palette -compress RLE "BMP3:$corpus/seed-rle8.bmp"
        convert -size 9x4 pattern:checkerboard -monochrome "BMP3:$corpus/seed-1.bmp"
        convert -size 9x4 gradient: -colors 16 -type Palette "BMP2:$corpus/seed-os2.bmp"
    fi
    ;;
pictureheader)
    # Each header kind, small: JPEG, PNG, GIF, the
    # three WebP kinds, TIFF of both byte orders.
    if command -v convert >/dev/null; then
        convert -size 7x5 gradient:red-blue "$corpus/seed.jpg"
        convert -size 7x5 gradient:red-blue "$corpus/seed.png"
        convert -size 7x5 gradient:red-blue "$corpus/seed.gif"
        convert -size 7x5 gradient:red-blue -define webp:lossless=false "$corpus/seed-vp8.webp"
        convert -size 7x5 gradient:red-blue -define webp:lossless=true "$corpus/seed-vp8l.webp"
        convert -size 7x5 gradient:red-blue -alpha on -channel A -evaluate set 50% "$corpus/seed-vp8x.webp"
        convert -size 7x5 gradient:red-blue -define tiff:endian=lsb "$corpus/seed-le.tif"
        convert -size 7x5 gradient:red-blue -define tiff:endian=msb "$corpus/seed-be.tif"
    fi
    ;;
profile | registry)
    for seed in "fuzz/seeds/$target"/*; do
        name="$(basename "$seed")"
        cp "$seed" "$corpus/$name"
        iconv -f UTF-8 -t CP932 "$seed" >"$corpus/cp932-$name" 2>/dev/null || true
        iconv -f UTF-8 -t UTF-16 "$seed" >"$corpus/utf16-$name"
    done
    ;;
commandline)
    cp fuzz/seeds/commandline/* "$corpus/"
    ;;
screensavertitle)
    # Heads made here; without python3 the fuzzer starts from nothing.
    if command -v python3 >/dev/null; then
        python3 - "$corpus" <<'EOF'
import struct, sys
def head(header, table, text):
    b = bytearray(max(header + 48, table + 1 + len(text)))
    b[0:2] = b"MZ"
    b[24] = 64
    struct.pack_into("<I", b, 60, header)
    b[header:header + 2] = b"NE"
    struct.pack_into("<I", b, header + 44, table)
    b[table] = len(text)
    b[table + 1:table + 1 + len(text)] = text
    return bytes(b)
for name, header, table in (("near", 128, 400), ("far-table", 128, 70000), ("far-header", 66000, 66100)):
    with open(f"{sys.argv[1]}/seed-{name}.scr", "wb") as out:
        out.write(head(header, table, b"SCRNSAVE : Stars"))
EOF
    fi
    ;;
esac
cd "$work"
exec nice -n 19 "../bin/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/ corpus
