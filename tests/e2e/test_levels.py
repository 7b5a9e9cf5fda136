"""The shipped levels in the real game: the first F5, a restart in the middle of a level, the level
menu's locks, finishing level 1 by its solution, and a movement file opened and replayed through
the real dialogs at two keys per second, counting and completing nothing."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

SOLUTIONS = os.path.join(os.path.dirname(__file__), "..", "data", "solutions")
KEYS = {37: "Left", 38: "Up", 39: "Right", 40: "Down", 67: "c"}
PLAYFIELD = (0, 147, 1018, 782)
MOVES_PANEL = (255, 782, 420, 810)


def region(shot, box):
    x0, y0, x1, y1 = box
    return [shot.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]


def solution(level):
    with open(os.path.join(SOLUTIONS, f"{level:02d}.cwm"), "rb") as f:
        return f.read()


def no_window(game, name, wait=1.0):
    try:
        game.find_window(name, timeout=wait)
        return False
    except RuntimeError:
        return True


def main():
    args = parse_args()
    game = Game(args, "levels")
    try:
        game.start()
        game.key("F5")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 1", f"caption {game.title()!r}")
        start = game.screenshot("level1-start")
        walls = sum(1 for p in region(start, PLAYFIELD) if p[0] > 150 and p[1] < 110 and p[2] < 90)
        check(walls > 2000, "level 1 shows no walls")

        # A restart in the middle of the level puts everything back, the move count included.
        keys = solution(1)
        game.key(*[KEYS[k] for k in keys[:4]])
        moved = game.screenshot("level1-moved")
        check(region(moved, PLAYFIELD) != region(start, PLAYFIELD), "the keys moved nothing")
        game.key("F5")
        time.sleep(0.5)
        again = game.screenshot("level1-restarted")
        check(region(again, PLAYFIELD) == region(start, PLAYFIELD), "F5 did not rebuild the level")
        check(region(again, MOVES_PANEL) == region(start, MOVES_PANEL), "F5 did not reset the move count")

        # Only level 1 is open: a wrong code and Cancel leave level 1 in play; its own button
        # neither asks for a code nor restarts it.
        for answer in ("pallet", None):
            game.choose_level(2)
            if answer is None:
                game.answer("Changing Level", "Escape")
            else:
                game.type_into(game.find_window("Changing Level"), answer)
            time.sleep(0.5)
            check(game.title() == "Cratewright v1.2 - level 1", f"after {answer!r}: {game.title()!r}")
        game.choose_level(1)
        check(no_window(game, "Changing Level"), "the open level asked for a code")

        # A movement file opened through the real dialog replays two keys a second, counts
        # nothing and completes nothing, even though it solves the level.
        game.click(59, 13)
        dialog = game.find_window("Open")
        opened_at = time.time()
        game.type_into(dialog, os.path.abspath(os.path.join(SOLUTIONS, "01.cwm")))
        replay_seconds = len(keys) * 0.5
        time.sleep(max(0.0, opened_at + replay_seconds / 2 - time.time()))
        halfway = game.screenshot("replay-halfway")
        time.sleep(max(0.0, opened_at + replay_seconds + 2 - time.time()))
        done = game.screenshot("replay-done")
        time.sleep(1.5)
        later = game.screenshot("replay-later")
        check(region(halfway, PLAYFIELD) != region(done, PLAYFIELD), "the replay ran far faster than two keys a second")
        check(region(done, PLAYFIELD) == region(later, PLAYFIELD), "the replay was still running")
        check(region(done, PLAYFIELD) != region(start, PLAYFIELD), "the replay moved nothing")
        check(region(done, MOVES_PANEL) == region(start, MOVES_PANEL), "the replay counted moves")
        check(no_window(game, "^Victory Dialog$"), "the replay completed the level")
        check(game.title() == "Cratewright v1.2 - level 1", f"after the replay: {game.title()!r}")

        # Finishing level 1 by its solution shows level 2's code and starts level 2.
        game.key("F5")
        time.sleep(0.5)
        game.key(*[KEYS[k] for k in keys])
        game.answer("^Victory Dialog$", "Escape", label="level1-won")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 2", f"after solving level 1: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("levels: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
