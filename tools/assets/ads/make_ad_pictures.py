#!/usr/bin/env python3
"""Draws the pictures of the house ads into assets/textures/ads/ as PNG files (384 x 216).

The game's modes and their ad pictures are the mode table's (scenes/modes.json, written by
tools/scenegen from core/Modes.h); each picture has its drawing here (MODE_DRAWINGS), and a mode
without one is an error that names it.

    cartransfer.png    a car transporter with cars on its deck        (the game's modes)
    biketransport.png  a truck with bikes going up its ramp
    parking.png        a car park from above, one car in its bay
    bikeparking.png    a motorbike next to its parking bay
    promo1.png         a tow truck pulling a broken-down car           (the publisher's games)
    promo2.png         a harbour crane over a ship of containers
    promo3.png         a city bus at a stop

Only the standard library; the same bytes every run.

    python3 tools/assets/ads/make_ad_pictures.py [OUTPUT_DIR]
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'textures'))
import make_textures  # noqa: E402  (its PNG writer)

W, H = 384, 216


def write_png(path, pixels):
    def pixel(x, y):
        return tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in pixels[y * W + x]) + (255,)
    make_textures.png(path, W, H, pixel)


def hexc(s):
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Canvas:
    def __init__(self, top, bottom):
        top, bottom = hexc(top), hexc(bottom)
        self.p = []
        for y in range(H):
            t = y / (H - 1)
            c = tuple(top[i] * (1 - t) + bottom[i] * t for i in range(3))
            self.p.extend([c] * W)

    def shape(self, box, distance, colour, alpha=1.0):
        """Fills where distance(x, y) < 0, with a one-pixel soft edge, inside box."""
        col = hexc(colour)
        x0, y0, x1, y1 = (int(math.floor(box[0])) - 1, int(math.floor(box[1])) - 1,
                          int(math.ceil(box[2])) + 1, int(math.ceil(box[3])) + 1)
        for y in range(max(0, y0), min(H, y1 + 1)):
            for x in range(max(0, x0), min(W, x1 + 1)):
                a = max(0.0, min(1.0, 0.5 - distance(x + 0.5, y + 0.5))) * alpha
                if a <= 0.0:
                    continue
                o = self.p[y * W + x]
                self.p[y * W + x] = (o[0] + (col[0] - o[0]) * a, o[1] + (col[1] - o[1]) * a,
                                     o[2] + (col[2] - o[2]) * a)

    def rect(self, x, y, w, h, colour, radius=0.0, alpha=1.0):
        cx, cy, hx, hy = x + w / 2, y + h / 2, w / 2, h / 2

        def d(px, py):
            qx, qy = abs(px - cx) - hx + radius, abs(py - cy) - hy + radius
            return (math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)) - radius
        self.shape((x, y, x + w, y + h), d, colour, alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.shape((cx - r, cy - r, cx + r, cy + r), lambda px, py: math.hypot(px - cx, py - cy) - r,
                   colour, alpha)

    def ring(self, cx, cy, r, width, colour):
        self.shape((cx - r, cy - r, cx + r, cy + r),
                   lambda px, py: abs(math.hypot(px - cx, py - cy) - (r - width / 2)) - width / 2, colour)

    def line(self, ax, ay, bx, by, width, colour):
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1.0

        def d(px, py):
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
            return math.hypot(px - ax - t * dx, py - ay - t * dy) - width / 2
        self.shape((min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width),
                   d, colour)

    def wheel(self, cx, cy, r):
        self.circle(cx, cy, r, '1c1d22')
        self.circle(cx, cy, r * 0.45, 'b8bcc6')

    def car(self, x, y, w, colour, facing=1):
        """A side view of a hatchback, w wide, wheels on the line y."""
        h = w * 0.32
        self.rect(x, y - h - w * 0.08, w, h, colour, radius=h * 0.35)
        roof_x = x + (w * 0.18 if facing > 0 else w * 0.30)
        self.rect(roof_x, y - h - w * 0.30, w * 0.52, w * 0.26, colour, radius=w * 0.08)
        self.rect(roof_x + w * 0.05, y - h - w * 0.26, w * 0.42, w * 0.17, 'cfe6f5', radius=w * 0.04)
        self.wheel(x + w * 0.22, y - w * 0.07, w * 0.11)
        self.wheel(x + w * 0.78, y - w * 0.07, w * 0.11)

    def bike(self, x, y, s, colour):
        """A side view of a motorbike, s wide, wheels on the line y."""
        r = s * 0.2
        self.ring(x + r, y - r, r, s * 0.06, '1c1d22')
        self.ring(x + s - r, y - r, r, s * 0.06, '1c1d22')
        self.line(x + r, y - r, x + s * 0.45, y - s * 0.45, s * 0.07, colour)
        self.line(x + s * 0.45, y - s * 0.45, x + s - r, y - r, s * 0.07, colour)
        self.rect(x + s * 0.32, y - s * 0.58, s * 0.36, s * 0.16, colour, radius=s * 0.06)
        self.line(x + s - r, y - r, x + s * 0.78, y - s * 0.7, s * 0.05, '2a2b30')
        self.circle(x + s * 0.45, y - s * 0.86, s * 0.1, 'f4f4f4')


def cartransfer(c):
    c.rect(0, 170, W, 46, '4a4d55')
    for k in range(6):
        c.rect(20 + k * 70, 190, 36, 5, 'e8e8e8')
    c.rect(40, 112, 240, 12, '9aa3b5', radius=3)
    c.rect(40, 150, 240, 12, '9aa3b5', radius=3)
    c.line(60, 124, 60, 150, 6, '7d8699')
    c.line(260, 124, 260, 150, 6, '7d8699')
    c.rect(282, 96, 76, 66, 'e33b2e', radius=10)
    c.rect(318, 104, 32, 24, 'cfe6f5', radius=4)
    for wx in (70, 110, 230, 300, 340):
        c.wheel(wx, 168, 11)
    c.car(60, 112, 90, 'f2c230')
    c.car(170, 112, 90, '3fb4e8')
    c.car(90, 150, 70, 'ffffff')


def biketransport(c):
    c.circle(300, 60, 34, 'ffe08a')
    c.rect(0, 176, W, 40, '5a4a3e')
    c.rect(40, 128, 200, 14, 'b0b4bd', radius=3)
    c.rect(240, 100, 80, 56, '2f6fd6', radius=10)
    c.rect(272, 108, 38, 24, 'cfe6f5', radius=4)
    c.line(30, 172, 60, 136, 10, '8c9099')
    for wx in (70, 200, 290):
        c.wheel(wx, 170, 12)
    c.bike(90, 128, 64, 'e8473b')
    c.bike(160, 128, 64, '1f1f24')
    c.bike(22, 168, 50, '2fbf71')


def parking(c):
    c.rect(0, 0, W, H, '3d4048')
    for k in range(7):
        c.rect(28 + k * 52, 20, 5, 80, 'f2f2f2')
        c.rect(28 + k * 52, 116, 5, 80, 'f2f2f2')
    c.rect(184, 116, 52, 80, '2fbf71', alpha=0.35)
    for x, col in ((36, 'd8453a'), (88, '3a78d8'), (244, 'e0b53a'), (296, 'a8acb5')):
        c.rect(x, 28, 38, 64, col, radius=9)
        c.rect(x + 5, 40, 28, 14, '20242c', radius=3)
    c.rect(191, 124, 38, 64, 'ffffff', radius=9)
    c.rect(196, 136, 28, 14, '20242c', radius=3)
    c.circle(340, 160, 26, '2f6fd6')
    c.rect(331, 145, 7, 30, 'ffffff')
    c.ring(344, 154, 11, 7, 'ffffff')


def bikeparking(c):
    c.rect(0, 150, W, 66, '474a52')
    c.rect(210, 160, 120, 6, 'f2f2f2')
    c.rect(210, 200, 120, 6, 'f2f2f2')
    c.rect(324, 160, 6, 46, 'f2f2f2')
    c.rect(214, 166, 110, 34, '2fbf71', alpha=0.35)
    c.bike(60, 186, 130, 'f2c230')
    for k in range(5):
        c.circle(40 + k * 70, 40 + (k % 2) * 26, 6, 'ffffff', alpha=0.7)


def promo_tow(c):
    c.rect(0, 172, W, 44, '4a4d55')
    c.rect(170, 104, 90, 62, 'f2c230', radius=10)
    c.rect(210, 112, 40, 26, 'cfe6f5', radius=4)
    c.rect(60, 142, 120, 22, 'f2c230', radius=4)
    c.line(80, 142, 40, 110, 7, '2a2b30')
    c.line(40, 110, 30, 150, 4, '2a2b30')
    c.wheel(90, 170, 12)
    c.wheel(230, 170, 12)
    c.car(-40, 178, 90, '7d8699')
    c.circle(215, 98, 8, 'ff7a1a')


def promo_crane(c):
    c.rect(0, 150, W, 66, '1d5f86')
    for k in range(8):
        c.rect(k * 52, 164 + (k % 2) * 14, 30, 3, '9fd0ea', alpha=0.6)
    c.rect(140, 138, 200, 26, '2a2b30', radius=4)
    for k, col in enumerate(('e33b2e', 'f2c230', '3fb4e8', '2fbf71', 'e8e8e8', 'e33b2e')):
        c.rect(150 + k * 31, 112 + (k % 2) * 0, 28, 24, col, radius=2)
    c.rect(170, 90, 28, 22, '3a78d8', radius=2)
    c.line(60, 150, 60, 30, 10, 'f2c230')
    c.line(40, 34, 250, 34, 8, 'f2c230')
    c.line(184, 34, 184, 86, 2, '2a2b30')
    c.rect(176, 84, 16, 6, '2a2b30')
    c.rect(40, 30, 30, 22, 'e8e8e8', radius=3)


def promo_bus(c):
    c.rect(0, 174, W, 42, '4a4d55')
    c.rect(40, 86, 250, 80, 'e8e8e8', radius=14)
    c.rect(40, 140, 250, 12, '2f6fd6')
    for k in range(5):
        c.rect(54 + k * 44, 98, 34, 30, '2a3340', radius=4)
    c.rect(264, 98, 20, 44, '2a3340', radius=4)
    c.wheel(90, 170, 15)
    c.wheel(240, 170, 15)
    c.rect(320, 60, 8, 114, '8c9099')
    c.circle(324, 56, 18, '2fbf71')
    c.rect(316, 50, 16, 12, 'ffffff', radius=2)


# The drawing of each mode's picture (by its file name in the mode table): sky top, sky bottom,
# what is drawn on it.
MODE_DRAWINGS = {
    'ads/cartransfer.png': ('6fb6f0', 'd6ecfb', cartransfer),
    'ads/biketransport.png': ('f0a25a', 'fbe2c2', biketransport),
    'ads/parking.png': ('3d4048', '3d4048', parking),
    'ads/bikeparking.png': ('8e63b8', 'd9c8ea', bikeparking),
}

# The publisher's games.
PROMO_PICTURES = [
    ('promo1.png', 'f08a6f', 'fbd8c8', promo_tow),
    ('promo2.png', '8fd3f0', 'e3f4fb', promo_crane),
    ('promo3.png', 'f5d36a', 'fcf0c4', promo_bus),
]


def pictures(top):
    """The pictures to draw: the mode table's, in its order, then the promoted games'."""
    table = os.path.join(top, 'scenes', 'modes.json')
    with open(table, encoding='utf-8') as f:
        modes = json.load(f)['modes']
    out = []
    for m in modes:
        picture = m['ad']['picture']
        if picture not in MODE_DRAWINGS:
            sys.exit('%s: mode %s has the ad picture %s, which has no drawing in MODE_DRAWINGS (%s)'
                     % (table, m['scene'], picture, os.path.abspath(__file__)))
        out.append((os.path.basename(picture),) + MODE_DRAWINGS[picture])
    return out + PROMO_PICTURES


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.join(here, '..', '..', '..')
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, 'assets', 'textures', 'ads')
    os.makedirs(out, exist_ok=True)
    for name, sky_top, sky_bottom, draw in pictures(top):
        c = Canvas(sky_top, sky_bottom)
        draw(c)
        write_png(os.path.join(out, name), c.p)


if __name__ == '__main__':
    main()
