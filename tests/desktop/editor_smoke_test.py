#!/usr/bin/env python3
"""The real grhw-editor on a real X server (Xvfb) under a real window manager (openbox).

Driven as a user drives it, with pointer and key events from xdotool: both windows' WM_CLASS must
name the desktop entry's StartupWMClass; maximize the Tools window
from its title bar and see it turned back, place the Player and a gunner on the Map (the Player's
Type message must be transient for the Map window), File > Save (the reminder must be transient
for the Tools window) through Qt's own file dialog by typing a path, compare the file's bytes,
and end with File > Close; then start the editor with that file, whose Type message must be
transient for the Tools window, and close it again.

    editor_smoke_test.py path/to/grhw-editor

Every wait has a deadline (SMOKE_WAIT seconds, 15 unless set); a failure prints one line saying
what did not happen and keeps its work folder: the display number, the logs, the properties of
the windows shown and a screenshot (when ImageMagick is there). Every process it started is
stopped, and dies with it in any case.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT_SECONDS = float(os.environ.get("SMOKE_WAIT", "15"))

# The Player at (100, 140) and a gunner at (200, 300) on the map, in pixels: 15 twips each, and
# Z Pos counts up from the map's bottom edge at 10000 twips.
PLAYER_AT = (100, 140)
GUNNER_AT = (200, 300)
EXPECTED_FILE = b"1\r\n1\r\n1\r\n1500\r\n7900\r\n\r\n2\r\n1\r\n2\r\n3000\r\n5500\r\n"

MESSAGE_BOX = "dialog:"  # a message box carries no title of its own
SAVE_DIALOG = "dialog:Save As"


class SmokeFailure(Exception):
    pass


def die_with_parent():
    """Runs in each child before exec: the child gets SIGTERM when this script dies, however."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGTERM)


