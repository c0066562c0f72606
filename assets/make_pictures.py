#!/usr/bin/env python3
"""Draws the editor's palette pictures and program icon.

Writes player.bmp, gunner.bmp and bunker.bmp (41 x 43, 24-bit uncompressed BMP) and icon.bmp
(32 x 32, 32-bit BMP with alpha) next to this script, and the program icon for the desktop's icon theme at each
size it is installed in, icons/NxN.png. Only the standard library is used, so the pictures can be
redrawn on any machine with Python 3:  python3 assets/make_pictures.py

Shapes are given in picture pixels (floats, origin top-left, y down) and drawn on a canvas
sampled SUPERSAMPLE times finer in each direction; averaging the samples smooths the edges.
"""

import os
import struct
import zlib

SUPERSAMPLE = 4
PALETTE_WIDTH = 41
PALETTE_HEIGHT = 43
ICON_SIZE = 32
THEME_ICON_SIZES = (16, 32, 48, 64, 128, 256)


class Canvas:
    """An RGBA picture drawn with filled shapes, painted one over the other."""

    def __init__(self, width, height, background=(0, 0, 0, 0), unit=1.0):
        """unit: picture pixels per drawing unit, to draw one drawing at several sizes."""
        self.width = width
        self.height = height
        self.scale = SUPERSAMPLE * unit
        self.sample_width = width * SUPERSAMPLE
        self.sample_height = height * SUPERSAMPLE
        self.samples = [list(_rgba(background)) for _ in range(self.sample_width * self.sample_height)]

    def fill(self, inside, box, colour):
        """Paints every sample whose centre satisfies inside(x, y) within box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box
        s = self.scale
        sx0 = max(0, int(x0 * s) - 1)
        sy0 = max(0, int(y0 * s) - 1)
        sx1 = min(self.sample_width, int(x1 * s) + 2)
        sy1 = min(self.sample_height, int(y1 * s) + 2)
        r, g, b, a = _rgba(colour)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / s
            row = sy * self.sample_width
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / s
                if inside(x, y):
                    self._blend(row + sx, r, g, b, a)

    def _blend(self, index, r, g, b, a):
        dst = self.samples[index]
        if a == 255:
            dst[0], dst[1], dst[2], dst[3] = r, g, b, 255
            return
        out_a = a + dst[3] * (255 - a) / 255
        if out_a == 0:
            return
        for c, value in enumerate((r, g, b)):
            dst[c] = (value * a + dst[c] * dst[3] * (255 - a) / 255) / out_a
        dst[3] = out_a

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(lambda x, y: _inside_polygon(points, x, y),
                  (min(xs), min(ys), max(xs), max(ys)), colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A straight stroke with round ends."""
        half = width / 2
        dx, dy = x1 - x0, y1 - y0
        length_sq = dx * dx + dy * dy

        def inside(x, y):
            t = 0.0 if length_sq == 0 else ((x - x0) * dx + (y - y0) * dy) / length_sq
            t = min(1.0, max(0.0, t))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= half * half

        self.fill(inside, (min(x0, x1) - half, min(y0, y1) - half,
                           max(x0, x1) + half, max(y0, y1) + half), colour)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

        self.fill(inside, (x0, y0, x1, y1), colour)

    def pixels(self):
        """The picture at its own size: rows of (r, g, b, a), each the average of its samples."""
        s = SUPERSAMPLE
        count = s * s
        rows = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                pr = pg = pb = pa = 0.0
                for sy in range(y * s, y * s + s):
                    base = sy * self.sample_width + x * s
                    for sample in self.samples[base:base + s]:
                        weight = sample[3]
                        pr += sample[0] * weight
                        pg += sample[1] * weight
                        pb += sample[2] * weight
                        pa += weight
                if pa == 0:
                    row.append((0, 0, 0, 0))
                else:
                    row.append((round(pr / pa), round(pg / pa), round(pb / pa), round(pa / count)))
            rows.append(row)
        return rows


def _rgba(colour):
    return tuple(colour) if len(colour) == 4 else (colour[0], colour[1], colour[2], 255)


