"""Finishing levels in the real game: the victory dialog with the next level's code, saving the
solution from it, C, and winning the game after level 21."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

# Worker at (1,1); one crate at (2,2) with its target at (3,2): Down, Right solves it.
SMALL = "1111111\r\n1300011\r\n1024101\r\n1111111\r\n"


def main():
    args = parse_args()
    game = Game(args, "victory", maps={level: SMALL for level in range(1, 22)})
    try:
        # The last winner action chosen was "Save My Path On Disk", so the dialog preselects it.
        with open(game.file("app.ini"), "w", newline="") as f:
            f.write("[general]\r\nlast_victory=1\r\nMidiDevice=\r\nWavDevice=\r\nNick=tester\r\nEmail=\r\n")
        game.start()
        game.key("F5")
        game.key("Down", "Right")
        dialog = game.find_window("^Victory Dialog$")
        game.screenshot_window(dialog, "dialog")
        game.xdotool("windowfocus", "--sync", dialog)
        game.xdotool("key", "Return")  # O.K. has the focus
        saver = game.find_window("Save")
        target = os.path.join(game.dir, "from-dialog.cwm")
        game.type_into(saver, target)
        deadline = time.time() + 5
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.1)
        with open(target, "rb") as f:
            check(f.read() == bytes([40, 39]), "the dialog saved other bytes than the keys played")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 2", f"after level 1: {game.title()!r}")

        # C finishes a level at once; closing the dialog through its frame takes no action.
        game.key("c")
        dialog = game.find_window("^Victory Dialog$")
        game.xdotool("windowfocus", "--sync", dialog)
        game.xdotool("key", "Escape")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 3", f"after C: {game.title()!r}")

        # Level 21 opens with its code; finishing it wins the game and play returns to level 1.
        game.click(490, 796)
        time.sleep(0.5)
        game.xdotool("key", *(["Down"] * 21), "Return")
        box = game.find_window("Changing Level")
        game.type_into(box, "Beacon")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 21", f"after the code: {game.title()!r}")
        game.key("c")
        dialog = game.find_window("^Victory Dialog$")
        game.screenshot_window(dialog, "last-dialog")
        game.xdotool("windowfocus", "--sync", dialog)
        game.xdotool("key", "Escape")
        won = game.find_window("^Information$")
        game.screenshot_window(won, "won")
        game.xdotool("windowfocus", "--sync", won)
        game.xdotool("key", "Return")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 1", f"after the game was won: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("victory: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
