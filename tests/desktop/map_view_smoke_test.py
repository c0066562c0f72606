#!/usr/bin/env python3
"""The Map window's view on real screens: grhw-editor on Xvfb under openbox, driven by xdotool.

At 1280x1024 the drawing area at 100 % is, pixel for pixel, what grhw-level render draws of the
same level (the current entry's frame and the keyboard cursor left out). At 800x600, and at 1920x1080 with
QT_SCALE_FACTOR=2, both windows lie wholly on the screen; the map is zoomed in with Ctrl+=,
scrolled with the wheel and Shift+wheel to the drawing area's bottom-right corner, and an entry
placed there, which File > Save writes (through the Tools window, which scrolls where the screen
is too low for it).

    map_view_smoke_test.py path/to/grhw-editor path/to/grhw-level

Shares the desktop, the waits and the failure report with editor_smoke_test.py.
"""

import os
import re
import subprocess
import sys
import time

from editor_smoke_test import (GUNNER_AT, PLAYER_AT, SmokeFailure, check, on_a_desktop,
                               place_first_player, save_through_the_dialog, smoke_main)

MAP_AREA = (659, 640)  # the drawing area at 100 %, in pixels
FRAME_ROOM = 5  # pixels around the current entry's marker its frame may cover
# The keyboard cursor, shown while the map has the keyboard focus, where it starts: the map point
# at the view's centre. Its cross-hair reaches 10 pixels each way, and a pixel of halo.
CURSOR_AT = (MAP_AREA[0] // 2, MAP_AREA[1] // 2)
CURSOR_ROOM = 12


def screen_size(desktop):
    text = desktop.run(["xwininfo", "-root"])
    return (int(re.search(r"Width: (\d+)", text).group(1)),
            int(re.search(r"Height: (\d+)", text).group(1)))


def check_on_screen(editor, window, name):
    """The window's client area lies wholly on the screen."""
    width, height = screen_size(editor.desktop)
    x, y = editor.client_position(window)
    w, h = editor.client_size(window)
    check(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
          f"the {name} window ({w}x{h} at {x},{y}) runs off the {width}x{height} screen")


def raw_rgb(desktop, image, crop=None):
    command = ["convert", image]
    if crop is not None:
        command += ["-crop", crop, "+repage"]
    result = subprocess.run(command + ["rgb:-"], capture_output=True, env=desktop.env,
                            timeout=30)
    check(result.returncode == 0, f"convert could not read {image}")
    return result.stdout


def same_pixels_as_render(editor, map_window, level_tool, work):
    """The Map window at 100 % against grhw-level render of its saved level, the frame of the
    current entry (the gunner) and the keyboard cursor left out."""
    desktop = editor.desktop
    saved = os.path.join(work, "saved", "level001.txt")
    # The level is unsaved: its title says so.
    save_through_the_dialog(editor, editor.wait_for_window("Tools*"), saved)
    rendered = os.path.join(work, "render.png")
    subprocess.run([level_tool, "render", saved, "-o", rendered], check=True, env=desktop.env,
                   timeout=30)
    # The Map window on top (the Tools window's frame may overlap its first column), the pointer
    # away from it, so no tooltip covers it.
    editor.activate(map_window)
    editor.xdotool("mousemove", "0", "0")
    time.sleep(0.5)
    # The screen as a person sees it, cut to the drawing area.
    shot = os.path.join(work, "screen.png")
    desktop.run(["import", "-window", "root", shot])
    left, top = editor.client_position(map_window)
    width, height = MAP_AREA
    drawn = raw_rgb(desktop, rendered)
    check(len(drawn) == width * height * 3, "the render is not the drawing area's size")
    gx, gy = GUNNER_AT

    def differences(dx, dy):
        shown = raw_rgb(desktop, shot, f"{width}x{height}+{left + dx}+{top + dy}")
        if len(shown) != len(drawn):
            return [(-1, -1)]
        found = []
        for y in range(height):
            row = y * width * 3
            if shown[row:row + width * 3] == drawn[row:row + width * 3]:
                continue
            for x in range(width):
                if gx - FRAME_ROOM <= x < gx + 41 + FRAME_ROOM and \
                        gy - FRAME_ROOM <= y < gy + 43 + FRAME_ROOM:
                    continue
                if abs(x - CURSOR_AT[0]) <= CURSOR_ROOM and abs(y - CURSOR_AT[1]) <= CURSOR_ROOM:
                    continue
                at = row + x * 3
                if shown[at:at + 3] != drawn[at:at + 3]:
                    found.append((x, y))
        return found

    # xwininfo may count the window manager's one-pixel border in the client's corner.
    differing = min((differences(dx, dy) for dx in (0, 1, -1) for dy in (0, 1, -1)), key=len)
    check(not differing, f"{len(differing)} pixels of the map differ from the render, "
                         f"the first at {differing[:3]}")


def pixels_steps(level_tool, work):
    def steps(_desktop, editor, tools, map_window):
        check_on_screen(editor, map_window, "Map")
        place_first_player(editor, map_window, PLAYER_AT)
        editor.click(map_window, *GUNNER_AT)
        same_pixels_as_render(editor, map_window, level_tool, work)
        editor.process.terminate()
    return steps


def corner_steps(work, scale):
    def steps(_desktop, editor, tools, map_window):
        check_on_screen(editor, tools, "Tools")
        check_on_screen(editor, map_window, "Map")
        place_first_player(editor, map_window, (40 * scale, 40 * scale))
        # Zoomed in, the corner lies beyond the view; the wheel takes it there.
        editor.activate(map_window)
        editor.keys("ctrl+equal", "ctrl+equal", "ctrl+equal", "ctrl+equal")
        width, height = editor.client_size(map_window)
        editor.xdotool("mousemove", "--window", str(map_window), str(width // 2),
                       str(height // 3))
        time.sleep(0.3)
        editor.xdotool("click", "--repeat", "40", "--delay", "20", "5")
        editor.xdotool("keydown", "shift")
        editor.xdotool("click", "--repeat", "40", "--delay", "20", "5")
        editor.xdotool("keyup", "shift")
        time.sleep(0.5)
        editor.desktop.screenshot(f"scrolled-{scale}.png")
        # Just inside the corner: left of the vertical scroll bar, above the horizontal one and
        # the status line.
        editor.click(map_window, width - 24 * scale, height - 44 * scale)
        saved = os.path.join(work, "saved", "level001.txt")
        save_through_the_dialog(editor, tools, saved)
        with open(saved, "rb") as file:
            lines = file.read().split(b"\r\n")
        check(len(lines) >= 11, f"the saved level holds no second entry: {lines!r}")
        x, z = float(lines[9]), float(lines[10])
        check(9600 <= x <= 9885 and 400 <= z <= 800,
              f"the entry placed at the corner has X {x} and Z {z}, not near 9885 and 400")
        editor.process.terminate()
    return steps


def run_smoke(editor_path, work, level_tool):
    folder = os.path.join(work, "1280x1024")
    os.makedirs(folder)
    on_a_desktop(editor_path, folder, pixels_steps(level_tool, folder))
    for screen, scale in (("800x600", 1), ("1920x1080", 2)):
        folder = os.path.join(work, f"{screen}-{scale}")
        os.makedirs(folder, exist_ok=True)
        on_a_desktop(editor_path, folder, corner_steps(folder, scale), screen=screen,
                     scale=None if scale == 1 else scale)


def main():
    if len(sys.argv) != 3:
        print("usage: map_view_smoke_test.py path/to/grhw-editor path/to/grhw-level",
              file=sys.stderr)
        return 2
    level_tool = os.path.abspath(sys.argv.pop())
    return smoke_main("map_view_smoke_test.py",
                      lambda editor_path, work: run_smoke(editor_path, work, level_tool),
                      "grhw-map-smoke-",
                      "PASS: the map at 100 % as the render draws it; at 800x600 and at "
                      "1920x1080 scaled 2, both windows on the screen, the map zoomed, scrolled "
                      "to its bottom-right corner and an entry placed and saved there")


if __name__ == "__main__":
    sys.exit(main())
