"""The installed game: installed into a temporary root (DESTDIR) and run from its read-only program
folder by an ordinary user with a fresh home. It starts, keeps app.ini in ~/.config/cratewright,
finishes level 1 from a movement file opened through the real file dialog, and writes its error
log into ~/.local/state/cratewright; nothing is written beside the program."""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import InstalledGame, check  # noqa: E402

OPEN_BUTTON = (60, 13)
# Level 1's shipped solution; the replay plays all but its last push, the player makes that one.
SOLUTION = "urRRlldRRlldRR"
KEYS = {"l": 37, "u": 38, "r": 39, "d": 40}


def parse_args():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--artifacts", required=True)
    return ap.parse_args()


def main():
    args = parse_args()
    root = tempfile.mkdtemp(prefix="cw-install-")
    game = None
    try:
        subprocess.run(["cmake", "--install", args.build, "--prefix", "/usr"], check=True,
                       env={**os.environ, "DESTDIR": root}, stdout=subprocess.DEVNULL)
        usr = os.path.join(root, "usr")
        bin_dir = os.path.join(usr, "bin")
        for path in ("bin/cratewright", "bin/cratewright-check", "bin/cratewright-solve",
                     "share/cratewright/map/01.map", "share/icons/hicolor/scalable/apps/cratewright.svg",
                     "share/icons/hicolor/48x48/apps/cratewright.png",
                     "share/applications/example.velmorant.Cratewright.desktop",
                     "share/metainfo/example.velmorant.Cratewright.metainfo.xml",
                     "share/man/man6/cratewright.6"):
            check(os.path.exists(os.path.join(usr, path)), f"{path} was not installed")
        check(not os.path.exists(os.path.join(bin_dir, "map")), "the data was installed beside the program")
        # Read-only for everybody but root, who runs the installation.
        os.chmod(bin_dir, 0o555)
        os.chmod(root, 0o755)

        game = InstalledGame(args, "installed", os.path.join(bin_dir, "cratewright"))
        moves = os.path.join(game.home, "level1.cwm")
        with open(moves, "wb") as f:
            f.write(bytes(KEYS[c.lower()] for c in SOLUTION[:-1]))
        os.chmod(moves, 0o644)

        game.start()
        check(os.path.exists(os.path.join(game.home, ".config/cratewright/app.ini")),
              "the settings are not in ~/.config/cratewright")
        game.key("F5")
        time.sleep(0.5)
        game.click(*OPEN_BUTTON)
        game.type_into(game.find_window("^Open"), moves)
        time.sleep(len(SOLUTION) / 2 + 1.5)
        game.key("Right")
        game.answer("^Victory Dialog$", "Escape")
        check(game.wait_for_title("Cratewright v1.2 - level 2"), f"level 1 was not finished: {game.title()!r}")
        check(game.has_icon(), "the window shows no icon of its own")

        # A second start while one runs is fine: a window of its own on the same settings, and
        # closing it leaves the first game where it was.
        second = InstalledGame(args, "installed-second", game.exe)
        second.home = game.home
        try:
            second.start()
            check(second.title() == "Cratewright v1.2", f"the second window is {second.title()!r}")
            check(second.has_icon(), "the second window shows no icon of its own")
            check(second.close_window() == 0, "the second game did not close cleanly")
        finally:
            second.cleanup()
        check(game.running(), "the first game ended when the second closed")
        check(game.title() == "Cratewright v1.2 - level 2", f"the first game now shows {game.title()!r}")

        # A movement file the player may not read is an error the game reports and logs.
        locked = os.path.join(game.home, "locked.cwm")
        with open(locked, "wb") as f:
            f.write(b"\x27")
        os.chmod(locked, 0o000 if game.as_user else 0o200)
        game.click(*OPEN_BUTTON)
        game.type_into(game.find_window("^Open"), locked)
        box = game.find_window("^Error$")
        game.screenshot_window(box, "error")
        game.xdotool("windowfocus", "--sync", box)
        game.xdotool("key", "Return")
        time.sleep(0.5)
        check(game.close_window() == 0, "the installed game did not close cleanly")

        logs = glob.glob(os.path.join(game.home, ".local/state/cratewright/Except_*.log"))
        check(len(logs) == 1, f"the error log is not in ~/.local/state/cratewright: {logs}")
        with open(logs[0], "rb") as f:
            check(b"locked.cwm" in f.read(), "the log does not name the unreadable file")
        with open(os.path.join(game.home, ".config/cratewright/app.ini"), "rb") as f:
            check(b"[general]" in f.read(), "app.ini holds no settings")
        beside = sorted(os.listdir(bin_dir))
        check(beside == ["cratewright", "cratewright-check", "cratewright-server", "cratewright-solve"],
              f"files appeared beside the installed program: {beside}")

        # The installed checker reads the installed maps.
        letters = os.path.join(game.home, "level1.txt")
        with open(letters, "w") as f:
            f.write(SOLUTION)
        solved = subprocess.run([os.path.join(bin_dir, "cratewright-check"),
                                 os.path.join(usr, "share/cratewright/map/01.map"), letters], capture_output=True)
        check(solved.returncode == 0, f"cratewright-check on the installed map: {solved.stdout!r} {solved.stderr!r}")
        for validate in (["desktop-file-validate", os.path.join(usr, "share/applications/example.velmorant.Cratewright.desktop")],
                         ["appstreamcli", "validate", "--no-net",
                          os.path.join(usr, "share/metainfo/example.velmorant.Cratewright.metainfo.xml")]):
            result = subprocess.run(validate, capture_output=True, text=True)
            check(result.returncode == 0, f"{validate[0]} failed: {result.stdout}{result.stderr}")
        print("installed: ok")
    finally:
        if game:
            game.cleanup()
        if os.path.isdir(os.path.join(root, "usr/bin")):
            os.chmod(os.path.join(root, "usr/bin"), 0o755)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
