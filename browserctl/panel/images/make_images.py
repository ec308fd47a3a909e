#!/usr/bin/env python3
"""Draws the main panel's button pictures (PNG, no outside modules).

Run from any folder: python3 make_images.py writes the files next to it.
Each picture is named after its resource id; the panel's resource script
lists them."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PANEL_BG = (33, 49, 61)
BLACK = (0, 0, 0)
GREY = (150, 160, 170)
LIGHT = (120, 200, 255)
WHITE = (235, 235, 235)
RED = (230, 40, 40)
GREEN = (60, 220, 90)
AMBER = (255, 190, 40)


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, l, t, r, b, c):
        for y in range(t, b):
            for x in range(l, r):
                self.dot(x, y, c)

    def frame(self, l, t, r, b, c):
        for x in range(l, r):
            self.dot(x, t, c)
            self.dot(x, b - 1, c)
        for y in range(t, b):
            self.dot(l, y, c)
            self.dot(r - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(self.w):
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]
                    xj, yj = pts[j]
                    if (yi > y + 0.5) != (yj > y + 0.5):
                        if x + 0.5 < (xj - xi) * (y + 0.5 - yi) / (yj - yi) + xi:
                            inside = not inside
                    j = i
                if inside:
                    self.dot(x, y, c)

    def png(self, name):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        data = (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


# ---- split layouts: a grid of cells, some merged into one big pane ----------

def layout(split, colour, bg=BLACK, w=28, h=22):
    c = Canvas(w, h, bg)
    l, t, r, b = 3, 2, w - 3, h - 2
    grids = {1: (1, 1, None), 4: (2, 2, None), 9: (3, 3, None), 16: (4, 4, None),
             25: (5, 5, None), 36: (6, 6, None), 106: (3, 3, (0, 0, 2)),
             108: (4, 4, (0, 0, 3)), 113: (4, 4, (1, 1, 2)), 120: (5, 4, None),
             5: (2, 2, "centre")}
    cols, rows, merged = grids[split]
    c.fill(l, t, r, b, (20, 28, 36))
    xs = [l + (r - 1 - l) * i // cols for i in range(cols + 1)]
    ys = [t + (b - 1 - t) * i // rows for i in range(rows + 1)]
    for x in xs:
        c.line(x, t, x, b - 1, colour)
    for y in ys:
        c.line(l, y, r - 1, y, colour)
    if isinstance(merged, tuple):
        cx, cy, n = merged
        c.fill(xs[cx] + 1, ys[cy] + 1, xs[cx + n], ys[cy + n], (20, 28, 36))
    elif merged == "centre":
        mx, my = (l + r) // 2, (t + b) // 2
        c.fill(mx - 5, my - 4, mx + 5, my + 4, (20, 28, 36))
        c.frame(mx - 5, my - 4, mx + 5, my + 4, colour)
    return c


# ---- pictograms on a 16 x 16 pane button -----------------------------------

def camera(colour, device=False):
    c = Canvas(16, 16, PANEL_BG)
    c.fill(2, 5, 14, 13, colour)
    c.fill(5, 3, 9, 5, colour)
    c.disc(8, 9, 2.6, PANEL_BG)
    c.disc(8, 9, 1.4, colour)
    if device:
        c.line(12, 1, 14, 3, colour)
        c.line(14, 1, 12, 3, colour)
    return c


def record(colour):
    c = Canvas(16, 16, PANEL_BG)
    c.disc(7.5, 7.5, 5.2, colour)
    c.disc(7.5, 7.5, 2.0, PANEL_BG if colour == GREY else (255, 150, 150))
    return c


def bell(colour):
    c = Canvas(16, 16, PANEL_BG)
    c.polygon([(8, 2), (12, 6), (12, 10), (14, 12), (2, 12), (4, 10), (4, 6)], colour)
    c.disc(8, 13.5, 1.4, colour)
    return c


def video(running):
    c = Canvas(16, 16, PANEL_BG)
    if running:
        c.fill(4, 4, 12, 12, RED)
    else:
        c.polygon([(4, 2), (13, 8), (4, 14)], GREEN)
    return c


def speaker(colour, bg=PANEL_BG, w=16, h=16, waves=False):
    c = Canvas(w, h, bg)
    ox, oy = (w - 16) // 2, (h - 16) // 2
    c.fill(ox + 2, oy + 6, ox + 5, oy + 10, colour)
    c.polygon([(ox + 5, oy + 6), (ox + 9, oy + 2), (ox + 9, oy + 14), (ox + 5, oy + 10)], colour)
    if waves:
        for r in (3, 5):
            for a in range(-6, 7):
                y = oy + 8 + a * r / 7
                x = ox + 10 + (r * r - (y - oy - 8) ** 2) ** 0.5 * 0.8
                c.dot(int(x), int(y), colour)
    return c


def microphone(colour, bg=BLACK, w=28, h=22):
    c = Canvas(w, h, bg)
    cx = w // 2
    c.fill(cx - 3, 3, cx + 3, 12, colour)
    c.disc(cx, 3.5, 3, colour)
    c.disc(cx - 0.5, 11.5, 3, colour)
    c.line(cx - 6, 10, cx - 5, 14, colour)
    c.line(cx + 5, 10, cx + 4, 14, colour)
    c.line(cx - 4, 15, cx + 4, 15, colour)
    c.line(cx, 15, cx, h - 3, colour)
    c.line(cx - 4, h - 3, cx + 4, h - 3, colour)
    return c


def full_screen(colour):
    c = Canvas(28, 22, BLACK)
    l, t, r, b = 5, 3, 22, 18
    for (x, y, dx, dy) in ((l, t, 1, 1), (r, t, -1, 1), (l, b, 1, -1), (r, b, -1, -1)):
        c.line(x, y, x + 5 * dx, y, colour)
        c.line(x, y, x, y + 4 * dy, colour)
        c.line(x, y, x + 4 * dx, y + 4 * dy, colour)
    return c


def chooser(colour):
    c = layout(9, colour)
    c.fill(17, 12, 26, 21, BLACK)
    c.polygon([(18, 14), (25, 14), (21.5, 19)], colour)
    return c


def fluency():
    c = Canvas(28, 22, BLACK)
    c.frame(0, 0, 28, 22, (70, 80, 90))
    return c


def main():
    pictures = {}
    # Per-pane buttons (mouse over, otherwise / active).
    pictures[479] = camera(LIGHT, True)
    pictures[396] = camera(GREY, True)
    pictures[478] = camera(LIGHT)
    pictures[288] = camera(GREY)
    pictures[290] = record(GREY)
    pictures[295] = record(RED)
    pictures[292] = bell(GREY)
    pictures[293] = bell(RED)
    pictures[433] = video(False)
    pictures[291] = video(True)
    pictures[289] = speaker(GREY)
    pictures[294] = speaker(GREEN, waves=True)
    # Top buttons.
    pictures[458] = full_screen(LIGHT)
    pictures[457] = full_screen(GREY)
    pictures[451] = layout(1, LIGHT)
    pictures[452] = layout(1, GREY)
    pictures[454] = chooser(LIGHT)
    pictures[453] = chooser(GREY)
    pictures[482] = microphone(GREEN)
    pictures[481] = microphone(GREY)
    pictures[477] = fluency()
    pictures[367] = speaker(GREY, BLACK, 28, 22)
    pictures[368] = speaker(GREEN, BLACK, 28, 22, waves=True)
    for split, over, normal in ((5, 420, 419), (106, 281, 280), (108, 283, 282), (9, 285, 284),
                                (113, 298, 297), (16, 271, 270), (120, 300, 305),
                                (25, 273, 272), (36, 287, 286)):
        pictures[over] = layout(split, LIGHT)
        pictures[normal] = layout(split, GREY)
    # The split chooser's buttons.
    chooser_splits = (4, 5, 106, 108, 9, 113, 16, 120, 25, 36)
    for k, split in enumerate(chooser_splits):
        pictures[456 + 2 * k] = layout(split, WHITE, PANEL_BG)
        pictures[455 + 2 * k] = layout(split, GREY, PANEL_BG)
    for number, canvas in pictures.items():
        canvas.png("%d.png" % number)
    # The talk check's icons: checked (or mouse over) and not.
    microphone(GREEN, BLACK, 32, 32).png("icon330.png")
    microphone(GREY, BLACK, 32, 32).png("icon331.png")


if __name__ == "__main__":
    main()
