"""Playing the real game: F5, walking, pushing a crate onto a target, the move count, the level
menu's code box and saving the movements through the real dialogs."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

# Worker at (1,1); crates at (3,1) and (3,2) with their targets at (6,1) and (6,2).
TWO_CRATES = "111111111\r\n130200401\r\n100200401\r\n111111111\r\n"
TOP = 147
CROSS_REDS = {(214, 78, 48), (150, 44, 30), (244, 132, 84)}
CRATE_BROWNS = {(206, 150, 86), (134, 84, 42), (115, 71, 35), (72, 40, 20)}


def cell_pixels(shot, column, row):
    x0, y0 = column * 32, TOP + row * 32
    return [shot.pixel(x, y) for y in range(y0, y0 + 32) for x in range(x0, x0 + 32)]


def main():
    args = parse_args()
    game = Game(args, "play", maps={1: TWO_CRATES, 3: TWO_CRATES})
    try:
        game.start()
        game.key("F5")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 1", f"caption {game.title()!r}")
        game.key("Right", "Right", "Right", "Right")
        time.sleep(0.5)
        shot = game.screenshot("pushed")

        # The crate stands on its target: wood in the middle, the cross showing through the
        # crate's transparent corners.
        on_target = cell_pixels(shot, 6, 1)
        check(sum(p in CRATE_BROWNS for p in on_target) > 300, "no crate on the target cell")
        check(sum(p in CROSS_REDS for p in on_target) > 4, "the cross does not show through the crate")
        # The other target is still a bare cross; the other crate has not moved.
        bare = cell_pixels(shot, 6, 2)
        check(sum(p in CROSS_REDS for p in bare) > 100 and not any(p in CRATE_BROWNS for p in bare),
              "the second target is not a bare cross")
        check(sum(p in CRATE_BROWNS for p in cell_pixels(shot, 3, 2)) > 300, "the second crate moved")
        # The worker stands behind the crate, drawn without its magenta key colour.
        worker = cell_pixels(shot, 5, 1)
        check(sum(p[0] > 200 and p[1] > 170 and p[2] < 80 for p in worker) > 20, "no worker (helmet) on its cell")
        magenta = shot.count(0, TOP, 1018, 782, lambda p: p == (255, 0, 255))
        check(magenta == 0, f"{magenta} magenta pixels show")
        check(sum(p in CRATE_BROWNS for p in cell_pixels(shot, 3, 1)) == 0, "the pushed crate left a trace")

        # Saving through the real save dialog writes the four recorded keys.
        target = os.path.join(game.dir, "saved.cwm")
        game.click(83, 13)
        dialog = game.find_window("Save")
        game.type_into(dialog, target)
        deadline = time.time() + 5
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.1)
        with open(target, "rb") as f:
            check(f.read() == bytes([39, 39, 39, 39]), "the saved movements differ")

        # A locked level opens with its code typed into the real input box.
        game.choose_level(3)
        game.type_into(game.find_window("Changing Level"), "Forklift")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 3", f"caption after the code: {game.title()!r}")
        game.screenshot("level3")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("play: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
