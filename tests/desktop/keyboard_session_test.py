#!/usr/bin/env python3
"""A session with the keyboard alone: grhw-editor on Xvfb under openbox, driven by xdotool key
presses only; the pointer never moves and nothing is clicked.

From the Map window, which is active at start, F10 reaches the Tools window's menu bar; Escape
twice leaves it with the Player option focused; the arrow keys select Gunner and the Player
again; Ctrl+O opens a prepared level through Qt's own file dialog (its path typed); Tab reaches
the Rank box of entry 1, whose text is replaced; Ctrl+S saves through the dialog and the bytes
are compared; Ctrl+N, then Ctrl+O opens the saved file again, and Ctrl+S saves it once more to a
second file, which must hold the same bytes. Then, after Ctrl+N, F6 reaches the map, where the
keyboard cursor (Ctrl+Shift and the arrow keys) and Return place the Player, two gunners and,
the Menu key and Shift+F10 switching the palette there and back, a bunker between them;
F6 goes back to the Tools window, a gunner's rank is typed, and the level is saved, opened again
after New and saved again to the same bytes. Ctrl+Q ends the program with status 0, asking
nothing. Alt+F and its item's key take File > New on the way.

    keyboard_session_test.py path/to/grhw-editor

Shares the desktop, the waits and the failure report with editor_smoke_test.py.
"""

import os
import subprocess
import sys
import time

from editor_smoke_test import (MESSAGE_BOX, SAVE_DIALOG, WAIT_SECONDS, SmokeFailure, check,
                               check_saved_file,
                               on_a_desktop, smoke_main, wait_until)

OPEN_DIALOG = "dialog:Open"
PREPARED_FILE = b"1\r\n1\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n3000\r\n5500\r\n"
# The same level with the Player's rank 7, typed into its box.
EDITED_FILE = b"1\r\n7\r\n1\r\n1500\r\n8000\r\n\r\n2\r\n1\r\n2\r\n3000\r\n5500\r\n"
# Placed with the keyboard cursor: the Player at the view's centre (4942, 4800), a gunner 300 map
# units to the right, a bunker 300 below that, and a gunner of rank 5 300 to the left of it.
PLACED_FILE = (b"1\r\n1\r\n1\r\n4942\r\n5200\r\n\r\n2\r\n1\r\n2\r\n5242\r\n5200\r\n\r\n"
               b"3\r\n1\r\n2\r\n5242\r\n4900\r\n\r\n2\r\n5\r\n2\r\n4942\r\n4900\r\n")


def pointer(editor):
    return editor.xdotool("getmouselocation").split(" window:")[0]


def active_window(editor):
    text = editor.desktop.run(["xdotool", "getactivewindow"], check=False).strip()
    return int(text) if text.isdigit() else None


def keys(editor, *names):
    """Key presses to whatever window has the keyboard, as a person's."""
    for name in names:
        editor.xdotool("key", "--clearmodifiers", name)
        time.sleep(0.3)


def close_message_with_the_keyboard(editor, before, what):
    box = editor.wait_for_window(MESSAGE_BOX, besides=before)
    wait_until(lambda: active_window(editor) == box, f"{what} did not take the keyboard")
    keys(editor, "Return")
    editor.wait_until_gone(box, what)


def answer_dialog_with_the_keyboard(editor, title, path):
    """Types `path` into Qt's file dialog, which has the keyboard, and takes it with Return."""
    dialog = editor.wait_for_window(title)
    wait_until(lambda: active_window(editor) == dialog, f'the "{title}" dialog has no keyboard')
    time.sleep(0.3)
    editor.xdotool("type", "--delay", "20", path)
    time.sleep(0.3)
    keys(editor, "Return")
    editor.wait_until_gone(dialog, f'the "{title}" dialog')


def open_with_the_keyboard(editor, path, rule_message):
    """Ctrl+O, the path typed. Into the fresh editor, whose entry 1 holds "Text1", the open
    sets the Player's type, whose rule shows a message; after New it holds 1 already."""
    before = set(editor.visible_windows())
    keys(editor, "ctrl+o")
    answer_dialog_with_the_keyboard(editor, OPEN_DIALOG, path)
    if rule_message:
        close_message_with_the_keyboard(editor, before, "the message of the open")


def save_with_the_keyboard(editor, path):
    before = set(editor.visible_windows())
    keys(editor, "ctrl+s")
    close_message_with_the_keyboard(editor, before, "the Save reminder")
    answer_dialog_with_the_keyboard(editor, SAVE_DIALOG, path)
    wait_until(lambda: os.path.exists(path), f"Save wrote no file at {path}")
    time.sleep(0.3)


