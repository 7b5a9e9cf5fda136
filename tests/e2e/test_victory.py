"""Finishing levels in the real game: the victory dialog with the next level's code, saving the
solution from it, C, and winning the game after level 21."""
import http.server
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from gamedriver import Game, check, parse_args  # noqa: E402

# Worker at (1,1); one crate at (2,2) with its target at (3,2): Down, Right solves it.
SMALL = "1111111\r\n1300011\r\n1024101\r\n1111111\r\n"


class SubmitServer(http.server.ThreadingHTTPServer):
    """A submission server on 127.0.0.1 that keeps every request it gets."""

    def __init__(self):
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                server.requests.append((self.path, body))
                if self.path.startswith("/submit"):
                    upload = f"http://127.0.0.1:{server.server_address[1]}/upload"
                    reply = f"\"Thanks for your path!\",1,{upload}\r\n".encode()
                else:
                    reply = b"stored"
                self.send_response(200)
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", 0), Handler)


def share(args):
    """"Share My Path with Others" against a local server shows the server's own text."""
    server = SubmitServer()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    game = Game(args, "share", maps={1: SMALL, 2: SMALL})
    try:
        with open(game.file("app.ini"), "w", newline="") as f:
            f.write("[general]\r\nlast_victory=0\r\nMidiDevice=\r\nWavDevice=\r\nNick=Tom Smith\r\n"
                    f"Email=tom@example.org\r\nSubmitUrl=http://127.0.0.1:{server.server_address[1]}/submit.php\r\n")
        game.start()
        game.key("F5")
        game.key("Down", "Right")
        game.answer("^Victory Dialog$", "Return")
        result = game.find_window("^Information$", timeout=20)
        shot = game.screenshot_window(result, "result")
        # The box is wide enough for the server's text, not just for "No Results".
        width = int(subprocess.run(["identify", "-format", "%w", shot], capture_output=True, text=True).stdout)
        check(width > 170, f"the result box is only {width} pixels wide: not the server's text?")
        game.xdotool("windowfocus", "--sync", result)
        game.xdotool("key", "Return")  # after the check, so the box was measured while it was up
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 2", f"after sharing: {game.title()!r}")
        paths = [path for path, _ in server.requests]
        check(paths == ["/submit.php", "/upload"], f"the server got {paths}")
        form = server.requests[0][1]
        check(form == b"level=001&moves=000002&nick=Tom%20Smith&email=tom@example.org", f"form body {form!r}")
        check(b"\x28\x27" in server.requests[1][1], "the upload does not hold the two keys")
        check(game.close_window() == 0, "the game did not close cleanly")
    finally:
        server.shutdown()
        game.cleanup()


def main():
    args = parse_args()
    share(args)
    game = Game(args, "victory", maps={level: SMALL for level in range(1, 22)})
    try:
        # The last winner action chosen was "Save My Path On Disk", so the dialog preselects it.
        with open(game.file("app.ini"), "w", newline="") as f:
            f.write("[general]\r\nlast_victory=1\r\nMidiDevice=\r\nWavDevice=\r\nNick=tester\r\nEmail=\r\n")
        game.start()
        game.key("F5")
        game.key("Down", "Right")
        game.answer("^Victory Dialog$", "Return", label="dialog")  # O.K. has the focus
        saver = game.find_window("Save")
        # An older solution is there already: the game replaces it without asking whether to.
        target = os.path.join(game.dir, "from-dialog.cwm")
        with open(target, "wb") as f:
            f.write(b"old solution")
        game.type_into(saver, target)
        deadline = time.time() + 5
        while os.path.getsize(target) != 2 and time.time() < deadline:
            time.sleep(0.1)
        with open(target, "rb") as f:
            check(f.read() == bytes([40, 39]), "the dialog saved other bytes than the keys played (or asked first)")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 2", f"after level 1: {game.title()!r}")

        # C finishes a level at once; closing the dialog through its frame takes no action.
        game.key("c")
        game.answer("^Victory Dialog$", "Escape")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 3", f"after C: {game.title()!r}")

        # Level 21 opens with its code; finishing it wins the game and play returns to level 1.
        game.choose_level(21)
        game.type_into(game.find_window("Changing Level"), "Beacon")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 21", f"after the code: {game.title()!r}")
        game.key("c")
        game.answer("^Victory Dialog$", "Escape", label="last-dialog")
        game.answer("^Information$", "Return", label="won")
        time.sleep(0.5)
        check(game.title() == "Cratewright v1.2 - level 1", f"after the game was won: {game.title()!r}")
        check(game.close_window() == 0, "the game did not close cleanly")
        print("victory: ok")
    finally:
        game.cleanup()


if __name__ == "__main__":
    main()
