"""The ribbon of the real game: the six colour schemes and both frame modes (checked and kept as
screenshots), the drawn caption bar, the key tips, the focus returning to the playfield, Esc and
restoring with the music heard through SDL's disk driver, and the nick and e-mail address reaching
app.ini.

A small window manager of our own runs beside the game, so that minimising and restoring really
happen as they do on a desktop."""
import array
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

CREAM = (254, 239, 182)
SCHEMES = [("Blue", "b"), ("Black", "a"), ("Silver", "s"), ("Caramel", "c"), ("Lilian", "l"), ("Xmas2008Blue", "x")]
# Worker at (1,1) with a free cell below it; two crates and their targets keep the level unfinished.
TWO_CRATES = "111111111\r\n130200401\r\n100200401\r\n111111111\r\n"

# Places in the window (client coordinates).
RIBBON_FREE = (900, 60, 1008, 130)  # the tab's panel right of the last group
TAB_ROW = (140, 28, 1000, 48)  # the row of the tab, right of the "Settings" tab
CAPTION_ROW = (620, 3, 900, 22)  # the caption bar between the title and the caption buttons
STATUS_FREE = (620, 786, 1000, 806)  # the status bar right of the level button
TITLE = (380, 3, 640, 23)  # where the drawn caption bar writes the title
MOVES = (264, 786, 414, 806)  # the move counter
CAPTION_DRAG = (340, 12)  # free caption bar between the quick-access buttons and the title
MINIMISE_BUTTON = (966, 12)
EFFECTS_SLIDER = (470, 68)
NICK = (775, 70)
EMAIL = (775, 100)


def mean(shot, box):
    x0, y0, x1, y1 = box
    total = [0, 0, 0]
    n = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = shot.pixel(x, y)
            for i in range(3):
                total[i] += p[i]
            n += 1
    return tuple(t / n for t in total)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def crop(shot, box):
    x0, y0, x1, y1 = box
    return [shot.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]


def contrasting(shot, box):
    """Pixels of box that stand out from the box's mean colour: text and marks."""
    m = mean(shot, box)
    return sum(1 for p in crop(shot, box) if distance(p, m) > 90)


def frameless(game):
    """Whether the window asks the window manager for no decorations (_MOTIF_WM_HINTS)."""
    out = subprocess.run(["xprop", "-id", game.window, "_MOTIF_WM_HINTS"], capture_output=True, text=True).stdout
    if "=" not in out:
        return False
    values = [int(v.strip(), 0) for v in out.split("=", 1)[1].split(",")]
    return bool(values[0] & 2) and values[2] == 0


def mapped(game):
    out = subprocess.run(["xwininfo", "-id", game.window], capture_output=True, text=True).stdout
    return "IsViewable" in out


def wait_for(condition, timeout=5, message="condition"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {message}")


def find_window_again(game):
    """Changing the frame may give the window a new X window; finds the game's window again."""
    found = game.game_windows()
    check(found, "the window is gone after the frame switch")
    game.window = found[0]


def alt(game, letter):
    """Alt alone shows the key tips; the letter then clicks or focuses its item."""
    game.key("alt")
    game.key(letter)
    time.sleep(0.4)


def schemes_and_frames(args):
    game = Game(args, "ribbon")
    try:
        game.start()
        check(frameless(game), "the window starts with a system frame")
        first = game.screenshot("scheme-Blue")
        check(contrasting(first, TITLE) > 40, "the drawn caption bar shows no title")

        # Key tips show on Alt and leave with Esc, without minimising the window.
        game.key("alt")
        tips = game.screenshot("key-tips")
        check(tips.pixels != first.pixels, "Alt showed no key tips")
        game.key("Escape")
        check(mapped(game), "Esc in the key tips minimised the window")
        check(game.screenshot("tips-gone").pixels == first.pixels, "the key tips stayed")

        colours = {}
        for frame in ("on", "off"):
            for name, letter in SCHEMES:
                alt(game, letter)
                label = f"scheme-{name}" + ("" if frame == "on" else "-frame-off")
                shot = game.screenshot(label)
                _, _, w, h = game.geometry()
                check((w, h) == (1018, 810), f"client area {w}x{h} with the frame {frame}")
                check(shot.pixel(1000, 760) == CREAM, f"the playfield moved with the frame {frame}")
                colours[(frame, name)] = (mean(shot, RIBBON_FREE) + mean(shot, TAB_ROW), mean(shot, STATUS_FREE),
                                          mean(shot, CAPTION_ROW))
                if frame == "on":
                    check(contrasting(shot, TITLE) > 40, f"{name}: no title on the caption bar")
                elif name == "Blue":
                    check(contrasting(shot, TITLE) == 0, "the caption bar is still drawn with the system frame")
            if frame == "on":
                alt(game, "r")
                find_window_again(game)
                check(not frameless(game), "the system frame did not come back")

        for frame in ("on", "off"):
            for i, (a, _) in enumerate(SCHEMES):
                for b, _ in SCHEMES[i + 1:]:
                    ra, sa, ca = colours[(frame, a)]
                    rb, sb, cb = colours[(frame, b)]
                    check(distance(ra, rb) > 8, f"ribbon alike in {a} and {b} ({ra} / {rb})")
                    check(distance(sa, sb) > 8, f"status bar alike in {a} and {b} ({sa} / {sb})")
                    if frame == "on":
                        check(distance(ca, cb) > 8, f"caption bar alike in {a} and {b}")
        # The ribbon's colours are the same in both frame modes; only the caption bar changes.
        for name, _ in SCHEMES:
            check(distance(colours[("on", name)][0], colours[("off", name)][0]) < 3, f"{name}: ribbon changed")
            check(distance(colours[("on", name)][1], colours[("off", name)][1]) < 3, f"{name}: status changed")

        # Two clicks on "Ribbon Form" bring the drawn frame back.
        alt(game, "r")
        find_window_again(game)
        check(frameless(game), "the drawn frame did not come back")

        # The drawn caption bar moves the window; a double click on it does nothing.
        x0, y0, _, _ = game.geometry()
        game.xdotool("mousemove", "--sync", str(x0 + CAPTION_DRAG[0]), str(y0 + CAPTION_DRAG[1]))
        game.xdotool("mousedown", "1")
        for step in range(1, 5):
            game.xdotool("mousemove", "--sync", str(x0 + CAPTION_DRAG[0] + 10 * step),
                         str(y0 + CAPTION_DRAG[1] + 8 * step))
            time.sleep(0.05)
        game.xdotool("mouseup", "1")
        time.sleep(0.3)
        x1, y1, _, _ = game.geometry()
        check((x1 - x0, y1 - y0) == (40, 32), f"dragging the caption bar moved the window by {(x1 - x0, y1 - y0)}")
        game.click(*CAPTION_DRAG)
        game.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.3)
        check(game.geometry()[:2] == (x1, y1) and mapped(game), "a double click on the caption bar did something")

        # The caption bar's minimise button iconifies the window; mapping it again restores it.
        game.click(*MINIMISE_BUTTON)
        wait_for(lambda: not mapped(game), message="the window to minimise")
        game.xdotool("windowmap", game.window)
        wait_for(lambda: mapped(game), message="the window to come back")
        check(game.close_window() == 0, "the game did not close cleanly")
    finally:
        game.cleanup()


