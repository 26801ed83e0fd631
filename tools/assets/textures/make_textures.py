#!/usr/bin/env python3
"""Writes the generic UI sprites and ground textures into assets/textures/ as PNG files.

    circle.png   a white disc (radial gauges, round buttons)
    ring.png     a white ring
    star.png     a white five-pointed star with a darker rim and a shine towards its top left
                 (the parking stars; their colour tints it)
    coin.png     a gold coin: a bevelled rim, a raised inner ring, a star struck in its face and
                 a shine (the coin counters; drawn in its own colours)
    rounded.9.png  a white rectangle with rounded corners, drawn in nine pieces (bars, tracks)
    button.9.png a raised button in nine pieces: rounded, a thin darker outline, lighter at its
                 top and darker towards its bottom edge, its thickness a darker band under the
                 face and a soft shadow below it (every button; the Image colour tints it)
    panel.9.png  a rounded plate in nine pieces, slightly see-through, a light rim round a face
                 that darkens downwards (the panels' boxes, the HUD's counters and banners)
    band.9.png   a rounded band in nine pieces, lighter at its top, a darker line along its
                 bottom (the header strip a panel's title sits on)
    frame.9.png  a white rounded frame in nine pieces, clear inside (the highlight round a mode's
                 card, the garage's item put on)
    pad.9.png    a see-through rounded touch pad in nine pieces: a bright rim, a faint face
                 fading downwards, a dark hairline outside the rim so that it shows on the sky
                 as on the road (the HUD's driving pads and gear buttons)
    grid.png     a light tile with darker seams (ground, floors; repeats)
    asphalt.png  a grey speckled tile (roads; repeats)
    grass.png    a light green-grey tile of patches and blades, tinted by its material (fields;
                 repeats)
    paving.png   light paving slabs with darker joints (pavements, quays; repeats)
    blob.png     a white patch fading out towards its edges (soft shadows under things)
    beam.png     a white patch, bright at its top edge and fading downwards and to the sides
                 (a headlight's light on the road, the lamp at the top)
    palette.png  every hue from left to right, from white at the top through the full colour to
                 black at the bottom (the shop's paint picker)
    promo_*.png  the pictures of the publisher's other games on the shop's buttons: a white
                 drawing of a tow truck, bus, ferry, flame, tractor and crane on a coloured tile

White sprites take their colour from the Image or material colour. Seeded: the same bytes every run.

    python3 tools/assets/textures/make_textures.py [OUTPUT_DIR]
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


def hue_rgb(h):
    """Hue 0..1 at full saturation and value -> (r, g, b) 0..1."""
    k = (h * 6.0) % 6.0
    i, f = int(k), k - int(k)
    return [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i]


def palette(x, y, w=240, h=120):
    r, g, b = hue_rgb(x / float(w))
    t = (y + 0.5) / h
    if t < 0.5:  # white to the full colour
        a = t * 2.0
        mix = [1.0 + (v - 1.0) * a for v in (r, g, b)]
    else:  # the full colour to black
        a = (1.0 - t) * 2.0
        mix = [v * a for v in (r, g, b)]
    return tuple(int(round(v * 255)) for v in mix) + (255,)


def promo(drawing, colour):
    """A 128 x 128 tile in `colour`, darker towards the bottom, with the white `drawing`
    (a function of x, y in 0..1 giving coverage 0..1) on it."""
    def pixel(x, y):
        u, v = (x + 0.5) / 128.0, (y + 0.5) / 128.0
        shade = 1.0 - 0.35 * v
        a = max(0.0, min(1.0, drawing(u, v)))
        return tuple(int(round((c * shade) * (1 - a) + 255 * a)) for c in colour) + (255,)
    return pixel


def rounded_inside(x, y, x0, y0, x1, y1, r):
    """Signed distance (positive inside) from the pixel centre (x, y) to the edge of the box
    x0..x1, y0..y1 (pixel edges) with corners of radius r."""
    px, py = x + 0.5, y + 0.5
    dx = max(x0 + r - px, 0.0, px - (x1 - r))
    dy = max(y0 + r - py, 0.0, py - (y1 - r))
    if dx > 0.0 or dy > 0.0:
        return r - math.hypot(dx, dy)
    return min(px - x0, x1 - px, py - y0, y1 - py)


def over(top, bottom):
    """`top` over `bottom`, both (r, g, b, a) in 0..1, straight alpha; the result as bytes."""
    a = top[3] + bottom[3] * (1.0 - top[3])
    if a <= 0.0:
        return (255, 255, 255, 0)
    rgb = [(top[k] * top[3] + bottom[k] * bottom[3] * (1.0 - top[3])) / a for k in range(3)]
    return tuple(int(round(255 * max(0.0, min(1.0, q)))) for q in rgb) + (int(round(255 * a)),)


# The nine-piece sprites are 128 pixels square and cut at a quarter from each edge (the UI
# renderer's nine pieces): every shape below keeps its corners and edges in the outer 32
# pixels, so that they keep their size however the piece is stretched.
NINE = 128


def button_piece(x, y):
    s = NINE
    top, bottom, r = 1.0, s - 8.0, 24.0
    d = rounded_inside(x, y, 1.0, top, s - 1.0, bottom, r)
    # The shadow: the same shape a few pixels lower, its edge soft over about six pixels.
    ds = rounded_inside(x, y, 3.0, top + 6.0, s - 3.0, bottom + 6.0, r)
    shadow = (0.0, 0.0, 0.0, 0.45 * max(0.0, min(1.0, (ds + 3.0) / 6.0)))
    a = coverage(d)
    if a <= 0.0:
        return over((0, 0, 0, 0), shadow)
    py = y + 0.5
    if d < 2.0:
        v = 0.42                                   # the outline
    elif py > bottom - 9.0:
        v = 0.62                                   # the button's thickness under its face
    else:
        t = (py - top) / (bottom - 9.0 - top)
        v = 1.0 - 0.2 * t                          # the face: lighter at the top
        if py < top + 5.0:
            v = 1.0                                # a highlight along the top edge
    return over((v, v, v, a), shadow)


def panel_piece(x, y):
    s = NINE
    d = rounded_inside(x, y, 0.0, 0.0, s, s, 26.0)
    a = coverage(d)
    if a <= 0.0:
        return (255, 255, 255, 0)
    t = (y + 0.5) / s
    if d < 2.5:
        return over((1.0, 1.0, 1.0, a), (0, 0, 0, 0))           # the rim, in the plate's colour
    if d < 4.0:
        return over((0.22, 0.22, 0.22, a), (0, 0, 0, 0))        # a dark line inside the rim
    v = 0.46 - 0.12 * t                                           # the face, about 0.4 of the rim
    return over((v, v, v, a * 0.94), (0, 0, 0, 0))


def band_piece(x, y):
    s = NINE
    d = rounded_inside(x, y, 0.0, 0.0, s, s, 20.0)
    a = coverage(d)
    if a <= 0.0:
        return (255, 255, 255, 0)
    py = y + 0.5
    if d < 1.5:
        v = 0.5
    elif py > s - 6.0:
        v = 0.6                                                   # the line along its bottom
    else:
        v = 1.0 - 0.22 * (py / s)
    return over((v, v, v, a), (0, 0, 0, 0))


def pad_piece(x, y):
    s = NINE
    d = rounded_inside(x, y, 1.5, 1.5, s - 1.5, s - 1.5, 28.0)
    outside = coverage(d + 1.5) * (1.0 - coverage(d))
    hairline = (0.0, 0.0, 0.0, 0.55 * outside)
    a = coverage(d)
    if a <= 0.0:
        return over(hairline, (0, 0, 0, 0))
    t = (y + 0.5) / s
    if d < 3.0:
        return over((1.0, 1.0, 1.0, a * 0.95), hairline)        # the rim
    return over((1.0, 1.0, 1.0, a * (0.5 - 0.22 * t)), hairline)


def frame_piece(x, y):
    s = NINE
    d = rounded_inside(x, y, 0.0, 0.0, s, s, 28.0)
    return white(min(coverage(d), coverage(9.0 - d)))


def box(u, v, x0, y0, x1, y1):
    """Coverage of an axis-aligned box, anti-aliased over about a pixel."""
    d = min(u - x0, x1 - u, v - y0, y1 - v) * 128.0
    return coverage(d)


def disc(u, v, cx, cy, r):
    return coverage((r - math.hypot(u - cx, v - cy)) * 128.0)


def wheels(u, v, *xs, y=0.72, r=0.09):
    return max(disc(u, v, x, y, r) for x in xs)


def towtruck(u, v):
    body = max(box(u, v, 0.12, 0.45, 0.62, 0.66), box(u, v, 0.45, 0.32, 0.62, 0.5))
    boom = max(box(u, v, 0.62, 0.56, 0.86, 0.62), box(u, v, 0.8, 0.56, 0.84, 0.78))
    return max(body, boom, wheels(u, v, 0.25, 0.52))


def citybus(u, v):
    body = box(u, v, 0.1, 0.3, 0.9, 0.66)
    windows = max(box(u, v, x, 0.36, x + 0.12, 0.48) for x in (0.16, 0.34, 0.52, 0.7))
    return max(body * (1.0 - windows), wheels(u, v, 0.27, 0.73))


def cargoferry(u, v):
    hull = coverage(min(v - 0.55, 0.75 - v, (u - 0.1) - (v - 0.55) * 0.8,
                        (0.9 - u) - (v - 0.55) * 0.8) * 128.0)
    deck = max(box(u, v, 0.25, 0.38, 0.45, 0.55), box(u, v, 0.5, 0.3, 0.7, 0.55))
    wave = coverage((0.02 - abs(v - 0.84 - 0.02 * math.sin(u * 25.0))) * 128.0)
    return max(hull, deck, wave)


def firebrigade(u, v):
    # A flame: a round foot with a point rising from it, and a small round hole low inside.
    half = 0.2 * (v - 0.2) / 0.44 if 0.2 <= v <= 0.64 else 0.0
    point = coverage((half - abs(u - 0.5)) * 128.0) if half > 0 else 0.0
    outer = max(disc(u, v, 0.5, 0.64, 0.2), point)
    return max(0.0, outer - disc(u, v, 0.5, 0.68, 0.08))


def tractorfarm(u, v):
    body = max(box(u, v, 0.3, 0.42, 0.78, 0.62), box(u, v, 0.3, 0.24, 0.5, 0.44))
    return max(body, disc(u, v, 0.36, 0.66, 0.18), disc(u, v, 0.74, 0.72, 0.1))


def craneyard(u, v):
    mast = box(u, v, 0.3, 0.18, 0.38, 0.85)
    jib = box(u, v, 0.2, 0.18, 0.85, 0.25)
    cable = box(u, v, 0.76, 0.25, 0.78, 0.55)
    load = box(u, v, 0.68, 0.55, 0.86, 0.68)
    base = box(u, v, 0.18, 0.82, 0.5, 0.88)
    return max(mast, jib, cable, load, base)


PROMOS = [('towtruck', towtruck, (222, 120, 30)), ('citybus', citybus, (40, 110, 200)),
          ('cargoferry', cargoferry, (30, 150, 160)), ('firebrigade', firebrigade, (200, 45, 40)),
          ('tractorfarm', tractorfarm, (70, 150, 60)), ('craneyard', craneyard, (200, 160, 30))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', '..', 'assets', 'textures')
    os.makedirs(out, exist_ok=True)
    size = 128
    c = (size - 1) / 2.0

    def circle(x, y):
        return white(coverage(size / 2.0 - 1 - math.hypot(x - c, y - c)))

    def ring(x, y):
        d = math.hypot(x - c, y - c)
        return white(min(coverage(size / 2.0 - 1 - d), coverage(d - size * 0.32)))

    # Five points at the outer radius, the inner corners at 0.45 of it, the top point up.
    corners = []
    for k in range(10):
        r = (size / 2.0 - 2) * (1.0 if k % 2 == 0 else 0.45)
        a = -math.pi / 2 + k * math.pi / 5
        corners.append((c + r * math.cos(a), c + 2 + r * math.sin(a)))

    def star(x, y):
        inside, nearest = False, 1e9
        for k in range(10):
            (x0, y0), (x1, y1) = corners[k], corners[(k + 1) % 10]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            nearest = min(nearest, math.hypot(x - x0 - t * dx, y - y0 - t * dy))
        alpha = coverage(nearest if inside else -nearest)
        if not inside:
            return white(alpha)
        # The rim: a darker band along the edge; the face lit from the top left, with a shine.
        # A slightly darker band along the edge, a thin dark line at the very edge.
        rim = 1.0 - coverage(nearest - 6.0)
        edge = 1.0 - coverage(nearest - 1.5)
        light = 0.5 - ((x - c) + (y - c)) / (2.0 * size)
        shine = max(0.0, 1.0 - math.hypot(x - c * 0.7, y - c * 0.62) / (size * 0.22))
        v = 0.88 + 0.1 * light + 0.12 * shine * shine
        v = v * (1.0 - rim) + (0.8 + 0.06 * light) * rim
        v = v * (1.0 - edge) + 0.55 * edge
        v = max(0.0, min(1.0, v))
        return (int(round(255 * v)), int(round(255 * v)), int(round(255 * v)), int(round(alpha * 255)))

    # The coin's star: five points at 0.36 of the coin's radius.
    coin_star = []
    for k in range(10):
        r = (size / 2.0) * (0.36 if k % 2 == 0 else 0.15)
        a = -math.pi / 2 + k * math.pi / 5
        coin_star.append((c + r * math.cos(a), c + r * math.sin(a)))

    def in_polygon(points, x, y):
        inside = False
        for k in range(len(points)):
            (x0, y0), (x1, y1) = points[k], points[(k + 1) % len(points)]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return inside

    gold = (1.0, 0.8, 0.2)

    def coin(x, y):
        R = size / 2.0 - 1
        d = math.hypot(x - c, y - c)
        alpha = coverage(R - d)
        if alpha <= 0:
            return (0, 0, 0, 0)
        # Light from the top left: how much a point's slope faces it.
        facing = -((x - c) + (y - c)) / (max(d, 1e-6) * math.sqrt(2.0))
        if d > R * 0.8:
            v = 0.78 + 0.22 * facing          # the bevelled rim
        elif d > R * 0.7:
            v = 0.72 - 0.16 * facing          # the groove inside it, lit from the other side
        else:
            v = 0.9 - 0.08 * (d / R)          # the face
            if in_polygon(coin_star, x, y):
                v = 0.74                       # the struck star
        # A shine across the top left.
        shine = max(0.0, 1.0 - math.hypot(x - c * 0.62, y - c * 0.55) / (size * 0.2))
        v = max(0.0, min(1.25, v + 0.35 * shine * shine))
        over = max(0.0, v - 1.0) * 4.0  # past full gold the shine goes towards white
        rgb = [min(1.0, g * min(v, 1.0) + over * (1.0 - g)) for g in gold]
        if d > R - 1.5:
            rgb = [q * 0.7 for q in rgb]      # a dark edge line
        return tuple(int(round(255 * q)) for q in rgb) + (int(round(alpha * 255)),)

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

    def tile_noise(n, cells, seed):
        # Value noise on a grid of cells that wraps round, so the tile repeats without a seam.
        r = random.Random(seed)
        grid_v = [[r.random() for _ in range(cells)] for _ in range(cells)]

        def at(x, y):
            fx, fy = x * cells / n, y * cells / n
            x0, y0 = int(fx), int(fy)
            tx, ty = fx - x0, fy - y0
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = grid_v[y0 % cells][x0 % cells]
            b = grid_v[y0 % cells][(x0 + 1) % cells]
            c2 = grid_v[(y0 + 1) % cells][x0 % cells]
            d = grid_v[(y0 + 1) % cells][(x0 + 1) % cells]
            return (a * (1 - tx) + b * tx) * (1 - ty) + (c2 * (1 - tx) + d * tx) * ty
        return at

    grass_octaves = [(tile_noise(128, 8, 'grass1'), 0.6), (tile_noise(128, 32, 'grass2'), 0.4)]
    blades = random.Random('grass')
    blade = [[blades.randint(-18, 18) for _ in range(128)] for _ in range(128)]

    def grass(x, y):
        # Light, so that the ground material's colour gives the hue and the tile the detail.
        v = sum(f(x, y) * w for f, w in grass_octaves)
        g = max(0, min(255, int(190 + 55 * v) + blade[y][x]))
        return (int(g * 0.88), g, int(g * 0.8), 255)

    paving_rng = random.Random('paving')
    slab = [[paving_rng.randint(-10, 10) for _ in range(4)] for _ in range(4)]

    def paving(x, y):
        joint = x % 32 < 2 or y % 32 < 2
        if joint:
            return (120, 120, 118, 255)
        v = 196 + slab[y // 32][x // 32] + speckle[y][x] // 3
        return (v, v, v - 4, 255)

    for name, w, h, fn in [('grass', 128, 128, grass),
                           ('paving', 128, 128, paving), ('circle', size, size, circle), ('ring', size, size, ring),
                           ('star', size, size, star), ('coin', size, size, coin),
                           ('rounded.9', size, size, rounded), ('grid', 256, 256, grid),
                           ('button.9', NINE, NINE, button_piece), ('panel.9', NINE, NINE, panel_piece),
                           ('band.9', NINE, NINE, band_piece), ('pad.9', NINE, NINE, pad_piece),
                           ('frame.9', NINE, NINE, frame_piece),
                           ('asphalt', 128, 128, asphalt), ('blob', size, size, blob),
                           ('beam', size, size, beam), ('palette', 240, 120, palette)] + [
                           ('promo_' + name, 128, 128, promo(drawing, colour))
                           for name, drawing, colour in PROMOS]:
        path = os.path.join(out, name + '.png')
        png(path, w, h, fn)
        print(os.path.relpath(path))


if __name__ == '__main__':
    main()
