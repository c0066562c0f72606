#!/usr/bin/env python3
"""A desktop of its own for a command: Xvfb, openbox, a D-Bus session bus and the accessibility
bus of at-spi2-core on it, enabled, as on the desktop of a designer who uses a screen reader.

    x_session.py COMMAND [ARGUMENT...]

The command runs with DISPLAY and DBUS_SESSION_BUS_ADDRESS set, on Qt's xcb platform, with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (Qt's bridge serves screen readers without one having said it
runs) and its own HOME and XDG folders; its status is this script's. Everything started is
stopped afterwards.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from editor_smoke_test import WAIT_SECONDS, Desktop, SmokeFailure, die_with_parent


def start_session_bus(desktop):
    """A D-Bus session bus for the desktop's processes; its address goes into desktop.env."""
    read_end, write_end = os.pipe()
    desktop._spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                   os.path.join(desktop.work, "dbus.log"), pass_fds=(write_end,))
    os.close(write_end)
    deadline = time.monotonic() + WAIT_SECONDS
    address = b""
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while not address.endswith(b"\n") and time.monotonic() < deadline:
            chunk = pipe.read(256)
            if not chunk:
                break
            address += chunk
    address = address.decode().strip()
    if not address:
        raise SmokeFailure("dbus-daemon did not start a session bus (see dbus.log)")
    desktop.env["DBUS_SESSION_BUS_ADDRESS"] = address
    desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    # A desktop session starts the accessibility bus and, with a screen reader, says it is
    # enabled; Qt's bridge only watches for the bus, it never starts it.
    bus = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"]
    desktop.run(bus + ["org.a11y.Bus.GetAddress"])
    desktop.run(bus + ["org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                       "string:IsEnabled", "variant:boolean:true"])
    return address


def main():
    if len(sys.argv) < 2:
        print("usage: x_session.py COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    for tool in ("Xvfb", "openbox", "dbus-daemon", "dbus-send", "/usr/libexec/at-spi-bus-launcher"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (tools/dev installs it)", file=sys.stderr)
            return 1
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped from outside"))
    work = tempfile.mkdtemp(prefix="grhw-x-session-")
    desktop = Desktop(work)
    try:
        desktop.start()
        start_session_bus(desktop)
        status = subprocess.run(sys.argv[1:], env=desktop.env, preexec_fn=die_with_parent).returncode
    except SmokeFailure as failure:
        print(f"FAIL: {failure} (logs in {work})", file=sys.stderr)
        return 1
    finally:
        desktop.stop()
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"the command ended with status {status} (logs in {work})", file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
