#!/usr/bin/env python3
"""Build step: turns the pictures kept in res/ into what the program loads fast.

    build_images.py LOGO_GIF ICON_ICO OUT_DIR

OUT_DIR/logo.bmp: the logo as a 24-bit bitmap, its transparent pixels in the
key colour (magenta), which the program draws as transparent. Windows then
needs no picture decoder (OLE) to show it.

OUT_DIR/tessorel.ico: the icon with ready-made 16, 32 and 48 pixel images
beside the large one, so that Windows picks an image instead of scaling one
at every start. Each small pixel averages the opaque pixels of its area; it is
transparent when most of its area is.

The output depends only on the input bytes.
"""

import struct
import sys

KEY = (255, 0, 255)
SMALL_SIZES = (16, 32, 48)


# --- GIF -------------------------------------------------------------------------

def lzw_decode(data, min_code_size, pixel_count):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    size = min_code_size + 1
    table = [[i] for i in range(clear)] + [[], []]
    out, previous = [], None
    bits, nbits, pos = 0, 0, 0
    while len(out) < pixel_count:
        while nbits < size:
            if pos >= len(data):
                raise ValueError("GIF image data ends early")
            bits |= data[pos] << nbits
            nbits += 8
            pos += 1
        code = bits & ((1 << size) - 1)
        bits >>= size
        nbits -= size
        if code == clear:
            size = min_code_size + 1
            table = table[:end + 1]
            previous = None
            continue
        if code == end:
            break
        if previous is None:
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            table.append(previous + entry[:1])
        else:
            entry = previous + previous[:1]
            table.append(entry)
        out.extend(entry)
        previous = entry
        if len(table) == (1 << size) and size < 12:
            size += 1
    return out[:pixel_count]


def read_gif(path):
    """The first image of a GIF as rows of (r, g, b) or None for transparent."""
    d = open(path, "rb").read()
    if d[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError(path + " is no GIF")
    width, height, flags = struct.unpack("<HHB", d[6:11])
    pos = 13
    palette = []
    if flags & 0x80:
        n = 2 << (flags & 7)
        palette = [tuple(d[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
        pos += 3 * n
    transparent = None
    while True:
        block = d[pos]
        if block == 0x21:  # extension
            label = d[pos + 1]
            pos += 2
            if label == 0xF9 and d[pos + 1] & 1:
                transparent = d[pos + 4]
            while d[pos]:
                pos += d[pos] + 1
            pos += 1
        elif block == 0x2C:  # image
            x, y, w, h, iflags = struct.unpack("<HHHHB", d[pos + 1:pos + 10])
            pos += 10
            if iflags & 0x80:
                n = 2 << (iflags & 7)
                palette = [tuple(d[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
                pos += 3 * n
            min_code_size = d[pos]
            pos += 1
            data = bytearray()
            while d[pos]:
                data += d[pos + 1:pos + 1 + d[pos]]
                pos += d[pos] + 1
            indices = lzw_decode(bytes(data), min_code_size, w * h)
            if iflags & 0x40:  # interlaced: rows come in four passes
                order = [r for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for r in range(start, h, step)]
                rows = [None] * h
                for i, r in enumerate(order):
                    rows[r] = indices[i * w:(i + 1) * w]
                indices = [p for row in rows for p in row]
            image = [[None] * width for _ in range(height)]
            for r in range(h):
                for c in range(w):
                    i = indices[r * w + c]
                    image[y + r][x + c] = None if i == transparent else palette[i]
            return image
        else:
            raise ValueError("GIF without an image")


# --- BMP and ICO --------------------------------------------------------------------

def bmp_rows(image):
    """24-bit rows, bottom-up, each padded to four bytes."""
    out = bytearray()
    for row in reversed(image):
        line = bytearray()
        for p in row:
            r, g, b = p
            line += bytes((b, g, r))
        line += b"\0" * (-len(line) % 4)
        out += line
    return bytes(out)


def write_logo(image, path):
    for row in image:
        for p in row:
            if p == KEY:
                raise ValueError("the logo uses the key colour itself")
    keyed = [[KEY if p is None else p for p in row] for row in image]
    height, width = len(image), len(image[0])
    pixels = bmp_rows(keyed)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    open(path, "wb").write(header + info + pixels)


def read_icon_images(path):
    """Every image of an .ico whose entries are 24-bit bitmaps: size -> rows."""
    d = open(path, "rb").read()
    _, kind, count = struct.unpack("<HHH", d[:6])
    if kind != 1:
        raise ValueError(path + " is no icon")
    images = {}
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack("<BBBBHHII", d[6 + 16 * i:22 + 16 * i])
        w, h = w or 256, h or 256
        header_size, bw, bh, _, bpp = struct.unpack("<IiiHH", d[offset:offset + 16])
        if bpp != 24 or bw != w or bh != 2 * h:
            raise ValueError("only 24-bit icon images are read")
        pos = offset + header_size
        stride = (3 * w + 3) // 4 * 4
        mask_stride = ((w + 31) // 32) * 4
        mask_at = pos + stride * h
        image = []
        for r in range(h - 1, -1, -1):
            row = []
            for c in range(w):
                b, g, rr = d[pos + r * stride + 3 * c:pos + r * stride + 3 * c + 3]
                transparent = d[mask_at + r * mask_stride + c // 8] >> (7 - c % 8) & 1
                row.append(None if transparent else (rr, g, b))
            image.append(row)
        images[w] = image
    return images


def shrink(image, size):
    """Area-weighted average of each small pixel's square of the large image."""
    big = len(image)
    out = []
    for y in range(size):
        row = []
        y0, y1 = y * big / size, (y + 1) * big / size
        for x in range(size):
            x0, x1 = x * big / size, (x + 1) * big / size
            total = opaque = 0.0
            rgb = [0.0, 0.0, 0.0]
            for sy in range(int(y0), min(big, int(y1 + 0.999999))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(big, int(x1 + 0.999999))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    if w <= 0:
                        continue
                    total += w
                    p = image[sy][sx]
                    if p is not None:
                        opaque += w
                        for k in range(3):
                            rgb[k] += w * p[k]
            if opaque * 2 <= total:
                row.append(None)
            else:
                row.append(tuple(int(v / opaque + 0.5) for v in rgb))
        out.append(row)
    return out


def icon_entry(image):
    size = len(image)
    pixels = bmp_rows([[p or (0, 0, 0) for p in row] for row in image])
    mask = bytearray()
    for row in reversed(image):
        line = bytearray((size + 31) // 32 * 4)
        for c, p in enumerate(row):
            if p is None:
                line[c // 8] |= 0x80 >> (c % 8)
        mask += line
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + pixels + bytes(mask)


def write_icon(images, path):
    sizes = sorted(images)
    entries = [icon_entry(images[s]) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for s, e in zip(sizes, entries):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 24, len(e), offset)
        offset += len(e)
    for e in entries:
        out += e
    open(path, "wb").write(bytes(out))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    logo, icon, out = sys.argv[1:]
    write_logo(read_gif(logo), out + "/logo.bmp")
    images = read_icon_images(icon)
    largest = max(images)
    for s in SMALL_SIZES:
        images.setdefault(s, shrink(images[largest], s))
    write_icon(images, out + "/tessorel.ico")


if __name__ == "__main__":
    main()
