"""A stuck crate in the real game: on level 1 the worker pushes a crate into a corner without a
target, the crate is outlined in red and the status bar warns; Ctrl+Z takes the push back, and the
outline and the warning go away."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

TOP = 147
CELL = 32
CRATE_BROWNS = {(206, 150, 86), (134, 84, 42), (115, 71, 35), (72, 40, 20)}
# The status bar's panels end before this column; to its right there is only the warning.
WARNING_LEFT = 505
STATUS_TOP = 782


def crate_on(shot, column, row):
    x0, y0 = column * CELL, TOP + row * CELL
    wood = sum(shot.pixel(x, y) in CRATE_BROWNS for y in range(y0, y0 + CELL) for x in range(x0, x0 + CELL))
    return wood > 300


def outline(shot, column, row):
    """(red pixels on the cell's two-pixel border, red pixels inside it)."""
    x0, y0 = column * CELL, TOP + row * CELL
    border = inside = 0
    for y in range(CELL):
        for x in range(CELL):
            if shot.pixel(x0 + x, y0 + y) != (255, 0, 0):
                continue
            if x < 2 or y < 2 or x >= CELL - 2 or y >= CELL - 2:
                border += 1
            else:
                inside += 1
    return border, inside


def warning_text(shot):
    """How many dark text pixels the status bar shows right of its panels."""
    return shot.count(WARNING_LEFT, STATUS_TOP, shot.width, shot.height, lambda p: sum(p) < 300)


def warning_area(shot):
    return [shot.pixel(x, y) for y in range(STATUS_TOP, shot.height) for x in range(WARNING_LEFT, shot.width)]


def main():
    args = parse_args()
    game = Game(args, "stuck")
    try:
        game.start()
        game.key("F5")
        time.sleep(0.5)
        # Level 1's worker starts at (13,9) with crates at (15,8), (15,9) and (15,10). It walks
        # round the bottom to (16,8) and pushes the top crate left twice, to (13,8): under the
        # wall but with open floor beside it, so it can still be brought back out.
        game.key("Right", "Down", "Down", "Right", "Right", "Up", "Up", "Up", "Left", "Left")
        before = game.screenshot("before")
        check(crate_on(before, 13, 8), "the crate was not pushed to (13,8)")
        check(outline(before, 13, 8) == (0, 0), "a crate that can still move is outlined")
        check(warning_text(before) == 0, "the status bar warns before any crate is stuck")

        # One more push puts it in the top left corner, where there is no target: it is stuck.
        game.key("Left")
        # Saved as stuck-warning.png among the artifacts; the README shows a copy of it.
        stuck = game.screenshot("warning")
        check(crate_on(stuck, 12, 8) and not crate_on(stuck, 13, 8), "the crate was not pushed to (12,8)")
        border, inside = outline(stuck, 12, 8)
        # The border ring of a 32-pixel cell holds 240 pixels; the crate's own picture has no pure red.
        check(border > 200, f"only {border} red pixels outline the stuck crate")
        check(inside == 0, f"{inside} red pixels inside the outlined crate")
        for column, row in ((15, 9), (15, 10)):
            check(outline(stuck, column, row) == (0, 0), f"the free crate at ({column},{row}) is outlined")
        check(warning_text(stuck) > 100, "the status bar shows no warning about the stuck crate")

        # Ctrl+Z takes the push back: the crate is free again, so the outline and the warning go.
        game.key("ctrl+z")
        undone = game.screenshot("undone")
        check(crate_on(undone, 13, 8) and not crate_on(undone, 12, 8), "undo did not bring the crate back to (13,8)")
        check(outline(undone, 12, 8) == (0, 0) and outline(undone, 13, 8) == (0, 0),
              "the red outline is still drawn after the undo")
        check(warning_text(undone) == 0, "the status bar still warns after the undo")
        check(warning_area(undone) == warning_area(before), "the status bar's right side did not return to before")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("stuck: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
