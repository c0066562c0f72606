#!/usr/bin/env python3
"""The Problems list on a real X server: grhw-editor on Xvfb under openbox, driven by xdotool.

The editor starts with a level whose entry 2 has an X Pos of U+202E and "0005" (a box shows
"5000"). F8 in the Map window shows the Problems panel below the map (the screenshot
problems.png is taken then) with the keyboard focus in its list; Home and Return on its one row
make the Tools window active with entry 2's X Pos box focused and its text selected, so the
keys "5000" typed then replace it; File > Save must write exactly that.

    problems_smoke_test.py path/to/grhw-editor

Shares the desktop, the waits and the failure report with editor_smoke_test.py.
"""

import os
import subprocess
import sys
import time

from editor_smoke_test import (MESSAGE_BOX, check, check_saved_file, close_message_box,
                               close_with_file_menu, on_a_desktop, save_through_the_dialog,
                               smoke_main, wait_until)

LEVEL = "1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n\u202e0005\r\n5500\r\n".encode()
EXPECTED_FILE = b"1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n5000\r\n5500\r\n"


def lower_quarter(editor, window, name):
    """The pixels of the window's lower quarter, above the status line, as the screen shows
    them now."""
    shot = os.path.join(editor.desktop.work, name)
    editor.desktop.run(["import", "-window", "root", shot])
    left, top = editor.client_position(window)
    width, height = editor.client_size(window)
    crop = f"{width}x{height // 4}+{left}+{top + height // 2}"
    result = subprocess.run(["convert", shot, "-crop", crop, "+repage", "rgb:-"],
                            capture_output=True, env=editor.desktop.env, timeout=30)
    check(result.returncode == 0, f"convert could not read {shot}")
    return result.stdout


def problems_steps(work):
    def steps(desktop, editor, _tools, _map_window):
        # The level given at start, in a second editor: the first one has nothing to keep.
        editor.process.terminate()
        editor.process.wait(timeout=10)
        level = os.path.join(work, "level.txt")
        with open(level, "wb") as file:
            file.write(LEVEL)
        editor = type(editor)(desktop, desktop.spawn([editor.process.args[0], level],
                                                     "editor-level.log"))
        tools = editor.wait_for_window("Tools")
        map_window = editor.wait_for_window("Map")
        close_message_box(editor, editor.wait_for_window(MESSAGE_BOX), "the open's message")

        editor.activate(map_window)
        editor.xdotool("mousemove", "0", "0")
        time.sleep(0.5)
        before = lower_quarter(editor, map_window, "before-f8.png")
        editor.keys("F8")
        time.sleep(0.8)
        check(lower_quarter(editor, map_window, "problems.png") != before,
              "F8 showed no Problems panel below the map")

        editor.keys("Home", "Return")
        wait_until(lambda: desktop.run(["xdotool", "getactivewindow"],
                                       check=False).strip() == str(tools),
                   "Return on the Problems row did not bring up the Tools window")
        time.sleep(0.3)
        editor.xdotool("type", "--delay", "40", "5000")
        time.sleep(0.3)
        saved = os.path.join(work, "saved", "level001.txt")
        save_through_the_dialog(editor, tools, saved)
        check_saved_file(saved, EXPECTED_FILE)
        close_with_file_menu(editor, tools)
    return steps


def main():
    return smoke_main("problems_smoke_test.py",
                      lambda editor_path, work: on_a_desktop(editor_path, work,
                                                             problems_steps(work)),
                      "grhw-problems-smoke-",
                      "PASS: F8 showed the Problems panel with the focus in its list; Return "
                      "on its row focused the field with its text selected; typed over and "
                      "saved byte-exact")


if __name__ == "__main__":
    sys.exit(main())
