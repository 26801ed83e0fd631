#!/usr/bin/env python3
"""Writes the small TrueType fonts the font fuzz target starts from (next to this file).

Each holds a few glyphs (outlines with short and long coordinates and repeated flags, a glyph
made of parts, an empty one) and one of the ways a font maps characters and kerns pairs that the
game's font reader reads: character map formats 4, 12, 6 and 0; a "kern" table, a GPOS table with
pair lists, one with class pairs. Run it again after changing it: python3 make_fonts.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def simple(points, contours_end):
    """A glyph of contours: points are (x, y, on_curve)."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    head = struct.pack(">hhhhh", len(contours_end), min(xs), min(ys), max(xs), max(ys))
    body = b"".join(struct.pack(">H", e) for e in contours_end) + struct.pack(">H", 0)
    flags, xdata, ydata = [], b"", b""
    px = py = 0
    for x, y, on in points:
        f = 1 if on else 0
        dx, dy = x - px, y - py
        if dx == 0:
            f |= 16
        elif -255 <= dx <= 255:
            f |= 2 | (16 if dx > 0 else 0)
            xdata += bytes([abs(dx)])
        else:
            xdata += struct.pack(">h", dx)
        if dy == 0:
            f |= 32
        elif -255 <= dy <= 255:
            f |= 4 | (32 if dy > 0 else 0)
            ydata += bytes([abs(dy)])
        else:
            ydata += struct.pack(">h", dy)
        flags.append(f)
        px, py = x, y
    # Runs of the same flag written once with a repeat count.
    packed = b""
    k = 0
    while k < len(flags):
        run = 1
        while k + run < len(flags) and flags[k + run] == flags[k] and run < 255:
            run += 1
        if run > 1:
            packed += bytes([flags[k] | 8, run - 1])
        else:
            packed += bytes([flags[k]])
        k += run
    return head + body + packed + xdata + ydata


def parts(box, components):
    """A glyph made of others: components are (glyph, dx, dy, scale or None)."""
    data = struct.pack(">hhhhh", -1, *box)
    for n, (glyph, dx, dy, scale) in enumerate(components):
        flags = 2  # offsets as x and y
        wide = not (-128 <= dx <= 127 and -128 <= dy <= 127)
        if wide:
            flags |= 1
        if scale is not None:
            flags |= 8
        if n + 1 < len(components):
            flags |= 32
        data += struct.pack(">HH", flags, glyph)
        data += struct.pack(">hh", dx, dy) if wide else struct.pack(">bb", dx, dy)
        if scale is not None:
            data += struct.pack(">h", int(scale * 16384))
    return data


GLYPHS = [
    simple([(100, 0, True), (100, 1400, True), (900, 1400, True), (900, 0, True)], [3]),  # .notdef
    b"",  # space
    simple([(0, 0, True), (600, 1400, True), (1200, 0, True), (900, 0, True), (600, 800, False),
            (300, 0, True)], [2, 5]),  # A
    parts((0, 0, 1300, 1400), [(2, 0, 0, None), (5, 300, 200, 0.5)]),  # B: an A and a dot
    simple([(500, 100, False), (700, 100, False), (700, 300, False), (500, 300, False)], [3]),  # dot
    simple([(200, 1000, True), (250, 1300, False), (600, 1400, True), (950, 1300, False),
            (1000, 1000, True), (950, 800, False), (600, 600, True), (600, 300, True),
            (601, 299, True), (602, 298, True), (603, 297, True)], [10]),  # ?
]
# Characters: space, A, B, '.', '?', and U+1F697 for the long character map.
CHARS = {0x20: 1, 0x41: 2, 0x42: 3, 0x2E: 4, 0x3F: 5, 0x1F697: 3}


