"""A first run in a folder the game cannot write to, by a user whose home cannot be written either:
the player is told which folder could not be created, the reason goes to stderr too, and the game
ends with a failure status. (With a writable home the settings go there: see test_installed.)"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402


def main():
    args = parse_args()
    game = Game(args, "readonly")
    try:
        os.chmod(game.dir, 0o555)
        command = [game.exe]
        if os.geteuid() == 0:
            # root writes anywhere; run the game as an ordinary user so the folder really is closed.
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", game.exe]
        # A home of the root's, closed to the ordinary user, or one that is not there at all.
        env = {**os.environ, "HOME": "/root" if os.geteuid() == 0 else "/nonexistent/home"}
        env.pop("XDG_CONFIG_HOME", None)
        env.pop("XDG_STATE_HOME", None)
        game.proc = subprocess.Popen(command, cwd="/", stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        game.answer("^Error$", "Return", label="box", timeout=20)
        code = game.wait(10)
        err = game.proc.stderr.read().decode(errors="replace")
        check(code != 0, "the game reported success")
        check("Cannot create the folder" in err and ".config/cratewright" in err,
              f"stderr does not name the settings folder: {err!r}")
        check(not os.path.exists(game.file("app.ini")), "a settings file appeared")
        print("readonly: ok")
    finally:
        os.chmod(game.dir, 0o755)
        game.cleanup()


if __name__ == "__main__":
    main()
