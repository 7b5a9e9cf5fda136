"""Hints in the real game: on level 1 the player presses nothing but H. Each first H marks a crate
with a green outline and tells in the status bar which way to push it; each second H walks the
worker there and pushes it one cell. Following the hints alone finishes the level."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

TOP = 147
CELL = 32
COLUMNS, ROWS = 32, 20
CRATE_BROWNS = {(206, 150, 86), (134, 84, 42), (115, 71, 35), (72, 40, 20)}
HINT_GREEN = (0, 200, 0)
# The status bar's panels end before this column; to its right there is only its message.
MESSAGE_LEFT = 505
STATUS_TOP = 782
# Level 1 needs six pushes.
PUSHES = 6


def crates(shot):
    """The cells with a crate on them."""
    found = set()
    for row in range(ROWS):
        for column in range(COLUMNS):
            x0, y0 = column * CELL, TOP + row * CELL
            if y0 + CELL > STATUS_TOP:
                continue
            # Every other pixel each way is enough to tell the crate's wood from the floor.
            wood = sum(shot.pixel(x, y) in CRATE_BROWNS
                       for y in range(y0, y0 + CELL, 2) for x in range(x0, x0 + CELL, 2))
            if wood > 75:
                found.add((column, row))
    return found


def green_border(shot, column, row):
    """How many pixels of the cell's two-pixel border are the hint's green."""
    x0, y0 = column * CELL, TOP + row * CELL
    return sum(shot.pixel(x0 + x, y0 + y) == HINT_GREEN
               for y in range(CELL) for x in range(CELL)
               if x < 2 or y < 2 or x >= CELL - 2 or y >= CELL - 2)


def message_text(shot):
    """How many dark text pixels the status bar shows right of its panels."""
    return shot.count(MESSAGE_LEFT, STATUS_TOP, shot.width, shot.height, lambda p: sum(p) < 300)


def wait_for_hint(game, label, timeout=20):
    """Screenshots until one crate is outlined in green; returns its cell and the screenshot."""
    deadline = time.time() + timeout
    while True:
        shot = game.screenshot(label)
        # The arrow covers much of the crate's wood, so the marked cell is found by its outline alone.
        marked = [(column, row) for row in range(ROWS) for column in range(COLUMNS)
                  if TOP + (row + 1) * CELL <= STATUS_TOP and green_border(shot, column, row) > 200]
        if marked or time.time() > deadline:
            check(len(marked) == 1, f"{len(marked)} crates are marked by the hint")
            return marked[0], shot
        time.sleep(0.3)


def main():
    args = parse_args()
    game = Game(args, "hint")
    try:
        game.start()
        game.key("F5")
        time.sleep(0.5)
        start = game.screenshot("start")
        current = crates(start)
        check(len(current) == 3, "level 1 does not show its three crates")
        check(message_text(start) == 0, "the status bar shows a message before any hint")

        for push in range(1, PUSHES + 1):
            game.key("h")
            # The first one is saved as hint.png among the artifacts; the README shows a copy of it.
            marked, shown = wait_for_hint(game, "hint" if push == 1 else f"hint-{push}")
            check(marked in current, f"the hint marks {marked}, where no crate stands")
            check(message_text(shown) > 100, "the status bar does not tell the hint")
            game.key("h")
            if push == PUSHES:
                break
            after_shot = game.screenshot(f"followed-{push}")
            after = crates(after_shot)
            gone, came = current - after, after - current
            check(gone == {marked}, f"push {push}: the marked crate at {marked} did not move")
            check(len(came) == 1, f"push {push}: no crate arrived beside {marked}")
            (column, row), = came
            check(abs(column - marked[0]) + abs(row - marked[1]) == 1,
                  f"push {push}: the crate went from {marked} to {(column, row)}, not one cell")
            check(all(green_border(after_shot, *cell) == 0 for cell in after), "a crate is still marked")
            check(message_text(after_shot) == 0, "the hint's message stays after the push")
            current = after

        # The last hinted push finishes the level.
        game.answer("^Victory Dialog$", "Escape")
        time.sleep(0.5)
        check("level 2" in game.title(), f"the game did not go on to level 2: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("hint: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
