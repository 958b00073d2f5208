#!/usr/bin/env python3
"""Draws Pondel's icon and writes it as pondel.ico next to this script: a
white sheet of paper with a folded corner and a green arrow that leaves it to
the right, "this file goes out to a program". Every size is drawn from the
same shapes, with its edges put on whole pixels so that the small sizes stay
sharp; edges that must slope are anti-aliased by the exact area each pixel
has inside the shape. 16, 24 and 32 pixels are 32-bit bitmaps with alpha, for
every system that draws icons; 48 and 256 pixels are PNG images, as Windows
Vista and later read them (a 48-pixel bitmap alone would take 9 KB of a
program of 64). The output
goes into the repository, so the build never runs this script; run it again
after changing the drawing.

    python3 make_icon.py [--output FILE.ico] [--preview SHEET.png] [--theme FOLDER]

--preview writes a sheet with every size at its own size and enlarged, on a
light and on a dark ground, to look at the drawing. --theme writes the images
that the native packages install in the desktops' icon theme
(packaging/posix/icons).
"""

import argparse
import os
import struct
import zlib

SIZES = (16, 24, 32, 48, 256)
# The sizes of the desktops' icon theme (hicolor) that the packages carry.
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)
PNG_FROM = 48  # sizes from here on are stored as PNG

# Colours, straight RGB; every part of the drawing is opaque.
PAPER = (255, 255, 255)
PAPER_EDGE = (69, 84, 102)
FOLD = (203, 214, 227)
WRITING = (160, 174, 190)
ARROW = (46, 164, 79)
ARROW_EDGE = (22, 99, 44)
ARROW_SOLID = (30, 140, 60)


# --- Geometry ---------------------------------------------------------------

def clip_to_box(polygon, x0, y0, x1, y1):
    """The part of the polygon inside the box (Sutherland-Hodgman: the box is
    convex, so any simple polygon clips right, area included)."""
    def clip(points, inside, cross):
        result = []
        for i, current in enumerate(points):
            previous = points[i - 1]
            if inside(current):
                if not inside(previous):
                    result.append(cross(previous, current))
                result.append(current)
            elif inside(previous):
                result.append(cross(previous, current))
        return result

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)

    points = polygon
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not points:
            break
        points = clip(points, inside, cross)
    return points


def area(points):
    return abs(sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(points, points[1:] + points[:1]))) / 2


