#!/usr/bin/python3
"""A stand-in desktop portal for the screenshot test, on the session bus:

    screenshot-portal.py OUTDIR

owns org.freedesktop.portal.Desktop and answers
org.freedesktop.portal.Screenshot.Screenshot as the desktop's portal does: the
call returns a request object's path at once, and that object's
org.freedesktop.portal.Request.Response signal then brings the address of a
picture file. The picture is one this script makes, OUTDIR/portal-shot.png: 96 x
64 pixels, four coloured quarters, so a test can compare what the app opened.
Each call's parent window and options go to OUTDIR/portal-calls.txt. Prints
"owned" once the name is its own.
"""

import struct
import sys
import zlib

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WIDTH, HEIGHT = 96, 64
QUARTERS = [(220, 40, 40), (40, 160, 60), (30, 70, 200), (240, 200, 30)]


def write_png(path):
    rows = b""
    for y in range(HEIGHT):
        row = bytearray(b"\0")
        for x in range(WIDTH):
            row += bytes(QUARTERS[(2 if y >= HEIGHT // 2 else 0) + (1 if x >= WIDTH // 2 else 0)])
        rows += bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Portal(dbus.service.Object):
    def __init__(self, bus, outdir):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.outdir = outdir
        self.requests = []

    @dbus.service.method("org.freedesktop.portal.Screenshot", in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def Screenshot(self, parent_window, options, sender=None):
        with open(self.outdir + "/portal-calls.txt", "a") as log:
            log.write("parent=%s interactive=%s\n" % (parent_window, bool(options.get("interactive", False))))
        token = str(options.get("handle_token", "t%d" % len(self.requests)))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
        self.requests.append(path)
        picture = self.outdir + "/portal-shot.png"
        write_png(picture)

        # After the call has returned, as a desktop answers once the user chose;
        # sent to the caller alone, as the desktop's portal sends it.
        def respond():
            message = dbus.lowlevel.SignalMessage(path, "org.freedesktop.portal.Request", "Response")
            message.set_destination(sender)
            message.append(dbus.UInt32(0), dbus.Dictionary({"uri": "file://" + picture}, signature="sv"),
                           signature="ua{sv}")
            self.bus.send_message(message)
            return False

        GLib.timeout_add(200, respond)
        return dbus.ObjectPath(path)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name == "version":
            return dbus.UInt32(2)
        raise dbus.exceptions.DBusException("no property " + name,
                                            name="org.freedesktop.DBus.Error.InvalidArgs")


def main():
    outdir = sys.argv[1]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
    portal = Portal(bus, outdir)
    print("owned", flush=True)
    GLib.MainLoop().run()
    del name, portal


if __name__ == "__main__":
    main()
