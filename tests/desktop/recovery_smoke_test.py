#!/usr/bin/env python3
"""Unsaved work outlives the editor's end from outside: grhw-editor on Xvfb under openbox.

Place the Player and a gunner with the pointer (the titles must say "Tools*" and "Map*"), wait
a second and send SIGTERM: the editor must end at once with status 143, asking nothing. The next
start must ask whether to restore that level; Return (Restore) brings it back, unsaved. SIGHUP
then ends it with status 129, and the next start asks again. After that Restore the X server is
killed under the editor; on a new X server the next start asks once more, and File > Save of the
restored level writes the bytes the first editor's level had.

    recovery_smoke_test.py path/to/grhw-editor

Shares the desktop, the waits and the failure report with editor_smoke_test.py.
"""

import os
import signal
import subprocess
import sys
import time

from editor_smoke_test import (EXPECTED_FILE, GUNNER_AT, MESSAGE_BOX, PLAYER_AT, WAIT_SECONDS,
                               Desktop, Editor, SmokeFailure, check, check_saved_file,
                               close_with_file_menu, place_first_player, save_through_the_dialog,
                               smoke_main, wait_until)

# The recovery file is at most a second behind the last change.
RECOVERY_LAG_SECONDS = 1.5


def start_editor(desktop, editor_path, log_name):
    editor = Editor(desktop, desktop.spawn([editor_path], log_name))
    tools = editor.wait_for_window("Tools")
    map_window = editor.wait_for_window("Map")
    time.sleep(0.5)
    return editor, tools, map_window


def check_titles(editor, tools, map_window, tools_title, map_title):
    def titles():
        names = editor.visible_windows()
        return names.get(tools), names.get(map_window)

    try:
        wait_until(lambda: titles() == (tools_title, map_title), "")
    except SmokeFailure:
        raise SmokeFailure(f"the windows are titled {titles()!r}, not "
                           f"{(tools_title, map_title)!r}") from None


def restore_at_start(editor, tools, map_window):
    """The restore question must come at start; Return presses Restore, its default button."""
    question = editor.wait_for_window(MESSAGE_BOX, besides={tools, map_window})
    editor.activate(question)
    editor.keys("Return")
    editor.wait_until_gone(question, "the restore question")
    check_titles(editor, tools, map_window, "Tools*", "Map*")


def end_with_signal(editor, number, what):
    editor.process.send_signal(number)
    try:
        status = editor.process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise SmokeFailure(f"{what} did not end grhw-editor (a question may be open)") from None
    check(status == 128 + number, f"grhw-editor ended with status {status} after {what}, "
                                  f"not {128 + number}")


def run_smoke(editor_path, work):
    desktop = Desktop(work)
    try:
        desktop.start()
        editor, tools, map_window = start_editor(desktop, editor_path, "editor.log")
        place_first_player(editor, map_window, PLAYER_AT)
        editor.click(map_window, *GUNNER_AT)
        check_titles(editor, tools, map_window, "Tools*", "Map*")
        time.sleep(RECOVERY_LAG_SECONDS)
        end_with_signal(editor, signal.SIGTERM, "SIGTERM")

        editor, tools, map_window = start_editor(desktop, editor_path, "editor-2.log")
        restore_at_start(editor, tools, map_window)
        end_with_signal(editor, signal.SIGHUP, "SIGHUP")

        editor, tools, map_window = start_editor(desktop, editor_path, "editor-3.log")
        restore_at_start(editor, tools, map_window)
        time.sleep(RECOVERY_LAG_SECONDS)
        # The X server dies under the editor, which then ends as Qt ends it.
        desktop.processes[0].kill()
        try:
            editor.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise SmokeFailure("grhw-editor kept running without its X server") from None
    except SmokeFailure:
        desktop.screenshot("failure.png")
        raise
    finally:
        desktop.stop()

    desktop = Desktop(work)
    try:
        desktop.start()
        editor, tools, map_window = start_editor(desktop, editor_path, "editor-4.log")
        restore_at_start(editor, tools, map_window)
        saved = os.path.join(work, "saved", "level001.txt")
        save_through_the_dialog(editor, tools, saved)
        check_saved_file(saved, EXPECTED_FILE)
        check_titles(editor, tools, map_window, "level001.txt \u2014 Tools",
                     "level001.txt \u2014 Map")
        close_with_file_menu(editor, tools)
        leftovers = [name for name in os.listdir(os.path.join(work, "state", "grhw-editor",
                                                              "recovery"))
                     if name.endswith(".recovery")]
        check(not leftovers, f"recovery files left after a saved level's close: {leftovers}")
    except SmokeFailure:
        desktop.screenshot("failure.png")
        raise
    finally:
        desktop.stop()


def main():
    return smoke_main("recovery_smoke_test.py", run_smoke, "grhw-recovery-smoke-",
                      "PASS: SIGTERM and SIGHUP ended the editor at once with 128 + the signal, a "
                      "killed X server too, and each next start restored the unsaved level")


if __name__ == "__main__":
    sys.exit(main())
