#!/usr/bin/env python3
"""Writes the pictures of the level props into assets/textures/ as PNG files.

    plus100.png      the coin's pick-up picture: "+100" in gold with a dark outline
    jump_wow.png     the jump ramps' pictures: a word in a star burst, one colour each
    jump_air.png
    jump_fly.png

The letters come from a small 5 x 7 block alphabet, drawn large with rounded, outlined
strokes. Deterministic: the same bytes every run.

    python3 tools/assets/pictures/make_pictures.py [OUTPUT_DIR]
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'textures'))
from make_textures import png  # noqa: E402

GLYPHS = {
    '+': ['.....', '..#..', '..#..', '#####', '..#..', '..#..', '.....'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '!': ['..#..', '..#..', '..#..', '..#..', '..#..', '.....', '..#..'],
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'I': ['.###.', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '##.##', '#...#'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
}


def cells(word):
    """Centres of the filled cells of a word, in cell units (x to the right, y down)."""
    out = []
    for i, ch in enumerate(word):
        for y, row in enumerate(GLYPHS[ch]):
            for x, c in enumerate(row):
                if c == '#':
                    out.append((i * 6 + x, y))
    return out, len(word) * 6 - 1, 7


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(4))


def over(top, bottom):
    """Alpha compositing of two RGBA tuples."""
    ta, ba = top[3] / 255.0, bottom[3] / 255.0
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    rgb = [(top[k] * ta + bottom[k] * ba * (1 - ta)) / a for k in range(3)]
    return (int(round(rgb[0])), int(round(rgb[1])), int(round(rgb[2])), int(round(a * 255)))


def word_layer(word, width, height, cell, top, bottom, outline):
    """A function giving the pixel of the word (fill shaded top to bottom, outlined), centred."""
    filled, cw, ch = cells(word)
    ox = (width - cw * cell) / 2.0
    oy = (height - ch * cell) / 2.0
    grid = set(filled)
    r = cell * 0.62  # rounded strokes: each cell a disc joined to its neighbours

    def dist(px, py):
        gx = (px - ox) / cell
        gy = (py - oy) / cell
        best = 1e9
        for x in range(int(gx) - 1, int(gx) + 2):
            for y in range(int(gy) - 1, int(gy) + 2):
                if (x, y) not in grid:
                    continue
                cx, cy = ox + (x + 0.5) * cell, oy + (y + 0.5) * cell
                best = min(best, math.hypot(px - cx, py - cy) - r)
                for dx, dy in ((1, 0), (0, 1), (1, 1), (1, -1)):
                    if (x + dx, y + dy) in grid:  # the stroke between two cells
                        ex, ey = cx + dx * cell, cy + dy * cell
                        vx, vy = ex - cx, ey - cy
                        t = max(0.0, min(1.0, ((px - cx) * vx + (py - cy) * vy) / (vx * vx + vy * vy)))
                        best = min(best, math.hypot(px - cx - t * vx, py - cy - t * vy) - r)
        return best

    edge = cell * 0.35

    def pixel(px, py):
        d = dist(px + 0.5, py + 0.5)
        fill = max(0.0, min(1.0, 0.5 - d))
        ring = max(0.0, min(1.0, 0.5 - (d - edge)))
        t = max(0.0, min(1.0, (py - oy) / (ch * cell)))
        colour = mix(top, bottom, t)
        inner = (colour[0], colour[1], colour[2], int(round(255 * fill)))
        outer = (outline[0], outline[1], outline[2], int(round(255 * ring)))
        return over(inner, outer)

    return pixel


def burst(width, height, points, colour, rim):
    """A star burst behind a word: `points` spikes, a rim of a darker shade."""
    cx, cy = width / 2.0, height / 2.0

    def pixel(px, py):
        x, y = px + 0.5 - cx, (py + 0.5 - cy) * (width / float(height))
        a = math.atan2(y, x)
        r = math.hypot(x, y)
        spike = 0.5 + 0.5 * math.cos(points * a)
        radius = width * (0.36 + 0.12 * spike ** 3)
        inside = max(0.0, min(1.0, radius - r))
        rim_a = max(0.0, min(1.0, radius + 6 - r))
        return over((colour[0], colour[1], colour[2], int(255 * inside)),
                    (rim[0], rim[1], rim[2], int(255 * rim_a)))

    return pixel


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', '..', 'assets', 'textures')
    os.makedirs(out, exist_ok=True)

    gold_top, gold_bottom, brown = (255, 236, 120, 255), (240, 160, 20, 255), (90, 45, 10, 255)
    plus = word_layer('+100', 256, 96, 10, gold_top, gold_bottom, brown)
    path = os.path.join(out, 'plus100.png')
    png(path, 256, 96, plus)
    print(os.path.relpath(path))

    white, ink = (255, 255, 255, 255), (30, 30, 40, 255)
    for name, word, points, colour, rim in [
            ('jump_wow', 'WOW!', 12, (235, 60, 70), (140, 20, 30)),
            ('jump_air', 'AIR!', 10, (40, 150, 235), (15, 70, 140)),
            ('jump_fly', 'FLY!', 14, (250, 170, 30), (160, 90, 10))]:
        back = burst(256, 256, points, colour, rim)
        text = word_layer(word, 256, 256, 8, white, (235, 235, 245, 255), ink)
        path = os.path.join(out, name + '.png')
        png(path, 256, 256, lambda x, y: over(text(x, y), back(x, y)))
        print(os.path.relpath(path))


if __name__ == '__main__':
    main()
