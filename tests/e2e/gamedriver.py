"""Drives the real game binary under an X server: start it in a fresh folder, find its window,
press keys, take screenshots and read their pixels."""
import argparse
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile
import time


def parse_args():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--artifacts", required=True)
    return ap.parse_args()


class Screenshot:
    """A screenshot as raw RGB pixels (read from a binary PPM)."""

    def __init__(self, ppm: bytes):
        # P6 header: magic, width, height, maxval, each separated by whitespace.
        parts = []
        pos = 0
        while len(parts) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not ppm[pos:pos + 1].isspace():
                pos += 1
            parts.append(ppm[start:pos])
        if parts[0] != b"P6":
            raise ValueError("not a binary PPM")
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = ppm[pos + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def count(self, x0, y0, x1, y1, predicate):
        """How many pixels of the rectangle [x0, x1) x [y0, y1) satisfy predicate((r, g, b))."""
        n = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                if predicate(self.pixel(x, y)):
                    n += 1
        return n


class Game:
    """One run of the game in a folder of its own, so its app.ini and log stay out of the build."""

    def __init__(self, args, name, maps=None):
        """maps: {level: map text} written over the game's own level maps."""
        self.args = args
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="cw-e2e-")
        shutil.copytree(args.data, self.dir, dirs_exist_ok=True)
        os.makedirs(os.path.join(self.dir, "map"), exist_ok=True)
        for level, text in (maps or {}).items():
            with open(os.path.join(self.dir, "map", f"{level:02d}.map"), "w", newline="") as f:
                f.write(text)
        self.exe = os.path.join(self.dir, "cratewright")
        shutil.copy2(args.game, self.exe)
        os.makedirs(args.artifacts, exist_ok=True)
        self.proc = None
        self.window = None

    def start(self, timeout=20, env=None):
        """Starts the game from another folder, so it must find its data beside itself."""
        return self.launch([self.exe], {**os.environ, **(env or {})}, timeout)

    def launch(self, command, env, timeout):
        """Runs command from / and waits for the game's window: a new one, when another copy of the
        game is already showing its own."""
        showing = set(self.game_windows())
        self.proc = subprocess.Popen(command, cwd="/", stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                out, err = self.proc.communicate()
                raise RuntimeError(f"game exited early ({self.proc.returncode}): {err.decode(errors='replace')}")
            new = [w for w in self.game_windows() if w not in showing]
            if new:
                self.window = new[0]
                time.sleep(1.0)  # let the first paint settle
                return self.window
            time.sleep(0.2)
        raise RuntimeError("the game's window did not appear")

    @staticmethod
    def visible_windows(name="."):
        """Ids of the visible windows whose title matches name (a regular expression)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True)
        return found.stdout.split() if found.returncode == 0 else []

    @classmethod
    def game_windows(cls):
        return cls.visible_windows("^Cratewright")

    def has_icon(self):
        """Whether the window hands the desktop an icon of its own (_NET_WM_ICON)."""
        out = subprocess.run(["xprop", "-id", self.window, "_NET_WM_ICON"], capture_output=True, text=True).stdout
        return "Icon (" in out

    def wait_for_title(self, title, timeout=20):
        """True once the window's title is title."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.title() == title:
                return True
            time.sleep(0.2)
        return False

    def xdotool(self, *argv):
        return subprocess.run(["xdotool", *argv], check=True, capture_output=True, text=True).stdout

    def title(self):
        return self.xdotool("getwindowname", self.window).strip()

    def geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        out = subprocess.run(["xwininfo", "-id", self.window], check=True, capture_output=True, text=True).stdout
        values = {}
        for line in out.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"])

    def key(self, *keys):
        # There is no window manager under Xvfb, so the window is focused directly and the keys
        # go through the X server's test extension like real key presses.
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.3)

    def screenshot(self, label):
        """A screenshot of the client area, also saved as a PNG among the artifacts."""
        x, y, w, h = self.geometry()
        png = os.path.join(self.args.artifacts, f"{self.name}-{label}.png")
        subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", png], check=True)
        ppm = subprocess.run(["convert", png, "ppm:-"], check=True, capture_output=True).stdout
        return Screenshot(ppm)

    def close_window(self, timeout=10):
        """Closes the window as its frame's close button does: WM_DELETE_WINDOW."""
        send_wm_delete(int(self.window))
        return self.wait(timeout)

    def click(self, x, y):
        """Clicks at client position (x, y)."""
        wx, wy, _, _ = self.geometry()
        self.xdotool("mousemove", "--sync", str(wx + x), str(wy + y))
        self.xdotool("click", "1")
        time.sleep(0.3)

    def find_window(self, name, timeout=10):
        """Waits for a visible top-level window whose title matches name (a regular expression)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            ids = [w for w in self.visible_windows(name) if w != self.window]
            if ids:
                time.sleep(0.3)
                return ids[0]
            time.sleep(0.1)
        raise RuntimeError(f"no window named {name!r} appeared")

    def wait_gone(self, window, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if window not in self.visible_windows():
                return
            time.sleep(0.1)
        raise RuntimeError(f"window {window} did not go away")

    def screenshot_window(self, window, label):
        png = os.path.join(self.args.artifacts, f"{self.name}-{label}.png")
        subprocess.run(["import", "-window", window, png], check=True)
        return png

    def type_into(self, window, text, then="Return"):
        """Types text into the focused field of window, then presses a key."""
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("type", "--delay", "30", text)
        if then:
            self.xdotool("key", then)
        time.sleep(0.5)

    def choose_level(self, level):
        """Opens the status bar's level menu and picks the button of the given level."""
        self.click(490, 796)  # the drop-down arrow of the level button
        time.sleep(0.5)
        self.xdotool("key", *(["Down"] * level), "Return")

    def answer(self, name, *keys, label=None, timeout=10):
        """Waits for the window called name, screenshots it when label is given, presses keys in it."""
        window = self.find_window(name, timeout)
        if label:
            self.screenshot_window(window, label)
        self.xdotool("windowfocus", "--sync", window)
        if keys:
            self.xdotool("key", *keys)
        return window

    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise

    def file(self, name):
        return os.path.join(self.dir, name)

    def cleanup(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class InstalledGame(Game):
    """An installed copy of the game, run as it is installed: from its own read-only folder, as an
    ordinary user (nobody, when the tests run as root) with a fresh home folder of its own."""

    def __init__(self, args, name, exe):
        self.args = args
        self.name = name
        self.exe = exe
        self.dir = tempfile.mkdtemp(prefix="cw-e2e-home-")
        self.home = self.dir
        os.makedirs(args.artifacts, exist_ok=True)
        self.proc = None
        self.window = None
        self.as_user = []
        if os.geteuid() == 0:
            # Root writes into any folder, so the game would never have to look for another place.
            shutil.chown(self.home, "nobody", "nogroup")
            os.chmod(self.home, 0o755)
            self.as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]

    def start(self, timeout=20, env=None):
        clean = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        clean.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.home})
        clean.update(env or {})
        return self.launch([*self.as_user, self.exe], clean, timeout)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_wm_delete(window):
    """Asks a window to close the way a window manager does when its close button is pressed."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.display = display
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def check(condition, message):
    if not condition:
        raise AssertionError(message)
