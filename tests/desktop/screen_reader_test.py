#!/usr/bin/env python3
"""grhw-editor as a screen reader meets it: on Xvfb under openbox with the accessibility bus of
at-spi2-core (run by x_session.py), the editor's elements read through AT-SPI with pyatspi, as
Orca reads them: the two windows as frames, every field box, option, button, counter and
palette picture by role, name and description, and the menus by their items' names (without
the access keys' markup). Keys from xdotool then move the focus and the palette's selection and
open File with F10, and what the reader is told follows. On the map, reached with F6, Enter
places the Player and a gunner at the keyboard cursor; the reader finds each marker as an image
in the map named with its tooltip's words, and Shift+Tab gives the Player's marker the focus
and the selection.

    x_session.py /usr/bin/python3 screen_reader_test.py path/to/grhw-editor

Needs Debian's python3-pyatspi (and so Debian's own python3).
"""

import os
import subprocess
import sys
import time

from editor_smoke_test import (WAIT_SECONDS, SmokeFailure, check, die_with_parent, wait_until)

try:
    import pyatspi
except ImportError:
    print("FAIL: pyatspi is missing (tools/dev installs python3-pyatspi; run with /usr/bin/python3)",
          file=sys.stderr)
    sys.exit(1)


def walk(element):
    yield element
    for child in element:
        if child is not None:
            yield from walk(child)


def shown(element):
    return element.getState().contains(pyatspi.STATE_SHOWING)


def described(element):
    return (element.getRoleName(), element.name, element.description)


def find_application():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == "grhw-editor":
            return application
    return None


def frame(application, title):
    for child in application:
        if child is not None and child.getRoleName() == "frame" and child.name == title:
            return child
    return None


def focused(application):
    for element in walk(application):
        if element.getState().contains(pyatspi.STATE_FOCUSED):
            return (element.getRoleName(), element.name)
    return None


def checked_option(tools):
    for element in walk(tools):
        if element.getRoleName() == "radio button" and \
                element.getState().contains(pyatspi.STATE_CHECKED):
            return element.name
    return None


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True,
                   timeout=WAIT_SECONDS)
    time.sleep(0.3)


EXPECTED_ELEMENTS = [
    ("image", "Player picture", "How a Player marker looks on the map"),
    ("radio button", "Player", "Palette: a left click on the map places the Player"),
    ("image", "Gunner picture", "How a Gunner marker looks on the map"),
    ("radio button", "Gunner", "Palette: a left click on the map places a gunner"),
    ("image", "Bunker picture", "How a Bunker marker looks on the map"),
    ("radio button", "Bunker", "Palette: a left click on the map places a bunker"),
    ("text", "Type", "Type of entry 1: 1 the Player, 2 a gunner, 3 a bunker"),
    ("text", "Rank", "Rank of entry 1"),
    ("text", "Team", "Team of entry 1"),
    ("text", "Z Pos", "Z position of entry 1 in map units, up from the map's bottom edge"),
    ("text", "X Pos", "X position of entry 1 in map units, from the map's left edge"),
    ("push button", "Previous entry", "Shows the fields of the entry before the current one"),
    ("push button", "Next entry", "Shows the fields of the entry after the current one"),
    ("label", "Current entry: 1",
     "The entry whose fields are shown; Next entry and Previous entry step through the entries"),
    ("label", "Entry count: 1", "How many entries the level holds"),
]


def the_map(application):
    for element in walk(frame(application, "Map")):
        if element.getRoleName() == "canvas" and element.name == "Map":
            return element
    return None


def markers(canvas):
    """Each marker as the reader meets it: name, and whether it is selected and focused."""
    read = []
    for element in canvas:
        if element is None or element.getRoleName() != "image":
            continue
        state = element.getState()
        read.append((element.name, state.contains(pyatspi.STATE_SELECTED),
                     state.contains(pyatspi.STATE_FOCUSED)))
    return read


