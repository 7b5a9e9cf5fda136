#!/usr/bin/env python3
"""Generates the victory dialog's award picture: a blue prize rosette with a gold star medal and two red tails.

The picture is 160 x 216 pixels, RGBA, with a transparent background so the dialog's pane colour
shows around it. Edges are smoothed by drawing every pixel at 4 x 4 sample points.

    gen_award.py OUTDIR            writes OUTDIR/award.png
    gen_award.py --check OUTDIR    exits 1 unless OUTDIR/award.png is exactly what would be written

Only the standard library is used, and nothing random: the output is the same on every run.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 160, 216
SAMPLES = 4  # sample points per pixel along each axis
CX, CY = 80.0, 78.0  # centre of the rosette

NAVY = (20, 40, 110)
PLEAT_DARK = (34, 82, 172)
PLEAT_LIGHT = (70, 128, 214)
GOLD_EDGE = (150, 100, 20)
GOLD_RING = (218, 168, 48)
GOLD_LIGHT = (255, 222, 110)
GOLD_DEEP = (196, 138, 28)
STAR_FACE = (255, 248, 214)
STAR_EDGE = (168, 108, 18)
TAIL_FACE = (200, 30, 44)
TAIL_SHADE = (150, 18, 32)
TAIL_EDGE = (96, 10, 20)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def inside_polygon(x, y, points):
    """Even-odd rule."""
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def distance_to_polygon_edge(x, y, points):
    best = float("inf")
    for i in range(len(points)):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % len(points)]
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        best = min(best, math.hypot(x - px, y - py))
    return best


# Two tails hanging from behind the rosette, each cut with a V at its end, spreading outward.
LEFT_TAIL = [(62, 100), (92, 112), (66, 210), (52, 192), (34, 200)]
RIGHT_TAIL = [(WIDTH - x, y) for x, y in LEFT_TAIL]

# A five-pointed star on the medal, one point straight up.
STAR = []
for k in range(10):
    radius = 27.0 if k % 2 == 0 else 11.5
    angle = -math.pi / 2 + k * math.pi / 5
    STAR.append((CX + radius * math.cos(angle), CY + radius * math.sin(angle)))

PLEATS = 28


def sample(x, y):
    """The colour at one sample point, or None where the picture is transparent."""
    dx, dy = x - CX, y - CY
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)

    # The medal: a star on a gold disc inside a gold ring.
    if r <= 46.0:
        if inside_polygon(x, y, STAR):
            return STAR_EDGE if distance_to_polygon_edge(x, y, STAR) < 1.4 else STAR_FACE
        if r > 43.5:
            return GOLD_EDGE
        if r > 38.0:
            return GOLD_RING
        if r > 36.5:
            return GOLD_EDGE
        # Light from the upper left.
        light = ((dx + dy) / 36.0 + 1.0) / 2.0
        return mix(GOLD_LIGHT, GOLD_DEEP, light)

    # The pleated ring: a scalloped edge, alternating shades per pleat.
    pleat = (angle + math.pi) / (2 * math.pi) * PLEATS
    within = pleat - math.floor(pleat)
    edge = 68.0 + 5.0 * math.sin(within * math.pi)
    if r <= edge:
        if edge - r < 1.6:
            return NAVY
        shade = PLEAT_LIGHT if int(math.floor(pleat)) % 2 == 0 else PLEAT_DARK
        # Each pleat darkens toward its folds.
        return mix(shade, NAVY, abs(within - 0.5) * 0.6)

    # The tails, behind the ring.
    for tail in (LEFT_TAIL, RIGHT_TAIL):
        if inside_polygon(x, y, tail):
            if distance_to_polygon_edge(x, y, tail) < 1.4:
                return TAIL_EDGE
            # A fold down the middle of each tail.
            middle = (tail[0][0] + tail[1][0]) / 2 + (y - 100) * ((tail[2][0] - tail[1][0]) / 110.0) * 0.5
            return TAIL_SHADE if (x < middle) == (tail is LEFT_TAIL) else TAIL_FACE
    return None


def render():
    rows = []
    step = 1.0 / SAMPLES
    for py in range(HEIGHT):
        row = bytearray()
        for px in range(WIDTH):
            red = green = blue = 0.0
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = sample(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if colour is not None:
                        red += colour[0]
                        green += colour[1]
                        blue += colour[2]
                        covered += 1
            if covered == 0:
                row += bytes((0, 0, 0, 0))
            else:
                row += bytes((round(red / covered), round(green / covered), round(blue / covered),
                              round(255 * covered / (SAMPLES * SAMPLES))))
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        target = Path(argv[2]) / "award.png"
        if not target.is_file() or target.read_bytes() != png(render()):
            print(f"{target} differs from what gen_award.py draws", file=sys.stderr)
            return 1
        return 0
    if len(argv) == 2:
        out = Path(argv[1])
        out.mkdir(parents=True, exist_ok=True)
        (out / "award.png").write_bytes(png(render()))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