def _inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def write_bmp(path, rows):
    """24-bit uncompressed BMP: bottom-up rows of blue, green, red, each padded to 4 bytes."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixel_data = bytearray()
    for row in reversed(rows):
        for r, g, b, _ in row:
            pixel_data += bytes((b, g, r))
        pixel_data += bytes(stride - width * 3)
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixel_data), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixel_data),
                              2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(file_header + info_header + pixel_data)


def write_bmp_with_alpha(path, rows):
    """32-bit BMP with an alpha channel (BITMAPV4HEADER, BI_BITFIELDS): bottom-up rows of blue,
    green, red and alpha. The program reads it without a PNG decoder."""
    height = len(rows)
    width = len(rows[0])
    pixel_data = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixel_data += bytes((b, g, r, a))
    header_size = 14 + 108
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixel_data), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 108, width, height, 1, 32, 3, len(pixel_data),
                              2835, 2835, 0, 0)
    info_header += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info_header += b"sRGB"[::-1] + bytes(36 + 12)  # LCS_sRGB; no end points or gamma
    with open(path, "wb") as out:
        out.write(file_header + info_header + pixel_data)


def write_png(path, rows):
    """8-bit RGBA PNG, one zlib stream, no filtering."""
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


SKIN = (236, 188, 140)
BOOT = (40, 32, 28)
OUTLINE = (30, 30, 30)


def draw_player():
    """The hero: a front-facing soldier: green helmet and tunic, blue trousers."""
    c = Canvas(PALETTE_WIDTH, PALETTE_HEIGHT, (206, 228, 246))
    helmet = (46, 112, 48)
    tunic = (66, 138, 62)
    trousers = (36, 70, 140)
    c.ellipse(20.5, 41.0, 12, 2.2, (170, 196, 220))             # shadow
    # legs and boots
    c.rect(14.5, 27, 19.5, 38, trousers)
    c.rect(21.5, 27, 26.5, 38, trousers)
    c.rounded_rect(13.5, 36.5, 20, 40.5, 1.2, BOOT)
    c.rounded_rect(21, 36.5, 27.5, 40.5, 1.2, BOOT)
    # arms
    c.line(12.5, 17.5, 10.5, 27, 4.2, tunic)
    c.line(28.5, 17.5, 30.5, 27, 4.2, tunic)
    c.circle(10.4, 28.2, 2.1, SKIN)
    c.circle(30.6, 28.2, 2.1, SKIN)
    # body, belt with buckle, and a gold badge on the chest
    c.rounded_rect(12.5, 15, 28.5, 29, 2.5, tunic)
    c.rect(12.5, 25, 28.5, 27.2, (92, 62, 30))
    c.rect(19.2, 25, 21.8, 27.2, (230, 200, 60))
    c.polygon([(20.5, 17.2), (22.2, 20.8), (20.5, 22.4), (18.8, 20.8)], (240, 220, 80))
    # head and helmet
    c.rect(18.5, 12.5, 22.5, 15.5, SKIN)
    c.circle(20.5, 9.5, 5.0, SKIN)
    c.ellipse(20.5, 6.2, 6.8, 4.6, helmet)
    c.rect(13.2, 6.2, 27.8, 7.6, (30, 80, 34))
    # eyes
    c.rect(17.8, 10.0, 19.2, 11.4, OUTLINE)
    c.rect(21.8, 10.0, 23.2, 11.4, OUTLINE)
    return c


def draw_gunner():
    """The enemy: a soldier in red, aiming a rifle to the left."""
    c = Canvas(PALETTE_WIDTH, PALETTE_HEIGHT, (246, 222, 210))
    helmet = (120, 24, 24)
    tunic = (190, 40, 36)
    trousers = (110, 30, 30)
    gun = (36, 36, 40)
    c.ellipse(22.5, 41.0, 12, 2.2, (222, 190, 176))             # shadow
    # legs apart, boots
    c.line(22.0, 28, 17.5, 37.5, 5.0, trousers)
    c.line(26.0, 28, 29.5, 37.5, 5.0, trousers)
    c.rounded_rect(13.0, 36.5, 20.5, 40.5, 1.2, BOOT)
    c.rounded_rect(27.0, 36.5, 34.0, 40.5, 1.2, BOOT)
    # body
    c.rounded_rect(17.5, 15, 31.5, 29.5, 2.5, tunic)
    c.rect(17.5, 25.5, 31.5, 27.5, (60, 40, 30))
    # rifle across the body, barrel pointing left
    c.line(3.0, 20.5, 26.0, 20.5, 2.4, gun)                     # barrel and body
    c.rect(1.5, 19.0, 3.0, 22.0, gun)                           # muzzle
    c.polygon([(25.0, 19.4), (32.0, 19.4), (35.0, 24.5), (31.5, 24.5), (28.0, 21.8), (25.0, 21.8)],
              (120, 72, 36))                                    # stock
    c.rect(14.0, 21.5, 16.0, 25.0, gun)                         # magazine
    # arms holding the rifle
    c.line(19.0, 17.0, 12.0, 20.5, 3.8, tunic)
    c.line(29.5, 17.0, 24.0, 22.0, 3.8, tunic)
    c.circle(11.0, 20.5, 2.0, SKIN)
    c.circle(23.5, 22.0, 2.0, SKIN)
    # head and helmet, facing left
    c.rect(22.5, 12.5, 26.5, 15.5, SKIN)
    c.circle(24.0, 9.5, 5.0, SKIN)
    c.ellipse(24.5, 6.2, 6.8, 4.6, helmet)
    c.rect(17.2, 6.2, 31.8, 7.6, (90, 16, 16))
    c.rect(19.8, 10.6, 21.2, 12.0, OUTLINE)                     # eye
    c.line(20.0, 13.6, 22.4, 13.6, 0.9, (150, 60, 50))          # frown
    return c


def draw_bunker():
    """A grey concrete bunker on the ground, with a dark firing slit."""
    c = Canvas(PALETTE_WIDTH, PALETTE_HEIGHT, (214, 226, 196))
    concrete = (150, 150, 148)
    light = (182, 182, 178)
    shade = (112, 112, 110)
    c.rect(0, 34, 41, 43, (128, 150, 88))                       # ground
    c.ellipse(20.5, 35.5, 20, 3.0, (104, 124, 70))
    # body: low, sloping walls and a flat roof slab
    c.polygon([(3.0, 36.5), (8.0, 15.0), (33.0, 15.0), (38.0, 36.5)], concrete)
    c.polygon([(3.0, 36.5), (8.0, 15.0), (11.0, 15.0), (7.5, 36.5)], light)
    c.polygon([(33.5, 36.5), (30.0, 15.0), (33.0, 15.0), (38.0, 36.5)], shade)
    c.rect(5.0, 11.0, 36.0, 15.5, light)                        # roof slab
    c.rect(5.0, 14.5, 36.0, 15.5, shade)
    # the firing slit and its frame
    c.rect(9.0, 20.0, 32.0, 25.5, shade)
    c.rect(10.0, 21.0, 31.0, 24.5, (18, 18, 20))
    # door
    c.rect(17.5, 29.0, 23.5, 36.5, (86, 86, 86))
    # seams in the concrete
    c.line(12.0, 28.0, 12.0, 36.0, 0.7, shade)
    c.line(29.0, 28.0, 29.0, 36.0, 0.7, shade)
    # sandbags at the foot
    for x in (3.5, 9.5, 29.5, 35.5):
        c.ellipse(x, 37.5, 3.2, 1.9, (190, 170, 120))
    return c


def draw_icon(size=ICON_SIZE):
    """A red map pin over a bunker outline on a dark rounded square, drawn on 32 x 32 units."""
    c = Canvas(size, size, unit=size / ICON_SIZE)
    c.rounded_rect(0, 0, 32, 32, 5, (34, 40, 52))
    c.rect(3, 24, 29, 27, (70, 96, 60))                         # ground
    c.polygon([(6, 25), (9, 17), (23, 17), (26, 25)], (150, 150, 148))
    c.rect(8, 15, 24, 17.5, (182, 182, 178))
    c.rect(10, 19.5, 22, 21.5, (18, 18, 20))
    # pin: head, point and highlight
    c.polygon([(11.0, 9.5), (21.0, 9.5), (16.0, 21.5)], (214, 40, 40))
    c.circle(16, 9, 6, (214, 40, 40))
    c.circle(16, 9, 2.3, (250, 250, 250))
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(here, "player.bmp"), draw_player().pixels())
    write_bmp(os.path.join(here, "gunner.bmp"), draw_gunner().pixels())
    write_bmp(os.path.join(here, "bunker.bmp"), draw_bunker().pixels())
    write_bmp_with_alpha(os.path.join(here, "icon.bmp"), draw_icon().pixels())
    os.makedirs(os.path.join(here, "icons"), exist_ok=True)
    for size in THEME_ICON_SIZES:
        write_png(os.path.join(here, "icons", f"{size}x{size}.png"), draw_icon(size).pixels())


if __name__ == "__main__":
    main()
