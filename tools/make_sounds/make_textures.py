#!/usr/bin/env python3
"""Writes the generic UI sprites and ground textures into assets/textures/ as PNG files.

    circle.png   a white disc (radial gauges, round buttons)
    ring.png     a white ring
    rounded.9.png  a white rectangle with rounded corners, drawn in nine pieces (buttons, panels)
    grid.png     a light tile with darker seams (ground, floors; repeats)
    asphalt.png  a grey speckled tile (roads; repeats)
    blob.png     a white patch fading out towards its edges (soft shadows under things)
    beam.png     a white patch, bright at its top edge and fading downwards and to the sides
                 (a headlight's light on the road, the lamp at the top)

White sprites take their colour from the Image or material colour. Seeded: the same bytes every run.

    python3 tools/make_sounds/make_textures.py [OUTPUT_DIR]
"""

import math
import os
import random
import struct
import sys
import zlib


def png(path, width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    raw = zlib.compress(b''.join(rows), 9)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', raw))
        f.write(chunk(b'IEND', b''))


def coverage(distance_inside):
    """Anti-aliased edge: 1 inside, 0 outside, smooth over one pixel."""
    return max(0.0, min(1.0, distance_inside + 0.5))


def white(alpha):
    return (255, 255, 255, int(round(alpha * 255)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets', 'textures')
    os.makedirs(out, exist_ok=True)
    size = 128
    c = (size - 1) / 2.0

    def circle(x, y):
        return white(coverage(size / 2.0 - 1 - math.hypot(x - c, y - c)))

    def ring(x, y):
        d = math.hypot(x - c, y - c)
        return white(min(coverage(size / 2.0 - 1 - d), coverage(d - size * 0.32)))

    def rounded(x, y):
        r = 28.0
        dx = max(r - x, 0, x - (size - 1 - r))
        dy = max(r - y, 0, y - (size - 1 - r))
        return white(coverage(r - math.hypot(dx, dy)))

    def grid(x, y):
        seam = x % 128 < 3 or y % 128 < 3
        v = 150 if seam else 205
        return (v, v, v, 255)

    rng = random.Random('asphalt')
    speckle = [[rng.randint(-14, 14) for _ in range(128)] for _ in range(128)]

    def asphalt(x, y):
        v = 118 + speckle[y][x]
        return (v, v, v + 4, 255)

    def smooth(e0, e1, v):
        t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
        return t * t * (3 - 2 * t)

    def blob(x, y):
        r = math.hypot(x - c, y - c) / (size / 2.0)
        return white(1.0 - smooth(0.2, 1.0, r))

    def beam(x, y):
        u = abs(x - c) / (size / 2.0)        # 0 on the middle line, 1 at the sides
        v = (y + 0.5) / size                 # 0 at the lamp, 1 at the far end
        along = smooth(0.0, 0.12, v) * (1.0 - smooth(0.1, 1.0, v))
        return white(along * (1.0 - smooth(0.35 + 0.3 * v, 1.0, u)))

    for name, w, h, fn in [('circle', size, size, circle), ('ring', size, size, ring),
                           ('rounded.9', size, size, rounded), ('grid', 256, 256, grid),
                           ('asphalt', 128, 128, asphalt), ('blob', size, size, blob),
                           ('beam', size, size, beam)]:
        path = os.path.join(out, name + '.png')
        png(path, w, h, fn)
        print(os.path.relpath(path))


if __name__ == '__main__':
    main()