class Desktop:
    """Xvfb on a display number of its own, openbox on it, and the processes started there."""

    def __init__(self, work, screen="1280x1024", scale=None):
        # The editor's recovery files go to work/state, the test's own, whichever display runs.
        self.work = work
        self.screen = screen
        self.scale = scale
        self.processes = []
        self.display = None
        self.env = None

    def start(self):
        read_end, write_end = os.pipe()
        # -displayfd: the server picks a free display number and writes it, so parallel runs
        # and other servers on the machine never collide.
        self._spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.screen}x24", "-dpi", "96",
             "-nolisten", "tcp", "-noreset"],
            os.path.join(self.work, "xvfb.log"), pass_fds=(write_end,))
        os.close(write_end)
        number = self._read_display_number(read_end)
        self.display = f":{number}"
        with open(os.path.join(self.work, "display"), "w") as file:
            file.write(self.display + "\n")
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.work,
                        XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                        XDG_STATE_HOME=os.path.join(self.work, "state"),
                        XDG_RUNTIME_DIR=self.work, QT_QPA_PLATFORM="xcb")
        # Qt's own dialogs and look, whatever desktop the machine has.
        for name in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"):
            self.env.pop(name, None)
        if self.scale is not None:
            self.env["QT_SCALE_FACTOR"] = str(self.scale)
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_until(self._window_manager_running, "openbox did not start managing the display")

    def _read_display_number(self, read_end):
        deadline = time.monotonic() + WAIT_SECONDS
        text = b""
        os.set_blocking(read_end, False)
        while time.monotonic() < deadline and not text.endswith(b"\n"):
            try:
                chunk = os.read(read_end, 16)
            except BlockingIOError:
                chunk = None
            if chunk == b"":
                break
            if chunk:
                text += chunk
            elif self.processes[0].poll() is not None:
                break
            else:
                time.sleep(0.05)
        os.close(read_end)
        if not text.strip().isdigit():
            raise SmokeFailure("Xvfb did not start (see xvfb.log)")
        return int(text)

    def _window_manager_running(self):
        result = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in result

    def _spawn(self, command, log_path, pass_fds=()):
        with open(log_path, "wb") as log:
            process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, env=self.env, cwd=self.work,
                                       pass_fds=pass_fds, preexec_fn=die_with_parent)
        self.processes.append(process)
        return process

    def spawn(self, command, log_name):
        return self._spawn(command, os.path.join(self.work, log_name))

    def run(self, command, check=True):
        try:
            result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                    timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise SmokeFailure(f"{' '.join(command)} did not finish in {WAIT_SECONDS} s") from None
        if check and result.returncode != 0:
            raise SmokeFailure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def screenshot(self, name):
        if self.display is not None and shutil.which("import"):
            self.run(["import", "-window", "root", os.path.join(self.work, name)], check=False)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def wait_until(condition, failure, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SmokeFailure(failure)
        time.sleep(0.1)


class Editor:
    """The editor's windows, found and driven from outside the program."""

    def __init__(self, desktop, process):
        self.desktop = desktop
        self.process = process

    def xdotool(self, *arguments):
        return self.desktop.run(["xdotool", *arguments])

    def visible_windows(self):
        """Visible windows of the editor's process, by X window id, with their titles; a
        dialog's title is marked with a leading "dialog:", an open menu is named "menu"."""
        if self.process.poll() is not None:
            raise SmokeFailure(f"grhw-editor ended early with status {self.process.returncode}")
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.process.pid)], check=False)
        windows = {}
        for line in found.split():
            window = int(line)
            properties = self.desktop.run(
                ["xprop", "-id", str(window), "WM_NAME", "_NET_WM_WINDOW_TYPE"], check=False)
            match = re.search(r'WM_NAME\(\w+\) = "(.*)"', properties)
            name = match.group(1) if match else ""
            # An open menu is the one window that the window manager does not manage; its type
            # is not a reliable sign, as Qt gives a menu's window shown again the normal type.
            details = self.desktop.run(["xwininfo", "-id", str(window)], check=False)
            if "Override Redirect State: yes" in details:
                name = "menu"
            elif "_NET_WM_WINDOW_TYPE_DIALOG" in properties:
                name = "dialog:" + name
            windows[window] = name
        return windows

    def wait_for_window(self, title, besides=()):
        def found():
            for window, name in self.visible_windows().items():
                if name == title and window not in besides:
                    return window
            return None

        try:
            return wait_until(found, "")
        except SmokeFailure:
            windows = self.visible_windows()
            shown = ", ".join(f'{window:#x} "{name}"' for window, name in windows.items())
            with open(os.path.join(self.desktop.work, "windows.txt"), "w") as listing:
                for window in windows:
                    listing.write(self.desktop.run(["xprop", "-id", str(window)], check=False))
            raise SmokeFailure(f'the window "{title}" of grhw-editor did not appear '
                               f"(shown: {shown})") from None

    def wait_until_gone(self, window, what):
        wait_until(lambda: window not in self.visible_windows(), f"{what} did not close")

    def click(self, window, x, y):
        # The pointer first moves there and rests, so the press is not read as part of a double
        # click with the one before.
        self.xdotool("mousemove", "--window", str(window), str(x), str(y))
        time.sleep(0.3)
        self.xdotool("click", "1")
        time.sleep(0.6)

    def activate(self, window):
        # Either call fails now and then while the window manager is between two windows; the
        # deadline decides.
        self.desktop.run(["xdotool", "windowactivate", str(window)], check=False)
        wait_until(lambda: self.desktop.run(["xdotool", "getactivewindow"],
                                            check=False).strip() == str(window),
                   f"the window manager did not activate window {window:#x}")

    def keys(self, *names):
        for name in names:
            self.xdotool("key", name)
            time.sleep(0.1)

    def choose_from_file_menu(self, tools, downs=0, ups=0):
        """Opens File with the pointer and takes its item `downs` places down (or `ups` places
        up, from the bottom) with the keys."""
        self.activate(tools)
        self.click(tools, 19, 8)
        self.wait_for_window("menu")
        self.keys(*(["Down"] * downs + ["Up"] * ups), "Return")

    def transient_for(self, window):
        text = self.desktop.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], check=False)
        match = re.search(r"window id # (0x[0-9a-fA-F]+)", text)
        return int(match.group(1), 16) if match else None

    def window_state(self, window):
        return self.desktop.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)

    def client_position(self, window):
        """The client area's top-left corner on the screen (xdotool's getwindowgeometry counts
        the window manager's frame twice)."""
        text = self.desktop.run(["xwininfo", "-id", str(window)])
        x = re.search(r"Absolute upper-left X: +(-?\d+)", text).group(1)
        y = re.search(r"Absolute upper-left Y: +(-?\d+)", text).group(1)
        return int(x), int(y)

    def client_size(self, window):
        text = self.desktop.run(["xwininfo", "-id", str(window)])
        width = re.search(r"Width: (\d+)", text).group(1)
        height = re.search(r"Height: (\d+)", text).group(1)
        return int(width), int(height)