def focus_returns(args):
    game = Game(args, "ribbon-focus", maps={1: TWO_CRATES})
    try:
        game.start()
        game.key("F5")
        time.sleep(0.5)
        before = game.screenshot("focus-start")
        # Into the effects slider: the arrow now moves the slider, not the worker.
        game.click(*EFFECTS_SLIDER)
        game.xdotool("key", "Down")
        time.sleep(0.3)
        held = game.screenshot("focus-slider")
        check(crop(held, MOVES) == crop(before, MOVES), "the worker moved while the slider had the keyboard")
        # 1.2 seconds after the last use of the ribbon the arrows reach the playfield again.
        time.sleep(1.4)
        game.xdotool("key", "Down")
        time.sleep(0.4)
        after = game.screenshot("focus-back")
        check(crop(after, MOVES) != crop(before, MOVES), "the arrow did not move the worker after 1.2 s")
        check(game.close_window() == 0, "the game did not close cleanly")
    finally:
        game.cleanup()


def loud_samples(path, start, end):
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read(max(0, end - start) // 2 * 2)
    samples = array.array("h", data)
    return sum(1 for s in samples if abs(s) > 300), len(samples)


def minimise_and_music(args):
    game = Game(args, "ribbon-music")
    heard = os.path.join(game.dir, "heard.raw")
    try:
        game.start(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": heard})
        time.sleep(2.0)
        size = os.path.getsize
        a = size(heard)
        time.sleep(1.5)
        loud, n = loud_samples(heard, a, size(heard))
        check(loud > 2000, f"the intro music is not heard ({loud} loud of {n})")

        for how in ("Esc", "the window manager"):
            if how == "Esc":
                game.key("Escape")
            else:
                game.xdotool("windowminimize", game.window)
            wait_for(lambda: not mapped(game), message=f"minimising by {how}")
            time.sleep(0.3)
            a = size(heard)
            time.sleep(1.5)
            loud, n = loud_samples(heard, a, size(heard))
            check(loud == 0, f"music still heard while minimised by {how} ({loud} loud of {n})")
            game.xdotool("windowmap", game.window)
            wait_for(lambda: mapped(game), message="restoring")
            time.sleep(0.3)
            a = size(heard)
            time.sleep(1.5)
            loud, n = loud_samples(heard, a, size(heard))
            check(loud > 2000, f"the music did not resume after restoring ({loud} loud of {n})")
        check(game.close_window() == 0, "the game did not close cleanly")
    finally:
        game.cleanup()


def player_details(args):
    def run(label, field, text):
        game = Game(args, label)
        try:
            game.start()
            game.click(*field)
            game.xdotool("key", "ctrl+a", "BackSpace")
            game.xdotool("type", "--delay", "60", text)
            time.sleep(0.3)
            game.click(*(NICK if field == EMAIL else EMAIL))  # leave the field
            check(game.close_window() == 0, "the game did not close cleanly")
            with open(game.file("app.ini"), "rb") as f:
                return f.read().decode("latin-1").replace("\r\n", "\n")
        finally:
            game.cleanup()

    ini = run("ribbon-nick", NICK, "Zed")
    check("\nNick=Zed\n" in ini, f"the typed nick is not in app.ini: {ini!r}")
    ini = run("ribbon-email-refused", EMAIL, "a-b@x.y")
    check("\nEmail=\n" in ini, f"an address that cannot match reached app.ini: {ini!r}")
    ini = run("ribbon-email", EMAIL, "ab@cd.efg")
    check("\nEmail=ab@cd.efg\n" in ini, f"the typed address is not in app.ini: {ini!r}")


def main():
    args = parse_args()
    wm = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "miniwm.py")],
                          stdout=subprocess.PIPE, text=True)
    try:
        check(wm.stdout.readline().strip() == "ready", "the window manager did not start")
        schemes_and_frames(args)
        focus_returns(args)
        minimise_and_music(args)
        player_details(args)
    finally:
        wm.terminate()
        wm.wait(5)
    print("ribbon: ok")


if __name__ == "__main__":
    main()
