#!/usr/bin/env python3
"""Working on several entries on a real screen: grhw-editor on Xvfb under openbox, driven by
xdotool. Two gunners are selected with a rectangle drawn on the empty map, then one of them is
dragged far past the map's right edge: both move by the same offset, stopped where the outer one
meets the edge, which File > Save writes. Ctrl+C on the map puts them on the X clipboard; a second
editor process pastes them with Ctrl+V on its own map and saves them, 150 twips right of and
below where they stood, kept inside the drawing area.

    selection_smoke_test.py path/to/grhw-editor

Shares the desktop, the waits and the failure report with editor_smoke_test.py.
"""

import os
import sys
import time

from editor_smoke_test import (PLAYER_AT, Editor, check, check_saved_file, on_a_desktop,
                               save_through_the_dialog, smoke_main)
from map_view_smoke_test import place_first_player

# Two gunners, in the Map window's pixels at 100 % (15 twips each): left, top corners.
GUNNERS_AT = ((300, 200), (400, 300))
MARKER_SIZE = (41, 43)

# Gunner 3 stops at the right edge (9885 - 615 twips) and takes gunner 2 with it; both go 30
# pixels down.
MOVED_FILE = (b"1\r\n1\r\n1\r\n1500\r\n7900\r\n\r\n"
              b"2\r\n1\r\n2\r\n7770\r\n6550\r\n\r\n"
              b"2\r\n1\r\n2\r\n9270\r\n5050\r\n")
# Pasted 150 twips right of and below the copied ones, the second kept inside the area.
PASTED_FILE = (b"1\r\n1\r\n1\r\n1500\r\n7900\r\n\r\n"
               b"2\r\n1\r\n2\r\n7920\r\n6400\r\n\r\n"
               b"2\r\n1\r\n2\r\n9270\r\n4900\r\n")


def press_and_move(editor, window, start, end, steps=10):
    """The left button pressed at `start`, moved in steps to `end` (window pixels, which may lie
    outside the window) and released there."""
    editor.xdotool("mousemove", "--window", str(window), str(start[0]), str(start[1]))
    time.sleep(0.3)
    editor.xdotool("mousedown", "1")
    time.sleep(0.1)
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        editor.xdotool("mousemove", "--window", str(window), str(x), str(y))
        time.sleep(0.05)
    time.sleep(0.2)
    editor.xdotool("mouseup", "1")
    time.sleep(0.6)


def selection_steps(editor_path, work):
    def steps(desktop, editor, tools, map_window):
        place_first_player(editor, map_window, PLAYER_AT)
        for left, top in GUNNERS_AT:
            editor.click(map_window, left, top)
        # From the empty map above and left of the gunners to below and right of them.
        press_and_move(editor, map_window, (250, 150), (480, 380))
        desktop.screenshot("rectangle-selected.png")
        # Gunner 2 grabbed at its centre and taken 600 pixels right, beyond the window.
        left, top = GUNNERS_AT[0]
        centre = (left + MARKER_SIZE[0] // 2, top + MARKER_SIZE[1] // 2)
        press_and_move(editor, map_window, centre, (centre[0] + 600, centre[1] + 30))
        desktop.screenshot("group-dragged.png")
        saved = os.path.join(work, "first", "level001.txt")
        save_through_the_dialog(editor, tools, saved)
        check_saved_file(saved, MOVED_FILE)

        # The drop kept both selected: Ctrl+C on the map copies them.
        editor.activate(map_window)
        editor.xdotool("mousemove", "--window", str(map_window), "600", "600")
        editor.keys("ctrl+c")
        time.sleep(0.5)

        # A second editor, the first still running and owning the clipboard.
        second = Editor(desktop, desktop.spawn([editor_path], "editor-second.log"))
        second_tools = second.wait_for_window("Tools")
        second_map = second.wait_for_window("Map")
        time.sleep(0.5)
        place_first_player(second, second_map, PLAYER_AT)
        second.activate(second_map)
        second.keys("ctrl+v")
        time.sleep(0.5)
        desktop.screenshot("pasted.png")
        pasted = os.path.join(work, "second", "level001.txt")
        save_through_the_dialog(second, second_tools, pasted)
        check_saved_file(pasted, PASTED_FILE)
        check(editor.process.poll() is None, "the first editor ended")
    return steps


def run_smoke(editor_path, work):
    on_a_desktop(editor_path, work, selection_steps(editor_path, work))


def main():
    return smoke_main("selection_smoke_test.py", run_smoke, "grhw-selection-smoke-",
                      "PASS: two gunners selected with a rectangle, dragged together past the "
                      "map's edge and saved; copied with Ctrl+C, pasted with Ctrl+V in a second "
                      "editor and saved there")


if __name__ == "__main__":
    sys.exit(main())