def table_dir(tables):
    tags = sorted(tables)
    n = len(tags)
    power = 1
    while power * 2 <= n:
        power *= 2
    out = struct.pack(">IHHHH", 0x00010000, n, power * 16, power.bit_length() - 1, n * 16 - power * 16)
    offset = 12 + 16 * n
    body = b""
    for t in tags:
        data = tables[t]
        out += struct.pack(">4sIII", t.encode(), 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


def cmap_format4():
    ranges = sorted((c, g) for c, g in CHARS.items() if c <= 0xFFFF)
    segments = [(c, c, g - c) for c, g in ranges] + [(0xFFFF, 0xFFFF, 1)]
    # One segment through a glyph list instead of a delta: A and B.
    segments = [s for s in segments if s[0] not in (0x41, 0x42)]
    segments.insert(1, (0x41, 0x42, None))
    segments.sort()
    n = len(segments)
    power = 1
    while power * 2 <= n:
        power *= 2
    ends = b"".join(struct.pack(">H", e) for _, e, _ in segments)
    starts = b"".join(struct.pack(">H", s) for s, _, _ in segments)
    deltas = b"".join(struct.pack(">h", d if d is not None else 0) for _, _, d in segments)
    glyph_list = b""
    offsets = b""
    for k, (s, e, d) in enumerate(segments):
        if d is None:
            # From this offset's own place to the list after the offsets.
            offsets += struct.pack(">H", 2 * (n - k) + len(glyph_list))
            glyph_list += b"".join(struct.pack(">H", CHARS[c]) for c in range(s, e + 1))
        else:
            offsets += struct.pack(">H", 0)
    body = struct.pack(">HHH", 2 * n, 2 * power, power.bit_length() - 1) + struct.pack(">H", 2 * n - 2 * power)
    body += ends + b"\0\0" + starts + deltas + offsets + glyph_list
    return struct.pack(">HHH", 4, 6 + len(body), 0) + body


def cmap_format12():
    groups = sorted(CHARS.items())
    body = b"".join(struct.pack(">III", c, c, g) for c, g in groups)
    return struct.pack(">HHIII", 12, 0, 16 + len(body), 0, len(groups)) + body


def cmap_format6():
    first, count = 0x20, 0x40
    ids = b"".join(struct.pack(">H", CHARS.get(c, 0)) for c in range(first, first + count))
    return struct.pack(">HHHHH", 6, 10 + len(ids), 0, first, count) + ids


def cmap_format0():
    ids = bytes(CHARS.get(c, 0) for c in range(256))
    return struct.pack(">HHH", 0, 262, 0) + ids


def cmap(sub, platform=3, encoding=1):
    return struct.pack(">HHHHI", 0, 1, platform, encoding, 12) + sub


def kern_table():
    pairs = sorted([(2, 2, -50), (2, 3, -80), (3, 2, 40)])
    body = struct.pack(">HHHH", len(pairs), 6, 1, 0) + b"".join(struct.pack(">HHh", *p) for p in pairs)
    return struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 6 + len(body), 1) + body


def gpos(pair_format):
    coverage = struct.pack(">HHHH", 1, 2, 2, 3)  # glyphs A and B
    if pair_format == 1:
        sets = [struct.pack(">H", 2) + struct.pack(">Hh", 2, -50) + struct.pack(">Hh", 3, -80),
                struct.pack(">H", 1) + struct.pack(">Hh", 2, 40)]
        head = 10 + 2 * len(sets)
        offs, blob = b"", b""
        for s in sets:
            offs += struct.pack(">H", head + len(blob))
            blob += s
        cov_at = head + len(blob)
        sub = struct.pack(">HHHHH", 1, cov_at, 4, 0, len(sets)) + offs + blob + coverage
    else:
        class1 = struct.pack(">HHH", 1, 2, 2) + struct.pack(">HH", 1, 2)  # A: 1, B: 2
        class2 = struct.pack(">HH", 2, 1) + struct.pack(">HHH", 2, 4, 1)  # A to dot: 1
        records = b"".join(struct.pack(">h", v) for v in (0, 0, 0, -60, 0, 30))
        c1_at = 16 + len(records)
        c2_at = c1_at + len(class1)
        cov_at = c2_at + len(class2)
        sub = struct.pack(">HHHHHHHH", 2, cov_at, 4, 0, c1_at, c2_at, 3, 2) + records + class1 + class2 + coverage
    lookup = struct.pack(">HHHH", 2, 0, 1, 8) + sub
    lookups = struct.pack(">HH", 1, 4) + lookup
    # Version 1.0; no scripts or features (the reader looks only at the lookups).
    return struct.pack(">HHHHH", 1, 0, 0, 0, 10) + lookups


