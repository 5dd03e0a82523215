#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the hand-made LZH fixtures of this folder: stored (-lh0-) members
with header levels 0, 1 and 2 and names byte for byte as given, and the
damaged archives derived from them. Reads each archive back and checks the
method and header level of every header it wrote."""
import os
import struct
import sys

STAMP_DOS = (18 << 25) | (1 << 21) | (2 << 16) | (12 << 11) | (34 << 5) | (56 // 2)  # 1998-01-02 12:34:56
STAMP_UNIX = 883744496  # 1998-01-02 12:34:56 UTC


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def level0(name, data, method=b"-lh0-", length=None, crc=None):
    length = len(data) if length is None else length
    crc = crc16(data) if crc is None else crc
    body = method + struct.pack("<IIIBBB", len(data), length, STAMP_DOS, 0x20, 0, len(name)) + name
    body += struct.pack("<H", crc)
    return bytes([len(body), sum(body) & 0xFF]) + body + data


def level1(name, data, method=b"-lh0-"):
    body = method + struct.pack("<IIIBBB", len(data), len(data), STAMP_DOS, 0x20, 1, len(name)) + name
    body += struct.pack("<H", crc16(data)) + b"M" + struct.pack("<H", 0)
    return bytes([len(body), sum(body) & 0xFF]) + body + data


def level2(name, data, folder=None, method=b"-lh0-"):
    ext = b""
    if folder is not None:
        ext += struct.pack("<H", 3 + len(folder)) + b"\x02" + folder
    ext += struct.pack("<H", 3 + len(name)) + b"\x01" + name
    ext += struct.pack("<H", 0)
    size = 24 + len(ext)
    base = struct.pack("<H", size) + method + struct.pack("<IIIBBHB", len(data), len(data), STAMP_UNIX, 0x20, 2,
                                                           crc16(data), ord("M"))
    # The first next-size field belongs to the base header.
    return base + ext + data


def check(path, expected):
    """Reads the headers back: method and level of each, in order."""
    raw = open(path, "rb").read()
    pos, seen = 0, []
    while pos < len(raw) and raw[pos] != 0:
        level = raw[pos + 20]
        method = raw[pos + 2:pos + 7]
        packed = struct.unpack_from("<I", raw, pos + 7)[0]
        if level == 0:
            size = raw[pos] + 2
        elif level == 1:
            size = raw[pos] + 2
            nxt = struct.unpack_from("<H", raw, pos + size - 2)[0]
            while nxt:
                size += nxt
                packed -= nxt
                nxt = struct.unpack_from("<H", raw, pos + size - 2)[0]
        else:
            size = struct.unpack_from("<H", raw, pos)[0]
        seen.append((method, level))
        pos += size + packed
    if seen != expected:
        sys.exit("%s: wrote %r, expected %r" % (path, seen, expected))


def write(path, members, end=b"\x00"):
    with open(path, "wb") as f:
        f.write(b"".join(m for m, _ in members) + end)
    check(path, [(b"-lh0-", level) for _, level in members])


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    sjis = "cp932"

    # Names that try to leave the extraction folder, one per header level.
    write("traversal.lzh", [
        (level0(b"..\\..\\evil1.txt", b"one"), 0),
        (level1(b"/etc/evil2.txt", b"two"), 1),
        (level2(b"C:\\evil3.txt", b"three"), 2),
        (level2(b"evil4.txt", b"four", folder=b"..\xff..\xff"), 2),
    ])

    # Shift_JIS names whose second byte is 0x5C, in folders, every level.
    hyo, so = "表.bmp".encode(sjis), "ソ.bmp".encode(sjis)
    write("sjis_levels.lzh", [
        (level0(hyo, b"BM level0 hyo"), 0),
        (level1("壁紙\\".encode(sjis) + so, b"BM level1 so"), 1),
        (level2("表紙ソ.bmp".encode(sjis), b"BM level2", folder="壁紙".encode(sjis) + b"\xff"), 2),
    ])

    # 500 and 501 members with 24-byte names.
    for count in (500, 501):
        write("members%d.lzh" % count,
              [(level0(b"wallpaper_%04d_photo.bmp" % i, b"%04d" % i), 0) for i in range(count)])

    # Names the programs' listing parser would skip, beside two good ones.
    write("skipped_names.lzh", [
        (level0(b"Listing.bmp", b"x"), 0),
        (level0(b"  Name.bmp", b"x"), 0),
        (level0(b"----------------.bmp", b"x"), 0),
        (level0(b"good.bmp", b"good"), 0),
        (level0(b"folder\\", b""), 0),
        (level0(b"trail.bmp   ", b"trail"), 0),
    ])

    # A name with blanks, for command lines that split at "\ ".
    write("blanks.lzh", [(level0(b"my wall paper.bmp", b"blank name"), 0), (level0(b"paper.bmp", b"plain"), 0)])

    # A picture beside a text file, for the member list's enabled states.
    bmp = (b"BM" + (70).to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little")
           + (40).to_bytes(4, "little") + (2).to_bytes(4, "little") + (2).to_bytes(4, "little")
           + (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + b"\0" * 24
           + b"\x00\x00\xff\x00\xff\x00\x00\x00" + b"\xff\x00\x00\xff\xff\xff\x00\x00")
    write("mixed.lzh", [(level0(b"readme.txt", b"Read me first.\r\n"), 0), (level0(b"sea.bmp", bmp), 0)])

    # Duplicate names after flattening: the first wins.
    write("duplicates.lzh", [
        (level0(b"a\\same.bmp", b"first"), 0),
        (level0(b"b\\SAME.BMP", b"second"), 0),
    ])

    good = level0(b"first.bmp", b"first member data " * 4) + level0(b"second.bmp", b"second member data " * 4)
    # Damaged data: one byte of the second member changed, CRC kept.
    corrupt = bytearray(good + b"\x00")
    corrupt[-5] ^= 0x55
    open("corrupt.lzh", "wb").write(bytes(corrupt))
    # Cut inside the second member's data, and inside its header.
    second = len(level0(b"first.bmp", b"first member data " * 4))
    open("truncated.lzh", "wb").write(good[:-10])
    open("truncated_header.lzh", "wb").write(good[:second + 12])
    # A header claiming more data than it holds.
    write("lying_length.lzh", [(level0(b"lie.bmp", b"short", length=100000), 0)])
    open("not_an_archive.lzh", "wb").write(b"This is a text file, not an archive.\r\n" * 4)
    open("zero_length.lzh", "wb").write(b"")


if __name__ == "__main__":
    main()