def place_with_the_keyboard(editor, tools, map_window, work):
    """The Player, two gunners and a bunker placed on the map from the keyboard: F6 goes to the
    map, whose keyboard cursor starts at the view's centre; Ctrl+Shift and the arrow keys move
    it, Return and the keypad's Enter place there, the Menu key and Shift+F10 switch the palette. F6 goes back to the Tools window, where a field is
    edited; saved, opened again after New, saved again."""
    # A fresh level: the one before was saved, so New asks nothing.
    keys(editor, "ctrl+n")
    keys(editor, "F6")
    wait_until(lambda: active_window(editor) == map_window, "F6 did not bring the Map window forward")
    keys(editor, "Return")
    keys(editor, "ctrl+shift+Right", "ctrl+shift+Right", "Return")
    # The Menu key switches the palette to Bunker, Shift+F10 back to Gunner, once each.
    keys(editor, "Menu", "ctrl+shift+Down", "ctrl+shift+Down", "KP_Enter")
    keys(editor, "shift+F10", "ctrl+shift+Left", "ctrl+shift+Left", "Return")
    keys(editor, "F6")
    wait_until(lambda: active_window(editor) == tools, "F6 did not bring the Tools window back")
    # The Type box of entry 4, the current one, has the focus; Tab goes on to Rank.
    keys(editor, "Tab", "ctrl+a", "5")
    placed = os.path.join(work, "saved", "004.txt")
    save_with_the_keyboard(editor, placed)
    check_saved_file(placed, PLACED_FILE)

    # Ctrl+N, Ctrl+O: the saved level again, saved once more to the same bytes.
    keys(editor, "ctrl+n")
    open_with_the_keyboard(editor, placed, rule_message=False)
    again = os.path.join(work, "saved", "005.txt")
    save_with_the_keyboard(editor, again)
    check_saved_file(again, PLACED_FILE)


def keyboard_steps(work, editor, tools, map_window):
    start_pointer = pointer(editor)
    prepared = os.path.join(work, "levels", "001.txt")
    os.makedirs(os.path.dirname(prepared))
    with open(prepared, "wb") as file:
        file.write(PREPARED_FILE)
    os.makedirs(os.path.join(work, "saved"))

    check(active_window(editor) == map_window, "the Map window is not the active one at start")
    keys(editor, "F10")
    editor.wait_for_window("menu")
    check(active_window(editor) == tools, "F10 did not bring the Tools window forward")
    keys(editor, "Escape", "Escape")
    wait_until(lambda: "menu" not in editor.visible_windows().values(), "Escape left the menu open")

    # The options: Down selects Gunner, Up the Player again.
    keys(editor, "Down", "Up")

    open_with_the_keyboard(editor, prepared, rule_message=True)
    # The Type box the open's message came from has the focus; Tab goes on to Rank.
    keys(editor, "Tab", "ctrl+a", "7")
    first = os.path.join(work, "saved", "002.txt")
    save_with_the_keyboard(editor, first)
    check_saved_file(first, EDITED_FILE)

    # Alt+F, N: File > New; the level was saved, so nothing is asked.
    keys(editor, "alt+f")
    editor.wait_for_window("menu")
    keys(editor, "n")
    open_with_the_keyboard(editor, first, rule_message=False)
    second = os.path.join(work, "saved", "003.txt")
    save_with_the_keyboard(editor, second)
    check_saved_file(second, EDITED_FILE)

    place_with_the_keyboard(editor, tools, map_window, work)

    keys(editor, "ctrl+q")
    try:
        status = editor.process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise SmokeFailure("Ctrl+Q did not end grhw-editor") from None
    check(status == 0, f"grhw-editor ended with status {status} after Ctrl+Q")
    check(pointer(editor) == start_pointer, "the pointer moved during a keyboard-only session")


def run_session(editor_path, work):
    on_a_desktop(editor_path, work,
                 lambda _desktop, editor, tools, map_window:
                 keyboard_steps(work, editor, tools, map_window))


def main():
    return smoke_main("keyboard_session_test.py", run_session, "grhw-keyboard-",
                      "PASS: F10 from the Map window, the options by arrow keys, opened, edited, "
                      "saved, new, opened again and saved through Qt's dialogs, the Player, gunners "
                      "and a bunker placed from the keyboard, closed with Ctrl+Q, the pointer never "
                      "moved")


if __name__ == "__main__":
    sys.exit(main())
