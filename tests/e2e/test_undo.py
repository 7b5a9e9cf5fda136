"""Undo and redo in the real game: Ctrl+Z, Backspace, Ctrl+Y and Ctrl+Shift+Z on level 1, the
crates drawn where the kept moves leave them, and a saved solution without the moves taken back."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

# Worker at (1,1); crates at (3,1) and (3,2) with their targets at (6,1) and (6,2).
TWO_CRATES = "111111111\r\n130200401\r\n100200401\r\n111111111\r\n"
TOP = 147
CRATE_BROWNS = {(206, 150, 86), (134, 84, 42), (115, 71, 35), (72, 40, 20)}
LEFT, UP, RIGHT, DOWN = 37, 38, 39, 40


def crate_on(shot, column, row):
    x0, y0 = column * 32, TOP + row * 32
    wood = sum(shot.pixel(x, y) in CRATE_BROWNS for y in range(y0, y0 + 32) for x in range(x0, x0 + 32))
    return wood > 300


def main():
    args = parse_args()
    game = Game(args, "undo", maps={1: TWO_CRATES, 2: TWO_CRATES})
    try:
        # The last winner action chosen was "Save My Path On Disk", so the victory dialog offers it.
        with open(game.file("app.ini"), "w", newline="") as f:
            f.write("[general]\r\nlast_victory=1\r\nMidiDevice=\r\nWavDevice=\r\nNick=tester\r\nEmail=\r\n")
        game.start()
        game.key("F5")
        time.sleep(0.5)
        # Two pushes of the top crate, both taken back with the two undo keys.
        game.key("Right", "Right", "Right")
        shot = game.screenshot("pushed")
        check(crate_on(shot, 5, 1), "the crate was not pushed to (5,1)")
        game.key("ctrl+z", "BackSpace")
        shot = game.screenshot("undone")
        check(crate_on(shot, 3, 1), "undo did not bring the crate back to (3,1)")
        check(not crate_on(shot, 4, 1) and not crate_on(shot, 5, 1), "the crate still shows where it was pushed")

        # Both redo keys push it again; two more undos take the pushes back once more.
        game.key("ctrl+y", "ctrl+shift+z")
        shot = game.screenshot("redone")
        check(crate_on(shot, 5, 1) and not crate_on(shot, 3, 1), "redo did not push the crate to (5,1) again")
        game.key("ctrl+z", "ctrl+z")

        # A new move drops the pushes that waited for redo: Ctrl+Y does nothing after it. Then an
        # undo and a redo of that move, and the rest of the solution.
        game.key("Down", "ctrl+y", "ctrl+z", "ctrl+y")
        game.key("Right", "Right", "Right", "Left", "Left", "Left", "Up")
        shot = game.screenshot("second-crate")
        check(crate_on(shot, 6, 2) and crate_on(shot, 3, 1), "the crates are not where the kept moves put them")
        game.key("Right", "Right", "Right")

        # The victory dialog saves the solution: the kept moves and nothing that was taken back.
        game.answer("^Victory Dialog$", "Return", label="dialog")
        saver = game.find_window("Save")
        target = os.path.join(game.dir, "solution.cwm")
        game.type_into(saver, target)
        deadline = time.time() + 5
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        with open(target, "rb") as f:
            saved = f.read()
        kept = bytes([RIGHT, DOWN, RIGHT, RIGHT, RIGHT, LEFT, LEFT, LEFT, UP, RIGHT, RIGHT, RIGHT])
        check(saved == kept, f"the saved solution is {list(saved)}, not the kept moves")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 2", f"after level 1: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("undo: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