def font(cmap_table, extra=None):
    glyf, loca = b"", []
    for g in GLYPHS:
        loca.append(len(glyf))
        glyf += g + b"\0" * (len(g) % 2)
    loca.append(len(glyf))
    tables = {
        "cmap": cmap_table,
        "glyf": glyf,
        "loca": b"".join(struct.pack(">H", o // 2) for o in loca),
        "head": struct.pack(">IIIIHH", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 2048) + b"\0" * 16 +
                struct.pack(">hhhhHHhhh", 0, -400, 1400, 1500, 0, 8, 2, 0, 0),
        "hhea": struct.pack(">Ihhh", 0x00010000, 1600, -400, 100) + b"\0" * 24 + struct.pack(">H", 4),
        "hmtx": b"".join(struct.pack(">Hh", 1200, 100) for _ in range(4)) +
                b"".join(struct.pack(">h", 50) for _ in range(len(GLYPHS) - 4)),
        "maxp": struct.pack(">IH", 0x00005000, len(GLYPHS)),
    }
    if extra:
        tables.update(extra)
    return table_dir(tables)


def main():
    fonts = {
        "map4-kern.ttf": font(cmap(cmap_format4()), {"kern": kern_table()}),
        "map12-pairs.ttf": font(cmap(cmap_format12(), 3, 10), {"GPOS": gpos(1)}),
        "map6-classes.ttf": font(cmap(cmap_format6(), 0, 3), {"GPOS": gpos(2)}),
        "map0.ttf": font(cmap(cmap_format0(), 0, 0)),
    }
    for name, data in fonts.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    # Damaged ones, for the regression inputs: each must be refused, never read past its end.
    regressions = os.path.join(HERE, "..", "..", "regressions", "font")
    base = fonts["map4-kern.ttf"]

    def table_record(data, tag):
        n = struct.unpack(">H", data[4:6])[0]
        for k in range(n):
            at = 12 + 16 * k
            if data[at:at + 4] == tag:
                return at
        raise KeyError(tag)

    def patched(data, at, fmt, value):
        return data[:at] + struct.pack(fmt, value) + data[at + struct.calcsize(fmt):]

    def table_at(data, tag):
        return struct.unpack(">I", data[table_record(data, tag) + 8:table_record(data, tag) + 12])[0]

    damaged = {
        # The glyph table's length runs past the file.
        "glyf-past-the-end.ttf": patched(base, table_record(base, b"glyf") + 12, ">I", 0x7FFFFFF0),
        # The directory claims more tables than the file holds.
        "directory-past-the-end.ttf": patched(base, 4, ">H", 4000),
        # The character map's subtable offset points far outside.
        "cmap-subtable-outside.ttf": patched(base, table_at(base, b"cmap") + 8, ">I", 0x00FFFFFF),
        # Glyph B's first part is B itself.
        "glyph-made-of-itself.ttf": None,
        # Glyph widths for fewer glyphs than the font has, and widths counted as zero.
        "hmtx-too-short.ttf": patched(base, table_at(base, b"hhea") + 34, ">H", 400),
        # The kerning table's pair count runs past its end.
        "kern-pairs-past-the-end.ttf": patched(base, table_at(base, b"kern") + 4 + 6, ">H", 9000),
        # The class-pair table names more classes than it has records for.
        "gpos-classes-past-the-end.ttf": None,
    }
    glyf = table_at(base, b"glyf")
    loca = table_at(base, b"loca")
    b_at = glyf + 2 * struct.unpack(">H", base[loca + 6:loca + 8])[0]
    damaged["glyph-made-of-itself.ttf"] = patched(base, b_at + 12, ">H", 3)
    classes = fonts["map6-classes.ttf"]
    sub = table_at(classes, b"GPOS") + 10 + 4 + 8
    damaged["gpos-classes-past-the-end.ttf"] = patched(classes, sub + 12, ">H", 200)
    for name, data in damaged.items():
        with open(os.path.join(regressions, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
