"""Collections of published levels in the real game: the player reaches level 2 of the game's own
levels, opens a collection file through "Open Levels" and its real file dialog, pastes the first
level's solution in letters through the real clipboard and watches it replayed, makes the last push
and reaches the collection's second level; one click on "Cratewright's Levels" brings back level 2."""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(__file__), "..", "data", "collections", "cosmos-sample.xsb")
# The quick-access bar's "Open Levels" and "Cratewright's Levels" buttons.
OPEN_LEVELS = (266, 13)
OWN_LEVELS = (291, 13)


def first_solution(path):
    with open(path) as f:
        for line in f:
            if line.lower().startswith("solution:"):
                return line.split(":", 1)[1].strip()
    raise AssertionError("the fixture has no solution")


def set_clipboard(text):
    # xclip stays in the background to hand the text to whoever asks for it.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), check=True)


def stop_clipboard_owners():
    # Only the xclip processes of this test's display: another session's clipboard stays.
    display = ("DISPLAY=" + os.environ.get("DISPLAY", "")).encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() != "xclip":
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if display not in f.read().split(b"\0"):
                    continue
            os.kill(int(pid), signal.SIGTERM)
        except (OSError, ProcessLookupError):
            pass


def main():
    args = parse_args()
    game = Game(args, "collections")
    try:
        collection = os.path.join(game.dir, "cosmos-sample.xsb")
        shutil.copy(FIXTURE, collection)
        solution = first_solution(collection)
        check(solution[-1] == "R", "the first level's solution does not end with a push to the right")

        game.start()
        game.key("F5")
        time.sleep(0.5)
        game.key("c")  # level 1 finished at once with the finish key
        game.answer("^Victory Dialog$", "Escape")
        check(game.wait_for_title("Cratewright v1.2 - level 2", 10), f"not at level 2: {game.title()!r}")

        game.click(*OPEN_LEVELS)
        game.type_into(game.find_window("^Open"), collection)
        check(game.wait_for_title("Cratewright v1.2 - cosmos-sample - MiniCosmos 01", 10),
              f"the collection's first level did not start: {game.title()!r}")
        game.screenshot("first-level")

        # The pasted solution, all but its last push, is replayed at two moves a second; the
        # player then makes the last push, which finishes the level.
        set_clipboard(solution[:-1])
        game.key("ctrl+v")
        time.sleep(len(solution) / 2 + 2)
        game.screenshot("replayed")
        game.key("Right")
        game.answer("^Victory Dialog$", "Escape", label="dialog")
        check(game.wait_for_title("Cratewright v1.2 - cosmos-sample - MiniCosmos 02", 10),
              f"the collection's second level did not follow: {game.title()!r}")

        # Ctrl+C copies the moves made so far in letters: two walks, then a push up of the crate
        # above the worker, and a refused step into the wall that leaves no letter.
        game.key("Right", "Right", "Left", "Left", "Up", "Up")
        game.key("ctrl+c")
        time.sleep(0.3)
        copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True).stdout
        check(copied == "rrllU", f"Ctrl+C copied {copied!r}")

        game.click(*OWN_LEVELS)
        check(game.wait_for_title("Cratewright v1.2 - level 2", 10),
              f"the game's own level 2 did not come back: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
        with open(game.file("app.ini")) as f:
            ini = f.read()
        check("[collection]" in ini, "app.ini does not remember that a collection was played")
        print("collections: ok")
    finally:
        stop_clipboard_owners()
        game.cleanup()


if __name__ == "__main__":
    main()
