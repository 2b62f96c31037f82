#!/usr/bin/python3
"""Build step: turns the pictures kept in res/ into what the program loads fast.

    build_images.py LOGO_GIF ICON_ICO OUT_DIR

OUT_DIR/logo.bmp: the logo as a 24-bit bitmap, its transparent pixels in the
key colour (magenta), which the program draws as transparent. Windows then
needs no picture decoder (OLE) to show it.

OUT_DIR/tessorel.ico: the icon's large image with ready-made 16, 32 and 48
pixel images beside it, so that Windows picks an image instead of scaling one
at every start. Each small pixel averages the opaque pixels of its area; it is
transparent when at least half of its area is.

Pillow (Debian's python3-pil, which /usr/bin/python3 has) reads, scales and
encodes the pictures. The output depends only on the input bytes.
"""

import math
import struct
import sys

from PIL import Image, ImageMath

KEY = (255, 0, 255)
SMALL_SIZES = (16, 32, 48)


def keyed_logo(path):
    """The GIF as RGB, its transparent pixels in the key colour."""
    image = Image.open(path).convert("RGBA")
    if any(colour == KEY + (255,) for _, colour in image.getcolors(image.width * image.height)):
        raise ValueError("the logo uses the key colour itself")
    logo = Image.new("RGB", image.size, KEY)
    logo.paste(image, mask=image.getchannel("A"))
    return logo


def on_black(image):
    """The RGB of an RGBA image whose alpha is 0 or 255, black where transparent."""
    out = Image.new("RGB", image.size)
    out.paste(image.convert("RGB"), mask=image.getchannel("A"))
    return out


def average_opaque(image, factor, half_is_opaque=False):
    """An RGBA image whose alpha is 0 or 255, reduced by factor: each pixel the
    mean colour of the opaque pixels of its square, rounded, halves up; opaque
    when more than half of the square is (or exactly half, with half_is_opaque),
    else transparent. Worked in floats, which hold these sums and means exactly
    (for a factor that is a power of two), where Pillow's 8-bit alpha-weighted
    scaling would round the colour of edge pixels once too often."""
    alpha = image.getchannel("A").convert("F").reduce(factor)  # 255 times the opaque share
    # int() truncates: adding a half first rounds halves up.
    bands = [ImageMath.eval("convert(int(c * 255 / a + 0.5), 'L')", c=band.convert("F").reduce(factor), a=alpha)
             for band in on_black(image).split()]
    rule = "a >= 127.5" if half_is_opaque else "a > 127.5"
    return Image.merge("RGBA", bands + [ImageMath.eval("convert((%s) * 255, 'L')" % rule, a=alpha)])


def shrink(image, size):
    """The square image scaled down to size by averaging each small pixel's area
    (average_opaque): a size that does not divide the large one is reached
    exactly by repeating every pixel first, 128 -> 384 -> 48."""
    common = image.width * size // math.gcd(image.width, size)
    if common != image.width:
        image = image.resize((common, common), Image.Resampling.NEAREST)
    return average_opaque(image, common // size)


def write_icon(images, path):
    """An .ico of RGBA images whose alpha is 0 or 255, as 24-bit bitmaps with an
    AND mask, the form every Windows reads (Pillow's own ICO writer makes PNG or
    32-bit images, or drops the mask). Transparent pixels are black under a set
    mask bit, which leaves the screen as it is."""
    images = sorted(images, key=lambda image: image.width)
    entries = []
    for image in images:
        width, height = image.size
        # Bottom-up rows, each padded to four bytes.
        pixels = on_black(image).tobytes("raw", "BGR", (3 * width + 3) // 4 * 4, -1)
        transparent = image.getchannel("A").point(lambda a: 0 if a else 255, "1")
        mask = transparent.tobytes("raw", "1", (width + 31) // 32 * 4, -1)
        header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        entries.append(header + pixels + mask)
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for image, entry in zip(images, entries):
        directory += struct.pack("<BBBBHHII", image.width % 256, image.height % 256, 0, 0, 1, 24, len(entry), offset)
        offset += len(entry)
    with open(path, "wb") as f:
        f.write(directory + b"".join(entries))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    logo, icon, out = sys.argv[1:]
    # 72 dots per inch: 2835 pixels per metre in the header, as the bitmap always had.
    keyed_logo(logo).save(out + "/logo.bmp", "BMP", dpi=(72, 72))
    large = Image.open(icon)  # an icon opens as its largest image
    if large.width != large.height:
        raise ValueError(icon + ": the icon's image is not square")
    large = large.convert("RGBA")
    write_icon([large] + [shrink(large, s) for s in SMALL_SIZES if s < large.width], out + "/tessorel.ico")


if __name__ == "__main__":
    main()