def map_steps(application):
    canvas = wait_until(lambda: the_map(application), "the Map window holds no canvas \"Map\"")
    check(canvas.description.startswith("The level's markers"),
          f"the map's description reads {canvas.description!r}")
    key("F6")
    wait_until(lambda: canvas.getState().contains(pyatspi.STATE_FOCUSED),
               "F6 did not give the map the keyboard focus")
    # The Player at the cursor, the view's centre; its type's message box taken with Return.
    key("Return")
    time.sleep(0.5)
    key("Return")
    for _ in range(3):
        key("ctrl+shift+Right")
    key("Return")
    player = "Entry 1: Player, Rank 1, Team 1, X 4942, Z 5200"
    gunner = "Entry 2: Gunner, Rank 1, Team 2, X 5392, Z 5200"
    wait_until(lambda: markers(canvas) == [(player, False, False), (gunner, True, True)],
               f"the reader finds no Player and gunner on the map ({markers(canvas)})")
    key("shift+Tab")
    wait_until(lambda: markers(canvas) == [(player, True, True), (gunner, False, False)],
               f"Shift+Tab did not make the Player current ({markers(canvas)})")


def reader_steps(editor_path):
    process = subprocess.Popen([editor_path], stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
    try:
        application = wait_until(find_application,
                                 "grhw-editor never showed up on the accessibility bus")
        tools = wait_until(lambda: frame(application, "Tools"), "no frame \"Tools\"")
        check(frame(application, "Map") is not None, "no frame \"Map\"")
        check(tools.description == "The palette, the current entry's fields and the entry counter",
              f"the Tools window's description reads {tools.description!r}")

        read = [described(element) for element in walk(tools) if shown(element)]
        for expected in EXPECTED_ELEMENTS:
            check(expected in read, f"the reader finds no {expected} (it reads {read})")

        # Keys to the Tools window, activated by the window manager, not by the pointer.
        subprocess.run(["xdotool", "search", "--name", "^Tools$", "windowactivate", "--sync"],
                       check=True, timeout=WAIT_SECONDS)
        wait_until(lambda: focused(application) == ("radio button", "Player"),
                   f"the Player option is not focused at start ({focused(application)})")
        key("Down")
        wait_until(lambda: checked_option(tools) == "Gunner",
                   f"Down did not select Gunner ({checked_option(tools)} is checked)")
        check(focused(application) == ("radio button", "Gunner"), "Gunner is not focused")
        key("Up")
        wait_until(lambda: checked_option(tools) == "Player", "Up did not select the Player")
        key("Tab")
        wait_until(lambda: focused(application) == ("text", "Type"),
                   f"Tab did not reach the Type box ({focused(application)})")

        def open_menu_items():
            return [element.name for element in walk(tools)
                    if element.getRoleName() == "menu item" and shown(element)
                    and element.parent.getRoleName() == "popup menu"]

        key("F10")
        items = wait_until(open_menu_items, "F10 opened no menu")
        check(items == ["New", "Save", "Open", "Open Recent", "Open Folder\u2026", "Close"],
              f"the menu F10 opened reads {items}")
        key("Escape")
        key("Escape")
        wait_until(lambda: focused(application) == ("text", "Type"),
                   f"leaving the menu bar did not give the Type box the focus back "
                   f"({focused(application)})")

        map_steps(application)
    finally:
        process.terminate()
        process.wait(timeout=WAIT_SECONDS)


def main():
    if len(sys.argv) != 2:
        print("usage: screen_reader_test.py path/to/grhw-editor", file=sys.stderr)
        return 2
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ or "DISPLAY" not in os.environ:
        print("FAIL: no desktop session; run it under x_session.py", file=sys.stderr)
        return 1
    try:
        reader_steps(os.path.abspath(sys.argv[1]))
    except SmokeFailure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS: names, roles and descriptions read over AT-SPI; focus, options, the File "
          "menu and the markers placed and stepped through on the map followed from the keys")
    return 0


if __name__ == "__main__":
    sys.exit(main())
