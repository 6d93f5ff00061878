#!/usr/bin/env python3
"""Pixels of the game's screenshots, for end-to-end checks of what a player sees.

    shot_pixels.py count SHOT.png KIND [BASE.png] [x0 y0 x1 y1]
    shot_pixels.py median SHOT.png KIND [BASE.png] [x0 y0 x1 y1]

counts the pixels of SHOT (in the box, as fractions of the picture, default all of it) whose
colour is of KIND and, with BASE, only those that differ from the same pixel of BASE: what a
part added to a picture that is otherwise the same. Kinds: blue (a saturated blue, as the sky
is not), green, gold, any (every differing pixel). Prints the count; median prints the median red, green and blue
of those pixels instead (0 to 255; nothing when there are none).

Reads the 8-bit RGB and RGBA PNGs the game writes with the standard library alone.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    at, chunks, width = 8, [], None
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + size
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, channels, rows


def of_kind(kind, r, g, b):
    if kind == "any":
        return True
    if kind == "blue":
        return b > 90 and b > r + 60 and b > g + 25
    if kind == "green":
        return g > 90 and g > r + 40 and g > b + 30
    if kind == "gold":  # from yellow to the brown-orange of a gold rim in the showroom's light
        return r > 60 and r >= g and g > 0.3 * r and b < 0.6 * g
    raise SystemExit(f"unknown colour kind {kind}")


def pixels(shot, kind, base=None, box=(0.0, 0.0, 1.0, 1.0)):
    width, height, channels, rows = read_png(shot)
    base_rows = None
    if base:
        bw, bh, bc, base_rows = read_png(base)
        if (bw, bh) != (width, height):
            raise SystemExit(f"{shot} and {base} differ in size")
    x0, y0, x1, y1 = int(box[0] * width), int(box[1] * height), int(box[2] * width), int(box[3] * height)
    found = []
    for y in range(y0, y1):
        row = rows[y]
        for x in range(x0, x1):
            i = x * channels
            r, g, b = row[i], row[i + 1], row[i + 2]
            if base_rows is not None:
                j = x * bc
                o = base_rows[y]
                if abs(r - o[j]) + abs(g - o[j + 1]) + abs(b - o[j + 2]) < 24:
                    continue
            if of_kind(kind, r, g, b):
                found.append((r, g, b))
    return found


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) < 3 or args[0] not in ("count", "median"):
        raise SystemExit(__doc__)
    shot, kind, rest = args[1], args[2], args[3:]
    base = rest.pop(0) if rest and rest[0].endswith(".png") else None
    box = tuple(float(v) for v in rest) if rest else (0.0, 0.0, 1.0, 1.0)
    found = pixels(shot, kind, base, box)
    if args[0] == "count":
        print(len(found))
    elif found:
        print(*(sorted(p[i] for p in found)[len(found) // 2] for i in range(3)))
