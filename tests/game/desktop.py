#!/usr/bin/env python3
"""What the window tests ask of the X display and of a saved game, through the X library itself.

  desktop.py pixel WINDOW X Y     prints the red, green and blue of that pixel of the window
  desktop.py close WINDOW         asks the window to close, as a window manager's close button does
  desktop.py setting FOLDER NAME  prints a setting of the game saved in that data folder, as JSON
"""
import base64
import ctypes
import json
import sys
import zlib


def display():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                            ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x.XOpenDisplay(None)
    if not connection:
        sys.exit("There is no display")
    return x, connection


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("size", ctypes.c_long * 24)]


def pixel(window, x, y):
    lib, connection = display()
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    image = lib.XGetImage(connection, window, x, y, 1, 1, all_planes, z_pixmap)
    if not image:
        sys.exit("The window cannot be read")
    value = lib.XGetPixel(image, 0, 0)
    print((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)
    lib.XCloseDisplay(connection)


def close(window):
    lib, connection = display()
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = lib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = lib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    lib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    lib.XFlush(connection)
    lib.XCloseDisplay(connection)


def setting(folder, name):
    with open(f"{folder}/prefs.json", encoding="utf-8") as prefs:
        saved = json.load(prefs)["Slot1"]
    text = saved if saved.startswith("{") else base64.b64decode(saved)
    if isinstance(text, bytes):
        text = zlib.decompress(text, 31 if text.startswith(b"\x1f\x8b") else -15)
    game = json.loads(text)
    settings = game["GameSettings"]
    print(json.dumps((json.loads(settings) if isinstance(settings, str) else settings)[name]))


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "pixel":
        pixel(int(arguments[0], 0), int(arguments[1]), int(arguments[2]))
    elif command == "close":
        close(int(arguments[0], 0))
    elif command == "setting":
        setting(arguments[0], arguments[1])
    else:
        sys.exit(__doc__)
