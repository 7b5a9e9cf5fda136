"""Start-up of the real game: the window, the cream playfield, the intro banner, the status bar,
the first-run settings file and a clean close."""
import array
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

CREAM = (254, 239, 182)


def near(rgb, target, tol=6):
    return all(abs(a - b) <= tol for a, b in zip(rgb, target))


def main():
    args = parse_args()
    game = Game(args, "startup")
    try:
        game.start()
        check(game.title() == "Cratewright v1.2", f"caption is {game.title()!r}")
        _, _, w, h = game.geometry()
        check((w, h) == (1018, 810), f"client area is {w}x{h}")

        shot = game.screenshot("intro")
        # The playfield starts 147 pixels down; its lower right part is plain cream.
        check(shot.pixel(1000, 760) == CREAM, f"playfield pixel is {shot.pixel(1000, 760)}")
        check(shot.count(600, 600, 1018, 780, lambda p: p == CREAM) == 418 * 180, "playfield is not all cream")
        # The intro banner: red letters on a light yellow panel, with pink-red shadow layers.
        red = shot.count(59, 191, 1018, 320, lambda p: p[0] > 200 and p[1] < 40 and p[2] < 40)
        yellow = shot.count(59, 191, 1018, 320, lambda p: near(p, (255, 255, 130)))
        shadow = shot.count(59, 191, 1018, 320, lambda p: p[0] > 150 and 40 < p[1] < 110 and 40 < p[2] < 110)
        check(red > 5000, f"only {red} red banner pixels")
        check(yellow > 5000, f"only {yellow} light yellow banner pixels")
        check(shadow > 2000, f"only {shadow} shadow pixels")
        # The status bar at the bottom carries dark text in its three panels.
        def text_pixels(x0, x1):
            return shot.count(x0, 786, x1, 806, lambda p: sum(p) < 450)

        blue_link = shot.count(0, 782, 250, 810, lambda p: p[2] > 180 and p[0] < 90 and p[1] < 90)
        check(blue_link > 30, f"the maker's link is not blue ({blue_link} pixels)")
        check(text_pixels(255, 420) > 40, "the moves panel shows no text")
        check(text_pixels(420, 600) > 40, "the level panel shows no text")

        # Arrow keys before the first level change nothing on screen.
        game.key("Right", "Down", "c")
        again = game.screenshot("after-keys")
        check(again.pixels == shot.pixels, "keys before the first level changed the window")

        # Closing through the frame needs no confirmation and writes the first-run settings.
        code = game.close_window()
        check(code == 0, f"exit status {code}")
        with open(game.file("app.ini"), "rb") as f:
            ini = f.read().decode("latin-1").replace("\r\n", "\n")
        check("[general]\nlast_victory=0\nMidiDevice=" in ini, f"app.ini is {ini!r}")
    finally:
        game.cleanup()

    # The close command on the quick-access bar asks first; Cancel keeps the game running.
    game = Game(args, "close-command")
    try:
        game.start()
        close_button = (165, 13)
        game.click(*close_button)
        box = game.answer("^Confirm$", "Escape")
        game.wait_gone(box)
        check(game.running(), "Cancel ended the game")
        game.click(*close_button)
        game.answer("^Confirm$", "Return", label="confirm")
        check(game.wait() == 0, "Yes did not end the game cleanly")
    finally:
        game.cleanup()
    # With a sound device (SDL's disk driver writes what it plays to a file) the intro piece plays.
    game = Game(args, "intro-music")
    try:
        heard = os.path.join(game.dir, "heard.raw")
        game.start(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": heard})
        time.sleep(3)
        check(game.close_window() == 0, "the game did not close cleanly")
        with open(heard, "rb") as f:
            samples = array.array("h", f.read()[: 4 * 44100 * 4 // 2 * 2])
        loud = sum(1 for s in samples if abs(s) > 300)
        check(len(samples) > 44100, f"only {len(samples)} samples were played")
        check(loud > 2000, f"the intro music is silent ({loud} loud samples of {len(samples)})")
    finally:
        game.cleanup()
    print("startup: ok")


if __name__ == "__main__":
    main()
