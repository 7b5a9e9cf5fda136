#!/usr/bin/env python3
"""Generates the game's textures: wall, target cross, crate and the worker's four facing frames.

Every picture is 32 x 32 pixels, written as a 24-bit bottom-up BMP file. The crate's background is
the playfield colour, which the game treats as transparent for crates, so a target cross shows
through around it; the worker frames stand on magenta, the frames' transparent colour.

    gen_textures.py OUTDIR                 writes the seven .bmp files into OUTDIR
    gen_textures.py --check OUTDIR         exits 1 unless OUTDIR holds exactly what would be written
    gen_textures.py --preview FILE.png     writes an enlarged preview sheet with a small scene

Only the standard library is used, and nothing random: the output is the same on every run.
"""

import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
PLAYFIELD = (254, 239, 182)  # the playfield colour, also the crate's transparent colour
MAGENTA = (255, 0, 255)  # the worker frames' transparent colour


# ---------------------------------------------------------------------------------------------
# A tiny canvas: a 32 x 32 grid of colours, None where nothing has been drawn yet.


class Canvas:
    def __init__(self, fill=None):
        self.px = [[fill for _ in range(SIZE)] for _ in range(SIZE)]

    def get(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            return self.px[y][x]
        return None

    def set(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour, only=None):
        """Fills an ellipse centred on (cx, cy) (half pixels allowed); `only` limits it to rows."""
        for y in range(SIZE):
            for x in range(SIZE):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0 and (only is None or only(x, y)):
                    self.set(x, y, colour)

    def outline(self, colour, diagonal=False):
        """Puts `colour` on every empty pixel that touches a drawn one."""
        near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        marks = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] is None and any(self.get(x + dx, y + dy) is not None for dx, dy in near):
                    marks.append((x, y))
        for x, y in marks:
            self.set(x, y, colour)

    def mirrored(self):
        out = Canvas()
        for y in range(SIZE):
            out.px[y] = list(reversed(self.px[y]))
        return out

    def on(self, background):
        """The finished picture: every empty pixel becomes the background colour."""
        return [[c if c is not None else background for c in row] for row in self.px]


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ---------------------------------------------------------------------------------------------
# Wall: warm terracotta bricks in running bond, each brick lit from the top left.

BRICK = (176, 84, 52)
BRICK_LIGHT = (214, 124, 82)
BRICK_DARK = (124, 54, 34)
MORTAR = (222, 204, 170)
MORTAR_DARK = (176, 158, 128)


