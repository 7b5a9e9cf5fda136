#!/usr/bin/env python3
"""Writes the seed files of the BMP fuzz corpus (tests/fuzz/corpus/bmp/): small bitmaps of every
pixel format and header the reader knows, both row orders, and a few damaged files."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "bmp")


def bmp(width, height, bits, rows, compression=0, header=40, masks=(), palette=(), colors_used=0,
        file_size=None, offset=None):
    stride = ((width * bits + 31) // 32) * 4
    ordered = rows if height < 0 else list(reversed(rows))
    pixels = b"".join(r.ljust(stride, b"\0") for r in ordered)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
        pal = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in palette)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(pixels),
                           2835, 2835, colors_used, 0)
        extra = b"".join(struct.pack("<I", m) for m in masks)
        info += extra.ljust(header - 40, b"\0") if header > 40 else extra
        pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    off = 14 + len(info) + len(pal)
    size = off + len(pixels)
    head = b"BM" + struct.pack("<IHHI", size if file_size is None else file_size, 0, 0,
                               off if offset is None else offset)
    return head + info + pal + pixels


def rows_of(width, height, bytes_per_row_fn):
    return [bytes_per_row_fn(y) for y in range(height)]


def main():
    os.makedirs(OUT, exist_ok=True)
    grey = [(i, i, i) for i in range(0, 256, 17)]
    seeds = {
        "1bit_bottomup.bmp": bmp(9, 3, 1, rows_of(9, 3, lambda y: bytes([0xA5 ^ y, 0x80])),
                                 palette=[(0, 0, 0), (255, 255, 255)]),
        "4bit_topdown.bmp": bmp(5, -3, 4, rows_of(5, 3, lambda y: bytes([0x12 + y, 0x34, 0xF0])),
                                palette=grey, colors_used=16),
        "8bit_short_palette.bmp": bmp(3, 2, 8, rows_of(3, 2, lambda y: bytes([0, 1, 7 + y])),
                                      palette=[(1, 2, 3), (254, 239, 182)], colors_used=2),
        "8bit_core.bmp": bmp(3, 2, 8, rows_of(3, 2, lambda y: bytes([0, 1, y])), header=12,
                             palette=[(9, 8, 7), (254, 239, 182), (0, 0, 255)]),
        "15bit.bmp": bmp(3, 2, 16, rows_of(3, 2, lambda y: struct.pack("<HHH", 0x7C00, 0x03E0, 0x001F + y))),
        "16bit_565.bmp": bmp(3, -2, 16, rows_of(3, 2, lambda y: struct.pack("<HHH", 0xF800, 0x07E0, y)),
                             compression=3, masks=(0xF800, 0x07E0, 0x001F)),
        "16bit_custom.bmp": bmp(2, 2, 16, rows_of(2, 2, lambda y: struct.pack("<HH", 0x0F0F, y)),
                                compression=3, masks=(0x0F00, 0x00F0, 0x000F)),
        "24bit_cell.bmp": bmp(32, 32, 24, rows_of(32, 32, lambda y: bytes(
            v for x in range(32) for v in ((182, 239, 254) if (x + y) % 5 else (x * 8, y * 8, 90))))),
        "24bit_odd_topdown.bmp": bmp(3, -3, 24, rows_of(3, 3, lambda y: bytes(range(y, y + 9)))),
        "24bit_v4.bmp": bmp(2, 2, 24, rows_of(2, 2, lambda y: bytes(range(6))), header=108),
        "32bit.bmp": bmp(2, 2, 32, rows_of(2, 2, lambda y: struct.pack("<II", 0xFFB6EFFE, y))),
        "32bit_v5_fields.bmp": bmp(2, -2, 32, rows_of(2, 2, lambda y: struct.pack("<II", 0x11223344, y)),
                                   compression=3, header=124, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
        "32bit_rgba.bmp": bmp(2, 2, 32, rows_of(2, 2, lambda y: struct.pack("<II", 0x00B6EFFE, y)),
                              compression=3, masks=(0xFF, 0xFF00, 0xFF0000)),
        "truncated_rows.bmp": bmp(4, 40, 24, rows_of(4, 2, lambda y: bytes(12)), file_size=0),
        "offset_beyond.bmp": bmp(2, 2, 24, rows_of(2, 2, lambda y: bytes(6)), offset=4000),
        "rle8.bmp": bmp(2, 2, 8, [b"\x02\x01", b"\x00\x01"], compression=1, palette=grey[:2]),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
