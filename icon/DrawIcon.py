#!/usr/bin/env python3
"""Draws the application icon, the one picture behind every icon file the programs use.

The picture: a blue rounded tile (the buttons' colour) holding a light field with two dark
code groups joined by a hyphen, like the code the window shows. Shapes are measured as signed
distances, so every size is drawn sharp and smoothly edged from the same description.
Usage:
  DrawIcon.py ico OUTPUT.ico       the Windows icon: 256 (PNG), 32 and 16 pixel images
  DrawIcon.py png SIZE OUTPUT.png  one square image, for the desktop's icon theme
  DrawIcon.py pixels OUTPUT.inc    the 16 and 32 pixel images as C arrays of 0xAARRGGBB values
"""
import struct
import sys
import zlib

BLUE = (0x00, 0x88, 0xFF)
DEEP = (0x00, 0x45, 0x8A)
FIELD = (0xE6, 0xE6, 0xE6)
INK = (0x2F, 0x2F, 0x2F)


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance from (px, py) to a box centred at (cx, cy), half-size hw x hh, radius r."""
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = (max(qx, 0.0) ** 2 + max(qy, 0.0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0.0) - r


def coverage(distance, pixel):
    """How much of a pixel a shape covers, from its distance in icon units and the pixel size."""
    return min(max(0.5 - distance / pixel, 0.0), 1.0)


def shapes():
    """(colour, distance function) from back to front, in units where the icon is 1 x 1."""
    yield BLUE, lambda x, y: rounded_box(x, y, 0.5, 0.5, 0.47, 0.47, 0.16)
    yield DEEP, lambda x, y: rounded_box(x, y, 0.5, 0.80, 0.47, 0.06, 0.04) if y > 0.74 else 1.0
    yield FIELD, lambda x, y: rounded_box(x, y, 0.5, 0.47, 0.36, 0.17, 0.05)
    yield INK, lambda x, y: rounded_box(x, y, 0.31, 0.47, 0.11, 0.055, 0.02)
    yield INK, lambda x, y: rounded_box(x, y, 0.5, 0.47, 0.035, 0.02, 0.01)
    yield INK, lambda x, y: rounded_box(x, y, 0.69, 0.47, 0.11, 0.055, 0.02)


def draw(size):
    """Rows of (r, g, b, a) from top to bottom."""
    pixel = 1.0 / size
    layers = list(shapes())
    rows = []
    for j in range(size):
        row = []
        y = (j + 0.5) * pixel
        for i in range(size):
            x = (i + 0.5) * pixel
            r = g = b = a = 0.0
            for colour, distance in layers:
                c = coverage(distance(x, y), pixel)
                if c == 0.0:
                    continue
                # "over" compositing with premultiplied channels
                r = colour[0] * c + r * (1 - c)
                g = colour[1] * c + g * (1 - c)
                b = colour[2] * c + b * (1 - c)
                a = c + a * (1 - c)
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(size, rows):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return (
            struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        )

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def dib(size, rows):
    """A 32-bit bottom-up bitmap with the AND mask the icon format wants after it."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    return header + colour + bytes(mask)


def ico():
    images = []
    for size in (256, 32, 16):
        rows = draw(size)
        # The 256-pixel image is stored as PNG, as the format allows from Windows Vista on.
        images.append((size, png(size, rows) if size == 256 else dib(size, rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def pixels():
    """Compiled into the Linux window, so that no image decoder is loaded for its icon."""
    out = "// Drawn by icon/DrawIcon.py; not edited by hand.\n"
    for size in (16, 32):
        values = ["0x%02X%02X%02X%02X" % (a, r, g, b) for row in draw(size) for (r, g, b, a) in row]
        out += "alignas(4) static const unsigned int kIcon%dPixels[%d * %d] = {\n" % (
            size,
            size,
            size,
        )
        for i in range(0, len(values), size):
            out += "    " + ", ".join(values[i : i + size]) + ",\n"
        out += "};\n"
    return out.encode()


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    if kind == "ico":
        data, target = ico(), args[0]
    elif kind == "png":
        size = int(args[0])
        data, target = png(size, draw(size)), args[1]
    elif kind == "pixels":
        data, target = pixels(), args[0]
    else:
        sys.exit("usage: DrawIcon.py ico OUT | png SIZE OUT | pixels OUT")
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