def window_name(window):
    return "no window" if window is None else f"window {window:#x}"


def check(condition, failure):
    if not condition:
        raise SmokeFailure(failure)


def check_transient_for(editor, window, owner, owner_name, what):
    """`window` (a message box, say) belongs to `owner`, the window called `owner_name`."""
    found = editor.transient_for(window)
    check(found == owner, f"{what} is transient for {window_name(found)}, not for "
                          f"the {owner_name} {owner:#x}")


def close_message_box(editor, box, what):
    editor.activate(box)
    editor.keys("Return")
    editor.wait_until_gone(box, what)


def place_first_player(editor, map_window, at):
    """A click on the map places the Player, whose Type message is closed."""
    editor.activate(map_window)
    before = set(editor.visible_windows())
    editor.click(map_window, *at)
    close_message_box(editor, editor.wait_for_window(MESSAGE_BOX, besides=before),
                      "the Player's Type message")


def close_with_file_menu(editor, tools):
    """File > Close, opened with the pointer and taken with its access key C, ends the program
    at once, with status 0."""
    editor.activate(tools)
    editor.click(tools, 19, 8)
    editor.wait_for_window("menu")
    editor.keys("c")
    try:
        status = editor.process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise SmokeFailure("File > Close did not end grhw-editor") from None
    check(status == 0, f"grhw-editor ended with status {status} after File > Close")


def maximize_is_turned_back(editor, tools):
    """Double-clicks the Tools title bar (openbox maximizes on it) and watches the state."""
    size = editor.client_size(tools)
    changes = os.path.join(editor.desktop.work, "tools-state.log")
    # Every change of the state, the short maximized one too; line-buffered so none is lost.
    spy = editor.desktop.spawn(
        ["stdbuf", "-oL", "xprop", "-id", str(tools), "-spy", "_NET_WM_STATE"], "tools-state.log")
    try:
        time.sleep(0.3)
        # The title bar stands above the client area; its middle is free of buttons.
        x, y = editor.client_position(tools)
        editor.xdotool("mousemove", str(x + 60), str(y - 8))
        time.sleep(0.3)
        editor.xdotool("click", "--repeat", "2", "--delay", "80", "1")

        def seen():
            with open(changes, encoding="utf-8", errors="replace") as log:
                return log.read()

        wait_until(lambda: "MAXIMIZED" in seen(),
                   "openbox never maximized the Tools window, so turning it back was not tried")
        wait_until(lambda: seen().rstrip().endswith("=") and editor.client_size(tools) == size,
                   "the Tools window stayed maximized")
    finally:
        spy.terminate()
        spy.wait(timeout=5)


def type_into_the_save_dialog(editor, tools, path):
    """Answers the save dialog, which must be transient for the Tools window, with `path` (its
    folder is made first) and waits for the file."""
    dialog = editor.wait_for_window(SAVE_DIALOG)
    check(editor.transient_for(dialog) == tools,
          "the save dialog is not transient for the Tools window")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    editor.activate(dialog)
    editor.xdotool("type", "--delay", "20", path)
    time.sleep(0.3)
    editor.keys("Return")
    editor.wait_until_gone(dialog, "the save dialog")
    wait_until(lambda: os.path.exists(path), f"Save wrote no file at {path}")
    time.sleep(0.3)


def save_through_the_dialog(editor, tools, path):
    """File > Save (second item): the reminder, transient for the Tools window, then the
    dialog answered with `path`."""
    before = set(editor.visible_windows())
    editor.choose_from_file_menu(tools, downs=2)
    reminder = editor.wait_for_window(MESSAGE_BOX, besides=before)
    check_transient_for(editor, reminder, tools, "Tools window", "the Save reminder")
    close_message_box(editor, reminder, "the Save reminder")
    type_into_the_save_dialog(editor, tools, path)


def check_saved_file(path, expected):
    with open(path, "rb") as file:
        written = file.read()
    check(written == expected, f"the saved file holds {written!r}, expected {expected!r}")


