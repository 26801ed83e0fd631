#!/usr/bin/env python3
"""Draws the application icon into packaging/icons/ as PNG files, one per hicolor size.

The icon: a car seen from above, parked on its loading spot (a yellow bay open towards the
bottom) on dark asphalt, inside a rounded square. Every size is drawn from the same shapes at
its own resolution (not scaled down from the largest), with edges smoothed over one pixel.
The same bytes every run.

    python3 tools/assets/icons/make_icon.py [OUTPUT_DIR [SIZE...]]

SIZE... draws those sizes only (the browser build's page takes 192 and 512); a size written
maskable-SIZE draws the "maskable" form a phone crops to its own shape (a circle, a squircle):
the icon at 70% in the middle of a square filled with the page's dark blue, as
maskable-SIZExSIZE.png.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'textures'))
from make_textures import png  # noqa: E402  (the project's one PNG writer)

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
CANVAS = 256.0  # the shapes below are in units of a 256 x 256 canvas


def rounded_box(cx, cy, half_w, half_h, radius):
    """Signed distance (negative inside) to a box with rounded corners."""
    def sd(x, y):
        qx = abs(x - cx) - half_w + radius
        qy = abs(y - cy) - half_h + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sd, (cx - half_w, cy - half_h, cx + half_w, cy + half_h)


def rgb(hex_colour):
    return tuple(int(hex_colour[k:k + 2], 16) / 255.0 for k in (1, 3, 5))


def vertical(top, bottom, y0, y1):
    """A colour running from `top` at y0 to `bottom` at y1."""
    a, b = rgb(top), rgb(bottom)

    def colour(_x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
    return colour


def flat(hex_colour):
    c = rgb(hex_colour)
    return lambda _x, _y: c


def shapes():
    """(signed distance, bounds, colour, opacity), back to front."""
    out = []

    def add(shape, colour, alpha=1.0):
        sd, bounds = shape
        out.append((sd, bounds, colour if callable(colour) else flat(colour), alpha))

    # The tile: asphalt, a little lighter at the top.
    add(rounded_box(128, 128, 116, 116, 40), vertical('#4a515c', '#2b3038', 12, 244))
    # The loading spot: a yellow bay, open at the bottom.
    bay_colour = '#f5c431'
    add(rounded_box(128, 46, 70, 9, 4), bay_colour)      # back line
    add(rounded_box(67, 124, 9, 86, 4), bay_colour)      # left line
    add(rounded_box(189, 124, 9, 86, 4), bay_colour)     # right line
    # Its glow on the ground inside the bay.
    add(rounded_box(128, 128, 52, 74, 20), '#f5c431', 0.12)
    # The car, nose up: wheels first, then the body over them.
    for wx in (84, 172):
        for wy in (92, 172):
            add(rounded_box(wx, wy, 9, 19, 6), '#15171b')
    add(rounded_box(128, 134, 42, 80, 26), vertical('#ff5a3c', '#c62f1f', 54, 214))
    # Windscreen, roof and rear window.
    add(rounded_box(128, 100, 31, 15, 8), '#1f2a38')
    add(rounded_box(128, 138, 30, 24, 10), '#e8482f')
    add(rounded_box(128, 176, 28, 10, 6), '#1f2a38')
    # Headlights.
    add(rounded_box(104, 62, 9, 6, 4), '#fff3c4')
    add(rounded_box(152, 62, 9, 6, 4), '#fff3c4')
    return out


def render(size, layers):
    scale = size / CANVAS          # pixels per canvas unit
    rows = []
    for py in range(size):
        row = bytearray()
        y = (py + 0.5) / scale
        for px in range(size):
            x = (px + 0.5) / scale
            r = g = b = a = 0.0     # premultiplied
            for sd, (x0, y0, x1, y1), colour, alpha in layers:
                margin = 1.0 / scale
                if x < x0 - margin or x > x1 + margin or y < y0 - margin or y > y1 + margin:
                    continue
                cover = max(0.0, min(1.0, 0.5 - sd(x, y) * scale)) * alpha
                if cover <= 0.0:
                    continue
                cr, cg, cb = colour(x, y)
                r = cr * cover + r * (1.0 - cover)
                g = cg * cover + g * (1.0 - cover)
                b = cb * cover + b * (1.0 - cover)
                a = cover + a * (1.0 - cover)
            if a > 0.0:
                row.extend((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
            else:
                row.extend((0, 0, 0, 0))
        rows.append(row)
    return rows


MASK_BACKGROUND = (0x1b, 0x24, 0x30)


def maskable(size, layers):
    """The icon inside the safe circle of a maskable icon, on a full-bleed background."""
    inner = round(size * 0.7)
    offset = (size - inner) // 2
    icon = render(inner, layers)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            ix, iy = px - offset, py - offset
            r, g, b = MASK_BACKGROUND
            if 0 <= ix < inner and 0 <= iy < inner:
                cr, cg, cb, ca = icon[iy][4 * ix:4 * ix + 4]
                a = ca / 255.0
                r, g, b = (round(c * a + m * (1.0 - a)) for c, m in zip((cr, cg, cb), (r, g, b)))
            row.extend((r, g, b, 255))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', '..', 'packaging', 'icons')
    sizes = sys.argv[2:] or [str(s) for s in SIZES]
    os.makedirs(out, exist_ok=True)
    layers = shapes()
    for asked in sizes:
        mask = asked.startswith('maskable-')
        size = int(asked[len('maskable-'):] if mask else asked)
        rows = maskable(size, layers) if mask else render(size, layers)
        png(os.path.join(out, '%s%dx%d.png' % ('maskable-' if mask else '', size, size)), size, size,
            lambda x, y, rows=rows: rows[y][4 * x:4 * x + 4])


if __name__ == '__main__':
    main()
