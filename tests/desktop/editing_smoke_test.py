#!/usr/bin/env python3
"""Editing with the real pointer and keys: grhw-editor on Xvfb under openbox, driven by xdotool.

Place the Player and a gunner, drag the gunner with the pointer far past the map's left and
bottom edges (it must stop at the edge of the drawing area), drag it again and take that back
with Ctrl+Z pressed in the Map window; close the Map window with the window manager's Alt+F4
(the question about unsaved changes must come, and Escape must keep the program), File > Save
and compare the bytes; then Ctrl+Z and Ctrl+Y back to the saved level, and Alt+F4 on the Tools
window must end the program at once, asking nothing.

    editing_smoke_test.py path/to/grhw-editor

Shares the desktop, the waits and the failure report with editor_smoke_test.py.
"""

import os
import subprocess
import sys
import time

from editor_smoke_test import (GUNNER_AT, MESSAGE_BOX, PLAYER_AT, WAIT_SECONDS, SmokeFailure,
                               check, check_saved_file, on_a_desktop, place_first_player,
                               save_through_the_dialog, smoke_main)

# Dragged past the map's left and bottom edges, the gunner stops at left 0 and top 9600 - 645
# twips: X Pos 0, Z Pos 10000 - 8955.
EXPECTED_FILE = b"1\r\n1\r\n1\r\n1500\r\n7900\r\n\r\n2\r\n1\r\n2\r\n0\r\n1045\r\n"


def drag(editor, map_window, start, end, steps=12):
    """Presses the left button at `start` (pixels of the Map window's client area), moves the
    pointer to `end` in steps, and releases it there; `end` may lie outside the window."""
    left, top = editor.client_position(map_window)
    editor.xdotool("mousemove", str(left + start[0]), str(top + start[1]))
    time.sleep(0.3)
    editor.xdotool("mousedown", "1")
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        editor.xdotool("mousemove", str(left + x), str(top + y))
        time.sleep(0.03)
    time.sleep(0.2)
    editor.xdotool("mouseup", "1")
    time.sleep(0.5)


def run_smoke(editor_path, work):
    on_a_desktop(editor_path, work,
                 lambda _desktop, editor, tools, map_window:
                 editing_steps(work, editor, tools, map_window))


def editing_steps(work, editor, tools, map_window):
    process = editor.process

    place_first_player(editor, map_window, PLAYER_AT)
    editor.click(map_window, *GUNNER_AT)

    # The gunner's marker is 41 x 43 pixels; it is grabbed in its middle.
    grabbed = (GUNNER_AT[0] + 20, GUNNER_AT[1] + 21)
    # The drawing area's height at 100 %; the status line lies below it.
    height = 640
    drag(editor, map_window, grabbed, (-150, height + 150))
    dropped = (20, height - 43 + 21)
    drag(editor, map_window, dropped, (dropped[0] + 200, dropped[1] - 100))
    editor.activate(map_window)
    editor.keys("ctrl+z")
    time.sleep(0.3)

    # The window manager's close: the question comes, and Escape keeps the program.
    before = set(editor.visible_windows())
    editor.keys("alt+F4")
    question = editor.wait_for_window(MESSAGE_BOX, besides=before)
    editor.activate(question)
    editor.keys("Escape")
    editor.wait_until_gone(question, "the question about unsaved changes")
    check(process.poll() is None, "Cancel on the question ended grhw-editor")

    saved = os.path.join(work, "saved", "level001.txt")
    save_through_the_dialog(editor, tools, saved)
    check_saved_file(saved, EXPECTED_FILE)

    # Away from the saved level and back: Close asks nothing then.
    editor.activate(map_window)
    editor.keys("ctrl+z", "ctrl+y")
    editor.activate(tools)
    editor.keys("alt+F4")
    try:
        status = process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise SmokeFailure("closing the saved level's Tools window did not end grhw-editor "
                           f"(shown: {editor.visible_windows()})") from None
    check(status == 0, f"grhw-editor ended with status {status} after its window closed")


def main():
    return smoke_main("editing_smoke_test.py", run_smoke, "grhw-editing-smoke-",
                      "PASS: dragged with the pointer and kept inside the map, Ctrl+Z in the Map "
                      "window, the question on closing with Escape for Cancel, saved byte-exact, "
                      "closed unasked")


if __name__ == "__main__":
    sys.exit(main())