def wall():
    c = Canvas()
    # Slight, fixed variations of the brick colour so the wall does not look flat.
    tints = [0.00, 0.10, -0.08, 0.05, -0.04, 0.12, -0.10, 0.03, 0.07, -0.06]
    course_height = 8
    brick_width = 16
    n = 0
    for course in range(SIZE // course_height):
        top = course * course_height
        offset = 0 if course % 2 == 0 else brick_width // 2
        for start in range(-brick_width, SIZE, brick_width):
            left = start + offset
            tint = tints[n % len(tints)]
            n += 1
            base = mix(BRICK, BRICK_LIGHT if tint > 0 else BRICK_DARK, abs(tint) * 2.5)
            # Mortar: the top row and the left column of each brick's slot.
            for y in range(top, top + course_height):
                for x in range(left, left + brick_width):
                    if not 0 <= x < SIZE:
                        continue
                    ly, lx = y - top, x - left
                    if ly == 0 or lx == 0:
                        colour = MORTAR
                    elif ly == course_height - 1 or lx == brick_width - 1:
                        colour = mix(base, BRICK_DARK, 0.65)  # shadow under and right of the brick
                    elif ly == 1 or lx == 1:
                        colour = mix(base, BRICK_LIGHT, 0.7)  # light on its top and left edges
                    else:
                        colour = base
                    c.set(x, y, colour)
            # A few darker pores give the brick some texture.
            for px, py in ((4, 3), (10, 5), (7, 2), (12, 4)):
                x = left + (px + n) % (brick_width - 4) + 2
                y = top + (py + n) % (course_height - 3) + 2
                if 0 <= x < SIZE and (n + px) % 3 == 0:
                    c.set(x, y, mix(base, BRICK_DARK, 0.4))
    # Mortar under a brick's shadow reads darker where it meets it.
    for y in range(SIZE):
        for x in range(SIZE):
            if c.get(x, y) == MORTAR and c.get(x, (y - 1) % SIZE) not in (MORTAR, None):
                if c.get(x, (y - 1) % SIZE) != MORTAR_DARK:
                    c.set(x, y, mix(MORTAR, MORTAR_DARK, 0.6))
    return c.on(MORTAR)


# ---------------------------------------------------------------------------------------------
# Target cross: a red-orange X on the playfield colour, long enough that its tips stay visible at
# the corners when a crate stands on it, with a faint square of dots marking the target pad.

CROSS = (214, 78, 48)
CROSS_LIGHT = (244, 132, 84)
CROSS_DARK = (150, 44, 30)
PAD = (232, 208, 150)


def cross():
    c = Canvas()
    # The pad: a dotted square just inside the cell.
    for i in range(2, 30, 3):
        for x, y in ((i, 1), (i, 30), (1, i), (30, i)):
            c.set(x, y, PAD)
    arms = Canvas()
    for i in range(2, 30):
        for d in (-1, 0, 1):
            arms.set(i + d, i, CROSS)
            arms.set(31 - i + d, i, CROSS)
    # The highlight runs down the middle of each arm, the outline around the whole X.
    for i in range(3, 29):
        arms.set(i, i, CROSS_LIGHT)
        arms.set(31 - i, i, CROSS_LIGHT)
    arms.outline(CROSS_DARK)
    for y in range(SIZE):
        for x in range(SIZE):
            if arms.get(x, y) is not None:
                c.set(x, y, arms.get(x, y))
    return c.on(PLAYFIELD)


# ---------------------------------------------------------------------------------------------
# Crate: a wooden box with a dark frame, plank seams and a diagonal brace, on the playfield colour
# so that whatever lies beneath shows around its corners.

WOOD = (206, 150, 86)
WOOD_LIGHT = (236, 190, 120)
WOOD_DARK = (150, 98, 50)
FRAME = (134, 84, 42)
FRAME_LIGHT = (176, 118, 64)
OUTLINE = (72, 40, 20)
NAIL = (96, 88, 84)


def crate():
    c = Canvas()
    lo, hi = 4, 27  # the crate covers pixels 4..27; its rounded corners leave room for the X tips
    c.rect(lo, lo, hi, hi, WOOD)
    # Planks run across, with seams every six rows and a light top edge on each.
    for y in range(lo + 1, hi):
        if (y - lo) % 6 == 0:
            for x in range(lo, hi + 1):
                c.set(x, y, WOOD_DARK)
        elif (y - lo) % 6 == 1:
            for x in range(lo, hi + 1):
                c.set(x, y, mix(WOOD, WOOD_LIGHT, 0.6))
    # Grain: short darker streaks, fixed in place.
    for x, y, length in ((9, 8, 4), (17, 13, 5), (11, 20, 3), (19, 24, 4), (8, 14, 3), (20, 7, 3)):
        for i in range(length):
            c.set(x + i, y, mix(WOOD, WOOD_DARK, 0.5))
    # The diagonal brace from bottom left to top right, drawn three pixels thick.
    for i in range(lo + 3, hi - 2):
        y = hi + lo - i
        c.set(i, y - 1, FRAME_LIGHT)
        c.set(i, y, FRAME)
        c.set(i, y + 1, FRAME)
    # The frame: four boards around the edge, lit on the top and left.
    for i in range(lo, hi + 1):
        for t in range(3):
            shade = FRAME_LIGHT if t == 0 else FRAME
            c.set(i, lo + t, shade if i not in (lo, hi) else FRAME)
            c.set(lo + t, i, shade if i not in (lo, hi) else FRAME)
            c.set(i, hi - t, mix(FRAME, OUTLINE, 0.3))
            c.set(hi - t, i, mix(FRAME, OUTLINE, 0.3))
    # Nails in the frame's corners.
    for x, y in ((lo + 2, lo + 2), (hi - 2, lo + 2), (lo + 2, hi - 2), (hi - 2, hi - 2)):
        c.set(x, y, NAIL)
    # Bevel the corners, where the arms of a target cross pass beneath, then draw the dark outline
    # around everything.
    for x, y in ((lo, lo), (lo + 1, lo), (lo, lo + 1), (hi, lo), (hi - 1, lo), (hi, lo + 1),
                 (lo, hi), (lo + 1, hi), (lo, hi - 1), (hi, hi), (hi - 1, hi), (hi, hi - 1)):
        c.set(x, y, None)
    for x, y in ((lo + 1, lo + 1), (hi - 1, lo + 1), (lo + 1, hi - 1), (hi - 1, hi - 1)):
        c.set(x, y, FRAME)
    c.outline(OUTLINE)
    return c.on(PLAYFIELD)


# ---------------------------------------------------------------------------------------------
# The worker: a warehouse hand in a yellow hard hat, a red shirt and blue overalls.

HAT = (246, 196, 40)
HAT_LIGHT = (255, 236, 128)
HAT_DARK = (196, 140, 20)
SKIN = (242, 190, 142)
SKIN_DARK = (206, 144, 102)
EYE = (40, 28, 24)
SHIRT = (204, 62, 44)
SHIRT_DARK = (150, 40, 32)
OVERALL = (58, 96, 178)
OVERALL_LIGHT = (96, 138, 214)
OVERALL_DARK = (38, 62, 126)
BOOT = (94, 56, 30)
HAIR = (110, 64, 34)
WORKER_OUTLINE = (44, 28, 22)


def hard_hat(c, cx, top, brim_left, brim_right, brim_y):
    """The dome of the hat above brim_y and its brim, lit from the top left."""
    c.ellipse(cx, brim_y + 0.5, 7.5, brim_y - top + 0.5, HAT, only=lambda x, y: y <= brim_y)
    c.ellipse(cx - 2.5, top + 3, 2.5, 2, HAT_LIGHT, only=lambda x, y: c.get(x, y) == HAT)
    c.rect(int(cx) - 0, top, int(cx), brim_y - 1, HAT_DARK)  # the ridge down the middle
    c.rect(brim_left, brim_y, brim_right, brim_y + 1, HAT_DARK)
    c.rect(brim_left + 1, brim_y, brim_right - 1, brim_y, HAT)


def worker_down():
    """Facing the player: face, both eyes, hands at the sides."""
    c = Canvas()
    # Legs and boots.
    c.rect(11, 25, 14, 28, OVERALL_DARK)
    c.rect(17, 25, 20, 28, OVERALL_DARK)
    c.rect(10, 28, 14, 29, BOOT)
    c.rect(17, 28, 21, 29, BOOT)
    # Shirt sleeves and hands.
    c.rect(8, 16, 23, 22, SHIRT)
    c.rect(7, 17, 8, 22, SHIRT_DARK)
    c.rect(23, 17, 24, 22, SHIRT_DARK)
    c.rect(7, 23, 8, 24, SKIN)
    c.rect(23, 23, 24, 24, SKIN)
    # Overalls: bib, straps and trousers.
    c.rect(10, 19, 21, 25, OVERALL)
    c.rect(12, 17, 19, 19, OVERALL)
    c.rect(10, 16, 11, 18, OVERALL)
    c.rect(20, 16, 21, 18, OVERALL)
    c.rect(11, 19, 20, 19, OVERALL_LIGHT)
    c.rect(15, 22, 16, 25, OVERALL_DARK)  # the seam between the legs
    c.set(13, 20, HAT)  # buttons
    c.set(18, 20, HAT)
    # Head.
    c.ellipse(16, 12.5, 5.5, 4.5, SKIN)
    c.rect(11, 13, 11, 14, SKIN_DARK)
    c.rect(20, 13, 20, 14, SKIN_DARK)
    c.rect(13, 12, 13, 13, EYE)
    c.rect(18, 12, 18, 13, EYE)
    c.rect(15, 15, 16, 15, SKIN_DARK)  # the mouth
    hard_hat(c, 16, 3, 8, 23, 9)
    c.outline(WORKER_OUTLINE)
    return c


def worker_up():
    """Facing away: the back of the hat and neck, no face."""
    c = Canvas()
    c.rect(11, 25, 14, 28, OVERALL_DARK)
    c.rect(17, 25, 20, 28, OVERALL_DARK)
    c.rect(10, 28, 14, 29, BOOT)
    c.rect(17, 28, 21, 29, BOOT)
    c.rect(8, 16, 23, 22, SHIRT)
    c.rect(7, 17, 8, 22, SHIRT_DARK)
    c.rect(23, 17, 24, 22, SHIRT_DARK)
    c.rect(7, 23, 8, 24, SKIN)
    c.rect(23, 23, 24, 24, SKIN)
    # Straps cross on the back; the trousers have a pocket on each side.
    c.rect(10, 21, 21, 25, OVERALL)
    for i in range(6):
        c.set(11 + i, 16 + i, OVERALL)
        c.set(12 + i, 16 + i, OVERALL)
        c.set(20 - i, 16 + i, OVERALL)
        c.set(19 - i, 16 + i, OVERALL)
    c.rect(11, 22, 13, 23, OVERALL_LIGHT)
    c.rect(18, 22, 20, 23, OVERALL_LIGHT)
    c.rect(15, 23, 16, 25, OVERALL_DARK)
    # Head from behind: short hair under the hat, the neck above the collar, an ear each side.
    c.rect(13, 15, 18, 16, SKIN_DARK)
    c.ellipse(16, 12, 5, 3.5, HAIR)
    c.rect(14, 14, 17, 14, mix(HAIR, SKIN_DARK, 0.5))
    c.rect(10, 11, 10, 13, SKIN)
    c.rect(21, 11, 21, 13, SKIN)
    c.rect(11, 16, 20, 16, SHIRT_DARK)  # the collar
    hard_hat(c, 16, 3, 8, 23, 10)
    c.outline(WORKER_OUTLINE)
    return c


def worker_right():
    """In profile, walking to the right with both hands out in front, ready to push."""
    c = Canvas()
    # Legs in a stride and boots pointing forward.
    c.rect(12, 24, 15, 27, OVERALL_DARK)
    c.rect(16, 24, 19, 27, OVERALL)
    c.rect(10, 27, 13, 28, OVERALL_DARK)
    c.rect(18, 27, 20, 28, OVERALL)
    c.rect(8, 29, 13, 29, BOOT)
    c.rect(9, 28, 10, 28, BOOT)
    c.rect(18, 29, 23, 29, BOOT)
    c.rect(21, 28, 22, 28, BOOT)
    # Body: shirt with the arm reaching forward, overalls over it.
    c.rect(11, 16, 19, 22, SHIRT)
    c.rect(12, 20, 20, 25, OVERALL)
    c.rect(17, 17, 19, 20, OVERALL)
    c.rect(13, 21, 18, 21, OVERALL_LIGHT)
    c.rect(16, 18, 24, 20, SHIRT)  # the arm
    c.rect(16, 20, 23, 20, SHIRT_DARK)
    c.rect(25, 17, 26, 20, SKIN)  # the hand
    c.set(11, 17, SHIRT_DARK)
    c.set(11, 18, SHIRT_DARK)
    # Head in profile: nose, one eye, ear.
    c.ellipse(16, 12.5, 5, 4.5, SKIN)
    c.rect(21, 12, 21, 13, SKIN)  # the nose
    c.rect(18, 11, 18, 12, EYE)
    c.rect(13, 11, 14, 13, SKIN_DARK)  # the ear
    c.rect(11, 10, 12, 13, HAIR)
    c.rect(18, 15, 19, 15, SKIN_DARK)
    hard_hat(c, 15, 3, 9, 24, 9)
    c.outline(WORKER_OUTLINE)
    return c


def finish(canvas):
    return canvas.on(MAGENTA)


def textures():
    right = worker_right()
    return {
        "wall.bmp": wall(),
        "cross.bmp": cross(),
        "box.bmp": crate(),
        "cwL.bmp": finish(right.mirrored()),
        "cwU.bmp": finish(worker_up()),
        "cwR.bmp": finish(right),
        "cwD.bmp": finish(worker_down()),
    }


# ---------------------------------------------------------------------------------------------
# Files.


def bmp_bytes(pixels):
    """A 24-bit BMP: 14-byte file header, 40-byte info header, rows bottom-up in B, G, R order."""
    height = len(pixels)
    width = len(pixels[0])
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_size - len(line))
        data += line
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def png_bytes(pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def preview(path, scale=8):
    """A sheet of every texture enlarged, then a small scene at the game's own size and enlarged,
    with the crate and the worker laid over the playfield the way the game draws them."""
    tex = textures()
    names = ["wall.bmp", "cross.bmp", "box.bmp", "cwL.bmp", "cwU.bmp", "cwR.bmp", "cwD.bmp"]
    scene_map = [
        "11111111",
        "10004001",
        "10304201",
        "10020001",
        "11111111",
    ]
    scene_w, scene_h = len(scene_map[0]) * SIZE, len(scene_map) * SIZE
    scene = [[PLAYFIELD for _ in range(scene_w)] for _ in range(scene_h)]

    def blit(picture, cx, cy, key=None):
        for y in range(SIZE):
            for x in range(SIZE):
                colour = picture[y][x]
                if key is None or colour != key:
                    scene[cy * SIZE + y][cx * SIZE + x] = colour

    for row, line in enumerate(scene_map):
        for col, ch in enumerate(line):
            if ch == "1":
                blit(tex["wall.bmp"], col, row)
            if ch == "4":
                blit(tex["cross.bmp"], col, row)
    blit(tex["cross.bmp"], 5, 2)
    blit(tex["box.bmp"], 5, 2, PLAYFIELD)  # a crate on a target: the cross shows at its corners
    blit(tex["box.bmp"], 3, 3, PLAYFIELD)
    blit(tex["cwR.bmp"], 2, 2, MAGENTA)
    blit(tex["cwD.bmp"], 1, 1, MAGENTA)

    gap = 8
    sheet_w = max(len(names) * (SIZE * scale + gap), scene_w * 3 + gap + scene_w)
    sheet_h = SIZE * scale + gap + scene_h * 3
    sheet = [[(90, 90, 90) for _ in range(sheet_w)] for _ in range(sheet_h)]
    for i, name in enumerate(names):
        ox = i * (SIZE * scale + gap)
        for y in range(SIZE * scale):
            for x in range(SIZE * scale):
                sheet[y][ox + x] = tex[name][y // scale][x // scale]
    oy = SIZE * scale + gap
    for y in range(scene_h * 3):
        for x in range(scene_w * 3):
            sheet[oy + y][x] = scene[y // 3][x // 3]
    for y in range(scene_h):
        for x in range(scene_w):
            sheet[oy + y][scene_w * 3 + gap + x] = scene[y][x]
    Path(path).write_bytes(png_bytes(sheet))


def main(argv):
    if len(argv) == 3 and argv[1] == "--preview":
        preview(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        out = Path(argv[2])
        stale = [name for name, pixels in textures().items()
                 if not (out / name).is_file() or (out / name).read_bytes() != bmp_bytes(pixels)]
        if stale:
            print("out of date: " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    if len(argv) == 2 and not argv[1].startswith("-"):
        out = Path(argv[1])
        out.mkdir(parents=True, exist_ok=True)
        for name, pixels in textures().items():
            (out / name).write_bytes(bmp_bytes(pixels))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
