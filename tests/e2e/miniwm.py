"""A very small window manager for window tests under Xvfb.

It does what the game needs from a real one and nothing more: it maps windows that ask to be
mapped, grants their size and position requests, and minimises (iconifies) and restores them the
ICCCM way: a WM_CHANGE_STATE message to the root window iconifies a window (it is unmapped and its
WM_STATE becomes Iconic), and a later request to map it restores it (WM_STATE Normal). It draws no
frames.

Run it as a process of its own (python3 miniwm.py) in the X session; it prints "ready" once it
manages the root window and runs until it is terminated (SIGTERM ends it at once).
"""
import ctypes
import ctypes.util
import sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong

SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20
MAP_REQUEST = 20
CONFIGURE_REQUEST = 23
CLIENT_MESSAGE = 33
PROP_MODE_REPLACE = 0
NORMAL_STATE = 1
ICONIC_STATE = 3


class XMapRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", Window), ("window", Window)]


class XConfigureRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", Window), ("window", Window),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", Window), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmaprequest", XMapRequestEvent),
                ("xconfigurerequest", XConfigureRequestEvent), ("xclient", XClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


class XWindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", Window), ("stack_mode", ctypes.c_int)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
x11.XMapWindow.argtypes = [ctypes.c_void_p, Window]
x11.XUnmapWindow.argtypes = [ctypes.c_void_p, Window]
x11.XConfigureWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_uint, ctypes.POINTER(XWindowChanges)]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int,
                                ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]

other_wm = False


@ERROR_HANDLER
def _ignore_errors(display, event):
    # Windows vanish while their requests are under way; that is no reason to stop managing.
    global other_wm
    other_wm = True
    return 0


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("miniwm: cannot open the display")
    x11.XSetErrorHandler(_ignore_errors)
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
    x11.XSync(display, 0)
    if other_wm:
        sys.exit("miniwm: another window manager is running")
    wm_state = x11.XInternAtom(display, b"WM_STATE", 0)
    wm_change_state = x11.XInternAtom(display, b"WM_CHANGE_STATE", 0)

    def set_state(window, state):
        data = (ctypes.c_long * 2)(state, 0)
        x11.XChangeProperty(display, window, wm_state, wm_state, 32, PROP_MODE_REPLACE, data, 2)

    print("ready", flush=True)
    event = XEvent()
    while True:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == MAP_REQUEST:
            window = event.xmaprequest.window
            set_state(window, NORMAL_STATE)
            x11.XMapWindow(display, window)
            print(f"map {window}", flush=True)
        elif event.type == CONFIGURE_REQUEST:
            req = event.xconfigurerequest
            changes = XWindowChanges(req.x, req.y, req.width, req.height, req.border_width, req.above, req.detail)
            x11.XConfigureWindow(display, req.window, req.value_mask & 0x7f, ctypes.byref(changes))
        elif event.type == CLIENT_MESSAGE and event.xclient.message_type == wm_change_state:
            if event.xclient.data[0] == ICONIC_STATE:
                window = event.xclient.window
                set_state(window, ICONIC_STATE)
                x11.XUnmapWindow(display, window)
                print(f"iconify {window}", flush=True)
        x11.XFlush(display)


if __name__ == "__main__":
    main()
