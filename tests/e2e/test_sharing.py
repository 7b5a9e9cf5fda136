"""Sharing in the real game with the real sharing server: the player finishes level 1 by moves,
chooses "Share My Path with Others" in the victory dialog, the game posts to the server named in
app.ini and uploads the recording; the server's page of level 1 then lists the player's nick (and
never the e-mail address), and the listed solution downloads as the keys that were played."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

# Level 1's shipped solution, as keys.
SOLUTION = "urRRlldRRlldRR"
KEYS = {"l": "Left", "u": "Up", "r": "Right", "d": "Down"}
CODES = {"l": 37, "u": 38, "r": 39, "d": 40}


def start_server(program, folder):
    server = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--database", os.path.join(folder, "db.sqlite")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    found = re.match(r"Listening on (http://127\.0\.0\.1:\d+)/", line)
    if not found:
        server.kill()
        raise AssertionError(f"the server did not start: {line!r} {server.stderr.read()!r}")
    return server, found.group(1)


def main():
    args = parse_args()
    folder = tempfile.mkdtemp(prefix="cw-e2e-server-")
    server, address = start_server(os.path.join(os.path.dirname(args.game), "cratewright-server"), folder)
    game = Game(args, "sharing")
    try:
        with open(game.file("app.ini"), "w", newline="") as f:
            f.write("[general]\r\nlast_victory=0\r\nMidiDevice=\r\nWavDevice=\r\nNick=Crate <Mover>\r\n"
                    f"Email=mover@example.org\r\nSubmitUrl={address}/submit\r\n")
        game.start()
        game.key("F5")
        time.sleep(0.5)
        game.key(*(KEYS[c.lower()] for c in SOLUTION))
        # "Share My Path with Others" is chosen (the last action chosen), O.K. has the focus.
        game.answer("^Victory Dialog$", "Return", label="dialog")
        box = game.answer("^Information$", label="thanks", timeout=20)
        game.xdotool("key", "Return")
        game.wait_gone(box)
        check(game.wait_for_title("Cratewright v1.2 - level 2"), f"the game did not go on: {game.title()!r}")

        page = urllib.request.urlopen(f"{address}/level/1", timeout=10).read().decode()
        check("Crate &lt;Mover&gt;" in page, "the level's page does not list the player's nick, escaped")
        check("mover@example.org" not in page, "the level's page shows the e-mail address")
        check(f">{len(SOLUTION)}<" in page, "the level's page does not show the move count")
        ids = re.findall(r"/solution/(\d+)\.cwm", page)
        check(len(ids) == 1, f"the page lists {len(ids)} downloads")
        recording = urllib.request.urlopen(f"{address}/solution/{ids[0]}.cwm", timeout=10).read()
        check(recording == bytes(CODES[c.lower()] for c in SOLUTION), "the stored recording differs from the keys played")
        # The page as a browser shows it, among the artifacts (the README shows a copy of it).
        if shutil.which("chromium"):
            for name, url in (("level-page", f"{address}/level/1"), ("replay", f"{address}/replay/{ids[0]}#solved")):
                shot = os.path.join(args.artifacts, f"sharing-{name}.png")
                subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                f"--user-data-dir={folder}/browser", f"--screenshot={shot}",
                                "--window-size=900,640", "--virtual-time-budget=3000", url],
                               check=True, capture_output=True, timeout=60)
                check(os.path.getsize(shot) > 0, f"the browser made no screenshot of {url}")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("sharing: ok")
    finally:
        game.cleanup()
        server.kill()
        server.wait()
        subprocess.run(["rm", "-rf", folder], check=False)


if __name__ == "__main__":
    main()
