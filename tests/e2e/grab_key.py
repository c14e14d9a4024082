#!/usr/bin/env python3
"""Another program holding a key combination: grabs KEYSYM with the
modifiers given (control, shift, mod1 = Alt) on the root window of $DISPLAY,
prints "grabbed" once the server has it, and keeps it until killed.
    grab_key.py KEYSYM MODIFIER..."""
import ctypes
import signal
import sys

MASKS = {"shift": 1, "control": 4, "mod1": 8}
GRAB_MODE_ASYNC = 1


def main():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                             ctypes.c_int, ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no display")
    keycode = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sys.argv[1].encode()))
    if keycode == 0:
        sys.exit("no such key: " + sys.argv[1])
    modifiers = 0
    for name in sys.argv[2:]:
        modifiers |= MASKS[name]
    # Only the plain combination, as a careless program would: enough to
    # make the same grab fail for anyone else.
    x11.XGrabKey(display, keycode, modifiers, x11.XDefaultRootWindow(display), 1, GRAB_MODE_ASYNC,
                 GRAB_MODE_ASYNC)
    x11.XSync(display, 0)
    print("grabbed", flush=True)
    signal.sigwait({signal.SIGTERM, signal.SIGINT})


if __name__ == "__main__":
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
    main()
