#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes src/engine/vmx_emg.bmp, the emergency wallpaper that ships beside
the programs: a quiet slate-blue twill, 32 x 32 pixels, 16 colours, drawn
tiled. Run from the repository root; the file is committed, this script
says where it came from."""
import struct

SIZE = 32
PALETTE = [
    (46, 64, 88),
    (54, 75, 102),
    (62, 85, 114),
    (72, 97, 128),
    (86, 112, 144),
] + [(0, 0, 0)] * 11


def pixel(x, y):
    # A twill: diagonal ribs two pixels wide, with a lighter thread along
    # every fourth rib and a darker one between.
    d = (x + y) % 8
    rib = 2 if d < 4 else 1
    if d == 0:
        rib = 3
    if (x - y) % 16 == 0:
        rib = 4 if rib >= 2 else 0
    return rib


def main():
    row_bytes = SIZE // 2
    rows = b""
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(0, SIZE, 2):
            row.append((pixel(x, y) << 4) | pixel(x + 1, y))
        rows += bytes(row) + b"\0" * (-row_bytes % 4)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    with open("src/engine/vmx_emg.bmp", "wb") as f:
        f.write(header + info + palette + rows)


if __name__ == "__main__":
    main()