def on_a_desktop(editor_path, work, steps, screen="1280x1024", scale=None):
    """Starts Xvfb (a screen of `screen` pixels) and openbox, then grhw-editor on them, with
    QT_SCALE_FACTOR `scale` when given, and runs steps(desktop, editor, tools, map_window) once
    both windows are up; on a failure the screen is kept as failure.png beside the logs. The
    desktop is stopped whatever happens."""
    desktop = Desktop(work, screen, scale)
    try:
        desktop.start()
        editor = Editor(desktop, desktop.spawn([editor_path], "editor.log"))
        tools = editor.wait_for_window("Tools")
        map_window = editor.wait_for_window("Map")
        time.sleep(0.5)
        steps(desktop, editor, tools, map_window)
    except SmokeFailure:
        desktop.screenshot("failure.png")
        raise
    finally:
        desktop.stop()


def smoke_main(script, run_smoke, work_prefix, passed):
    """The command line of a smoke script: `script path/to/grhw-editor`; run_smoke(editor_path,
    work) does the test in the scratch folder `work`, which is kept when it fails."""
    if len(sys.argv) != 2:
        print(f"usage: {script} path/to/grhw-editor", file=sys.stderr)
        return 2
    editor_path = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is not installed (tools/dev installs it)", file=sys.stderr)
            return 1
    # A CTest timeout ends this script with SIGTERM; stop the desktop on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped from outside"))
    work = tempfile.mkdtemp(prefix=work_prefix)
    try:
        run_smoke(editor_path, work)
    except SmokeFailure as failure:
        print(f"FAIL: {failure} (logs and screenshot in {work})", file=sys.stderr)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print(passed)
    return 0


def run_smoke(editor_path, work):
    on_a_desktop(editor_path, work,
                 lambda desktop, editor, tools, map_window:
                 smoke_steps(desktop, editor_path, work, editor, tools, map_window))


DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dist",
                             "io.github.grimhollow.LevelEditor.desktop")


def window_class_matches_the_desktop_entry(editor, windows):
    """A dock ties a window to its launcher by the entry's StartupWMClass, one of the two
    strings of the window's WM_CLASS (instance, class)."""
    with open(DESKTOP_ENTRY, encoding="utf-8") as entry:
        match = re.search(r"^StartupWMClass=(.+)$", entry.read(), re.MULTILINE)
    check(match is not None, "the desktop entry has no StartupWMClass")
    for window in windows:
        text = editor.desktop.run(["xprop", "-id", str(window), "WM_CLASS"])
        classes = re.findall(r'"([^"]*)"', text)
        check(match.group(1) in classes,
              f"WM_CLASS of window {window:#x} is {classes}, the desktop entry's StartupWMClass "
              f"{match.group(1)!r}")


def smoke_steps(desktop, editor_path, work, editor, tools, map_window):
    window_class_matches_the_desktop_entry(editor, (tools, map_window))
    maximize_is_turned_back(editor, tools)

    # The Player option is selected at start. Placing the Player sets its Type, whose rule
    # shows a message: a box of the Map window, where the click was.
    editor.activate(map_window)
    before = set(editor.visible_windows())
    editor.click(map_window, *PLAYER_AT)
    rule_message = editor.wait_for_window(MESSAGE_BOX, besides=before)
    check_transient_for(editor, rule_message, map_window, "Map window",
                        "the message of a click on the map")
    close_message_box(editor, rule_message, "the Player's Type message")
    # After the Player the palette is on Gunner.
    editor.click(map_window, *GUNNER_AT)

    saved = os.path.join(work, "saved", "level001.txt")
    save_through_the_dialog(editor, tools, saved)
    check_saved_file(saved, EXPECTED_FILE)

    close_with_file_menu(editor, tools)

    # The level given at start: its open comes from no window, so its boxes are the Tools
    # window's, whichever window openbox has activated by then.
    process = desktop.spawn([editor_path, saved], "editor-start.log")
    editor = Editor(desktop, process)
    tools = editor.wait_for_window("Tools")
    editor.wait_for_window("Map")
    rule_message = editor.wait_for_window(MESSAGE_BOX)
    check_transient_for(editor, rule_message, tools, "Tools window",
                        "a message of the open at start")
    close_message_box(editor, rule_message, "the open at start's message")
    close_with_file_menu(editor, tools)


def main():
    return smoke_main("editor_smoke_test.py", run_smoke, "grhw-smoke-",
                      "PASS: maximize turned back, placed with the pointer, boxes transient for "
                      "their window, saved byte-exact through the dialog, opened at start, closed")


if __name__ == "__main__":
    sys.exit(main())