def coverage(polygon, size):
    """{(x, y): share of pixel (x, y) inside the polygon}. A pixel that no edge
    touches is wholly in or out (the even-odd rule at its centre); only the
    pixels along the edges are clipped."""
    edges = list(zip(polygon, polygon[1:] + polygon[:1]))
    top = max(0, int(min(p[1] for p in polygon)))
    bottom = min(size, int(-(-max(p[1] for p in polygon) // 1)))
    shares = {}
    for y in range(top, bottom):
        touched = set()
        crossings = []
        for (ax, ay), (bx, by) in edges:
            low, high = max(min(ay, by), y), min(max(ay, by), y + 1)
            if low > high or (low == high and ay != by):
                continue
            if ay == by:
                xs = (ax, bx)
            else:
                xs = tuple(ax + (bx - ax) * (t - ay) / (by - ay) for t in (low, high))
            first, last = int(min(xs) // 1), int(-(-max(xs) // 1))
            touched.update(range(max(0, first), min(size, max(last, first + 1))))
            middle = y + 0.5
            if min(ay, by) <= middle < max(ay, by):
                crossings.append(ax + (bx - ax) * (middle - ay) / (by - ay))
        crossings.sort()
        for start, end in zip(crossings[::2], crossings[1::2]):
            for x in range(max(0, int(start)), min(size, int(end) + 1)):
                if start <= x + 0.5 < end and x not in touched:
                    shares[(x, y)] = 1.0
        for x in touched:
            share = area(clip_to_box(polygon, x, y, x + 1, y + 1))
            if share > 1e-9:
                shares[(x, y)] = min(1.0, share)
    return shares


class Canvas:
    """Premultiplied RGBA in floats, painted shape over shape."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, polygon, colour):
        r, g, b = (c / 255 for c in colour)
        for (x, y), share in coverage(polygon, self.size).items():
            pixel = self.pixels[y * self.size + x]
            keep = 1 - share
            pixel[0] = r * share + pixel[0] * keep
            pixel[1] = g * share + pixel[1] * keep
            pixel[2] = b * share + pixel[2] * keep
            pixel[3] = share + pixel[3] * keep

    def rgba_rows(self):
        """Top-down rows of straight (not premultiplied) 8-bit RGBA."""
        rows = []
        for y in range(self.size):
            row = bytearray()
            for r, g, b, a in self.pixels[y * self.size:(y + 1) * self.size]:
                if a <= 0:
                    row += b'\0\0\0\0'
                else:
                    row += bytes(min(255, round(c / a * 255)) for c in (r, g, b)) + bytes([round(a * 255)])
            rows.append(bytes(row))
        return rows


class ShapeCanvas:
    """The shapes as they are painted, for a scalable image."""

    def __init__(self, size):
        self.size = size
        self.shapes = []

    def fill(self, polygon, colour):
        self.shapes.append((polygon, colour))

    def svg(self):
        parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                 % ((self.size,) * 4)]
        for polygon, colour in self.shapes:
            points = ' '.join('%g,%g' % (round(x, 3), round(y, 3)) for x, y in polygon)
            parts.append('<polygon points="%s" fill="#%02x%02x%02x"/>' % ((points,) + colour))
        return '\n'.join(parts + ['</svg>', ''])


def draw(size, canvas_type=None):
    """The icon at one size. The drawing is laid out on a 16-unit grid; every
    length is scaled and rounded to whole pixels, so that level and upright
    edges stay sharp, and the outline stays one pixel wide up to 48 pixels."""
    scale = size / 16

    def px(units):
        return round(units * scale)

    line = max(1, round(size / 44))
    canvas = (canvas_type or Canvas)(size)

    # The sheet, its top right corner folded over.
    left, right, top, bottom = px(1), px(11), px(1), px(15)
    fold = px(4)
    sheet = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    flap = [(right - fold, top), (right, top + fold), (right - fold, top + fold)]
    canvas.fill(sheet, PAPER_EDGE)
    canvas.fill(inset(sheet, line), PAPER)
    # The flap's slope is the sheet's own outline; the flap adds its two legs.
    canvas.fill(inset(flap, (line, 0, 0)), PAPER_EDGE)
    canvas.fill(inset(flap, line), FOLD)

    # Lines of writing, the first beside the fold; a third where there is room
    # above the arrow.
    stroke = max(1, px(1) // 2)
    writing = [(right - fold - px(1), px(4)), (right - px(2), px(6))]
    if size >= 24:
        writing.append((right - px(3), px(8)))
    for x_end, y in writing:
        canvas.fill([(px(3), y), (x_end, y), (x_end, y + stroke), (px(3), y + stroke)], WRITING)

    # The arrow, level, from inside the sheet out past its right edge, its
    # head clear of the sheet, its sides at 45 degrees. From 32 pixels up it
    # is outlined and anti-aliased; below, it is one solid colour and its head
    # is cut in whole-pixel steps, which reads better than blurred slopes.
    outlined = size >= 32
    upper, lower = (px(9), px(13)) if outlined else (px(10), px(12))
    middle = (upper + lower) / 2
    tail, neck, tip = px(4), px(12), size
    if outlined:
        half_head = tip - neck
        arrow = [(tail, upper), (neck, upper), (neck, middle - half_head), (tip, middle),
                 (neck, middle + half_head), (neck, lower), (tail, lower)]
        canvas.fill(arrow, ARROW_EDGE)
        canvas.fill(inset(arrow, line), ARROW)
    else:
        # Column by column, each one pixel shorter at both ends than the last.
        odd = (lower - upper) % 2
        steps = []
        for x in range(neck, tip):
            reach = tip - x - odd / 2
            steps += [(x, middle - reach), (x + 1, middle - reach)]
        below = [(x, 2 * middle - y) for x, y in reversed(steps)]
        canvas.fill([(tail, upper), (neck, upper)] + steps + below + [(neck, lower), (tail, lower)],
                    ARROW_SOLID)
    return canvas


def inset(polygon, distance):
    """The polygon moved inwards by distance on every side, or by
    distance[i] on the side from point i to the next (mitred corners); the
    points go clockwise on screen, y growing downwards."""
    sides = list(zip(polygon, polygon[1:] + polygon[:1]))
    distances = distance if isinstance(distance, (tuple, list)) else [distance] * len(sides)
    lines = []
    for ((ax, ay), (bx, by)), moved in zip(sides, distances):
        length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5
        nx, ny = -(by - ay) / length, (bx - ax) / length      # the inward normal
        lines.append(((ax + nx * moved, ay + ny * moved), (bx - ax, by - ay)))
    points = []
    for (p, d), (q, e) in zip(lines[-1:] + lines[:-1], lines):
        cross = d[0] * e[1] - d[1] * e[0]
        t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / cross
        points.append((p[0] + d[0] * t, p[1] + d[1] * t))
    return points


# --- Files ------------------------------------------------------------------

def png(rows):
    size = len(rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    raw = b''.join(b'\0' + row for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', len(rows[0]) // 4, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon_bitmap(rows):
    """An icon image as Windows stores it: a BITMAPINFOHEADER of twice the
    height, the colour rows bottom up in BGRA, then the 1-bit mask (set where
    the pixel is mostly transparent) for programs that ignore alpha."""
    size = len(rows)
    colour = b''.join(bytes(row[i + c] for i in range(0, len(row), 4) for c in (2, 1, 0, 3))
                      for row in reversed(rows))
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def ico(images):
    """The ICO container: ICONDIR, one ICONDIRENTRY per image, the images."""
    offset = 6 + 16 * len(images)
    directory, data = [], []
    for size, image in images:
        dimension = 0 if size >= 256 else size
        directory.append(struct.pack('<BBBBHHII', dimension, dimension, 0, 0, 1, 32, len(image), offset))
        data.append(image)
        offset += len(image)
    return struct.pack('<HHH', 0, 1, len(images)) + b''.join(directory) + b''.join(data)


def preview_sheet(canvases):
    """Each size as it is and enlarged (to about 192 pixels), on light and
    dark grounds, side by side."""
    grounds = ((240, 240, 240), (45, 45, 48))
    cells = []
    for canvas in canvases:
        zoom = max(1, 192 // canvas.size)
        for scale in ((1, zoom) if zoom > 1 else (1,)):
            cells.append((canvas, scale))
    pad = 8
    width = sum(c.size * s for c, s in cells) + pad * (len(cells) + 1)
    height = max(c.size * s for c, s in cells) * 2 + pad * 3
    sheet = [[list(grounds[0 if y < height // 2 else 1]) for _ in range(width)] for y in range(height)]
    x = pad
    for canvas, scale in cells:
        rows = canvas.rgba_rows()
        for band, y0 in enumerate((pad, height // 2 + pad // 2)):
            for y in range(canvas.size * scale):
                for xx in range(canvas.size * scale):
                    p = rows[y // scale][(xx // scale) * 4:(xx // scale) * 4 + 4]
                    under = sheet[y0 + y][x + xx]
                    a = p[3] / 255
                    sheet[y0 + y][x + xx] = [round(p[c] * a + under[c] * (1 - a)) for c in range(3)]
        x += canvas.size * scale + pad
    return png([bytes(v for pixel in row for v in pixel + [255]) for row in sheet])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description='Draws pondel.ico.')
    parser.add_argument('--output', default=os.path.join(here, 'pondel.ico'))
    parser.add_argument('--preview', help='also write a PNG sheet of every size here')
    parser.add_argument('--theme', help='also write the icon theme images of the desktops under '
                        'this folder: SIZExSIZE/apps/pondel.png and scalable/apps/pondel.svg')
    arguments = parser.parse_args()
    if arguments.theme:
        for size in THEME_SIZES:
            folder = os.path.join(arguments.theme, '%dx%d' % (size, size), 'apps')
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, 'pondel.png'), 'wb') as out:
                out.write(png(draw(size).rgba_rows()))
        folder = os.path.join(arguments.theme, 'scalable', 'apps')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'pondel.svg'), 'w') as out:
            out.write(draw(256, ShapeCanvas).svg())
    canvases = [draw(size) for size in SIZES]
    images = [(c.size, png(c.rgba_rows()) if c.size >= PNG_FROM else icon_bitmap(c.rgba_rows()))
              for c in canvases]
    with open(arguments.output, 'wb') as out:
        out.write(ico(images))
    if arguments.preview:
        with open(arguments.preview, 'wb') as out:
            out.write(preview_sheet(canvases))


if __name__ == '__main__':
    main()
