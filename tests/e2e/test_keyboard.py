"""Where the real game's keyboard goes: a click on the playfield or on a piece takes it back from the
ribbon's fields at once, typing in a field is never cut short by the focus timer, and a click on the
status bar's level button opens the level menu."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

# Worker at (1,1) with a free cell below it; two crates and their targets keep the level unfinished.
TWO_CRATES = "111111111\r\n130200401\r\n100200401\r\n111111111\r\n"

# Places in the window (client coordinates).
MOVES = (264, 786, 414, 806)  # the move counter
EFFECTS_SLIDER = (470, 68)
NICK = (775, 70)
EMAIL = (775, 100)
OPEN_PLAYFIELD = (600, 500)  # cream, far from the level
CRATE = (3 * 32 + 16, 147 + 32 + 16)  # the middle of the crate at (3,1)
WORKER = (32 + 16, 147 + 32 + 16)  # the middle of the worker at (1,1)
LEVEL_CAPTION = (452, 796)  # the caption "Level 1" of the level button, left of its arrow


def moves_box(shot):
    x0, y0, x1, y1 = MOVES
    return [shot.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]


def read_ini(game):
    with open(game.file("app.ini"), "rb") as f:
        return f.read().decode("latin-1").replace("\r\n", "\n")


def click_gives_the_board_the_keys(args):
    game = Game(args, "keyboard-click", maps={1: TWO_CRATES})
    try:
        game.start()
        game.key("F5")
        for field, place, label in ((NICK, OPEN_PLAYFIELD, "nick-open"), (EMAIL, CRATE, "email-crate"),
                                    (NICK, WORKER, "nick-worker"), (EFFECTS_SLIDER, OPEN_PLAYFIELD, "slider-open")):
            game.click(*field)
            game.xdotool("type", "--delay", "60", "ab")
            game.click(*place)
            # F5 starts the level afresh; its arrows must move the worker straight away, well within
            # the 1.2 s of the focus timer.
            game.xdotool("key", "F5")
            time.sleep(0.4)
            before = game.screenshot(f"click-{label}-before")
            game.xdotool("key", "Down")
            time.sleep(0.3)
            after = game.screenshot(f"click-{label}-after")
            check(moves_box(after) != moves_box(before), f"{label}: the arrow did not move the worker after the click")
        check(game.close_window() == 0, "the game did not close cleanly")
        check("\nNick=abab\n" in read_ini(game), f"the arrows or clicks changed the nick: {read_ini(game)!r}")
    finally:
        game.cleanup()


def typing_outlasts_the_focus_timer(args):
    game = Game(args, "keyboard-typing", maps={1: TWO_CRATES})
    try:
        game.start()
        game.key("F5")
        time.sleep(0.4)
        # A slider touched just before the nick: its 1.2 s wait is running while the player types a
        # nick whose letters (and its "c", the finish key) take more than twice as long.
        game.click(*EFFECTS_SLIDER)
        game.click(*NICK)
        game.xdotool("key", "ctrl+a", "BackSpace")
        game.xdotool("type", "--delay", "350", "cool cat")
        time.sleep(0.2)
        check(game.title() == "Cratewright v1.2 - level 1", f"a letter reached the board: {game.title()!r}")
        before = game.screenshot("typing-done")
        # After a pause longer than the timer's interval the arrows move the worker again.
        time.sleep(1.6)
        game.xdotool("key", "Down")
        time.sleep(0.3)
        after = game.screenshot("typing-board-again")
        check(moves_box(after) != moves_box(before), "the keyboard did not come back to the board after the pause")
        check(game.close_window() == 0, "the game did not close cleanly")
        check("\nNick=cool cat\n" in read_ini(game), f"the nick lost letters: {read_ini(game)!r}")
    finally:
        game.cleanup()


def level_button_opens_the_menu(args):
    game = Game(args, "keyboard-level-button")
    try:
        game.start()
        check(game.title() == "Cratewright v1.2", f"caption before any level: {game.title()!r}")
        # A click on the caption, not the arrow, opens the menu; Down twice and Return pick level 2,
        # which is locked and asks for its code.
        game.click(*LEVEL_CAPTION)
        time.sleep(0.5)
        game.screenshot("level-menu-open")
        game.xdotool("key", "Down", "Down", "Return")
        game.answer("^Changing Level$", "Escape", label="level-code-box")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2", f"a level started without its code: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
    finally:
        game.cleanup()


def main():
    args = parse_args()
    click_gives_the_board_the_keys(args)
    typing_outlasts_the_focus_timer(args)
    level_button_opens_the_menu(args)
    print("keyboard: ok")


if __name__ == "__main__":
    main()
