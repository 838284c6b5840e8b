#!/usr/bin/python3
"""Prints every startup-notification message that clients send to the root window of $DISPLAY,
one a line, as a launcher or a window manager receives them. Prints "ready" first, once it
listens."""
import sys

from Xlib import X, display

screen = display.Display()
root = screen.screen().root
begin = screen.intern_atom("_NET_STARTUP_INFO_BEGIN")
more = screen.intern_atom("_NET_STARTUP_INFO")
# The messages go to the root window with the property-change mask.
root.change_attributes(event_mask=X.PropertyChangeMask)
screen.sync()
print("ready", flush=True)

pending = {}  # the message so far, per sending window: it comes in pieces of 20 bytes
while True:
    event = screen.next_event()
    if event.type != X.ClientMessage or event.client_type not in (begin, more):
        continue
    _, data = event.data
    piece = bytes(data)
    if event.client_type == begin:
        pending[event.window.id] = b""
    elif event.window.id not in pending:
        continue
    text = pending[event.window.id] + piece
    if b"\0" in text:
        print(text.split(b"\0")[0].decode("utf-8", "replace"), flush=True)
        del pending[event.window.id]
    else:
        pending[event.window.id] = text
