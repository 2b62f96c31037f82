#!/usr/bin/python3
"""Re-makes the program's two pictures, tessorel.ico and logo.gif, next to this script.

No randomness or time stamps: every run writes the same bytes, so the files in the repository
can always be checked against this source. The shapes are sampled here, SS x SS times per pixel;
Pillow (Debian's python3-pil, which /usr/bin/python3 has) holds the samples, averages them and
writes the files, with build_images.py's icon writer.

The picture is a film strip (a landscape frame and a music frame) with a down arrow into a
folder: media taken out of the browser's cache. The logo puts a small copy of it beside the
word "Tessorel", drawn with the stroke font below.
"""

import math
import os

from PIL import Image

from build_images import average_opaque, write_icon

HERE = os.path.dirname(os.path.abspath(__file__))

# Each output pixel is sampled SS x SS times; averaging the samples smooths the edges.
SS = 4

FILM = (0x2B, 0x2F, 0x3A)
HOLE = (0xE8, 0xEC, 0xF2)
SKY = (0x7C, 0xC8, 0xF4)
SUN = (0xFF, 0xD2, 0x3F)
HILL_NEAR = (0x3E, 0x9B, 0x4F)
HILL_FAR = (0x5D, 0xBB, 0x63)
MUSIC_BG = (0x8E, 0x6C, 0xD8)
NOTE = (0xFD, 0xF6, 0xE3)
ARROW = (0x2D, 0xB3, 0x5A)
ARROW_EDGE = (0x1B, 0x7A, 0x3A)
FOLDER_BACK = (0xD3, 0x8A, 0x12)
FOLDER_FRONT = (0xF6, 0xBC, 0x3C)
FOLDER_LIGHT = (0xFA, 0xD3, 0x6B)
TEXT = (0x1F, 0x3B, 0x73)
TAGLINE = (0x6B, 0x72, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)

EMBLEM_COLOURS = [FILM, HOLE, SKY, SUN, HILL_NEAR, HILL_FAR, MUSIC_BG, NOTE,
                  ARROW, ARROW_EDGE, FOLDER_BACK, FOLDER_FRONT, FOLDER_LIGHT]


# ---------------------------------------------------------------------------
# Drawing: a supersampled canvas and a painter that maps design units onto it.

class Canvas:
    """The picture at SS times its size, one pixel per sample; with no background it starts transparent."""

    def __init__(self, width, height, background):
        self.image = Image.new("RGBA", (width * SS, height * SS), background + (255,) if background else (0, 0, 0, 0))
        self.samples = self.image.load()
        self.sw, self.sh = self.image.size


class Painter:
    """Fills shapes given in design units; a design point (x, y) lands on the pixel
    position (ox + x * scale, oy + y * scale)."""

    def __init__(self, canvas, scale=1.0, ox=0.0, oy=0.0):
        self.canvas = canvas
        self.scale = scale
        self.ox = ox
        self.oy = oy

    def fill(self, inside, box, colour, clip=None):
        x0, y0, x1, y1 = box
        if clip:
            x0, y0 = max(x0, clip[0]), max(y0, clip[1])
            x1, y1 = min(x1, clip[2]), min(y1, clip[3])
        c = self.canvas
        step = 1.0 / (SS * self.scale)
        i0 = max(0, int(math.floor((self.ox + x0 * self.scale) * SS)))
        i1 = min(c.sw, int(math.ceil((self.ox + x1 * self.scale) * SS)))
        j0 = max(0, int(math.floor((self.oy + y0 * self.scale) * SS)))
        j1 = min(c.sh, int(math.ceil((self.oy + y1 * self.scale) * SS)))
        sample = colour + (255,)
        for j in range(j0, j1):
            y = ((j + 0.5) / SS - self.oy) / self.scale
            if y < y0 or y >= y1:
                continue
            x = ((i0 + 0.5) / SS - self.ox) / self.scale
            for i in range(i0, i1):
                if x0 <= x < x1 and inside(x, y):
                    c.samples[i, j] = sample
                x += step

    def rect(self, x0, y0, x1, y1, colour, radius=0.0, clip=None):
        r = radius

        def inside(x, y):
            if r <= 0:
                return True
            dx = max(x0 + r - x, 0.0, x - (x1 - r))
            dy = max(y0 + r - y, 0.0, y - (y1 - r))
            return dx * dx + dy * dy <= r * r

        self.fill(inside, (x0, y0, x1, y1), colour, clip)

    def ellipse(self, cx, cy, rx, ry, colour, clip=None):
        def inside(x, y):
            dx = (x - cx) / rx
            dy = (y - cy) / ry
            return dx * dx + dy * dy <= 1.0

        self.fill(inside, (cx - rx, cy - ry, cx + rx, cy + ry), colour, clip)

    def circle(self, cx, cy, r, colour, clip=None):
        self.ellipse(cx, cy, r, r, colour, clip)

    def polygon(self, points, colour, clip=None):
        edges = list(zip(points, points[1:] + points[:1]))

        def inside(x, y):
            crossings = 0
            for (ax, ay), (bx, by) in edges:
                if (ay > y) != (by > y):
                    if x < ax + (y - ay) * (bx - ax) / (by - ay):
                        crossings += 1
            return crossings % 2 == 1

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour, clip)

    def strokes(self, lines, width, colour):
        """Round-capped strokes along polylines: every point within width/2 of a segment."""
        segments = []
        for line in lines:
            segments.extend(zip(line, line[1:]))
        half2 = (width / 2.0) ** 2
        pts = [p for line in lines for p in line]
        pad = width / 2.0
        box = (min(p[0] for p in pts) - pad, min(p[1] for p in pts) - pad,
               max(p[0] for p in pts) + pad, max(p[1] for p in pts) + pad)

        def inside(x, y):
            for (ax, ay), (bx, by) in segments:
                vx, vy = bx - ax, by - ay
                wx, wy = x - ax, y - ay
                length2 = vx * vx + vy * vy
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / length2))
                dx, dy = wx - t * vx, wy - t * vy
                if dx * dx + dy * dy <= half2:
                    return True
            return False

        self.fill(inside, box, colour)


# ---------------------------------------------------------------------------
# The emblem, designed on a 128 x 128 grid.

def draw_emblem(p):
    # Folder back wall and tab.
    p.rect(8, 70, 120, 122, FOLDER_BACK, radius=6)
    p.rect(8, 62, 54, 78, FOLDER_BACK, radius=5)

    # Film strip with sprocket holes along both edges.
    p.rect(12, 6, 116, 60, FILM, radius=5)
    for i in range(8):
        x = 19 + 12 * i
        p.rect(x, 10, x + 6, 16, HOLE, radius=1.5)
        p.rect(x, 50, x + 6, 56, HOLE, radius=1.5)

    # Left frame: a landscape (a picture).
    frame = (19, 20, 62, 46)
    p.rect(*frame, SKY)
    p.circle(49, 28, 5, SUN, clip=frame)
    p.circle(28, 56, 22, HILL_FAR, clip=frame)
    p.circle(54, 60, 22, HILL_NEAR, clip=frame)

    # Right frame: two beamed notes (music).
    frame = (66, 20, 109, 46)
    p.rect(*frame, MUSIC_BG)
    p.ellipse(78, 39, 5, 4, NOTE, clip=frame)
    p.ellipse(95, 36, 5, 4, NOTE, clip=frame)
    p.rect(81, 26, 83.5, 39, NOTE)
    p.rect(98, 23, 100.5, 36, NOTE)
    p.polygon([(81, 25), (100.5, 22), (100.5, 26), (81, 29)], NOTE)

    # Folder front panel.
    p.rect(8, 92, 120, 124, FOLDER_FRONT, radius=6)
    p.rect(10, 92, 118, 95, FOLDER_LIGHT, radius=1.5)

    # The arrow from the strip into the folder, drawn whole on top so it still reads at
    # 16 x 16; the darker rim keeps it apart from the folder.
    p.rect(51, 44, 77, 80, ARROW_EDGE, radius=2)
    p.polygon([(31, 75), (97, 75), (64, 109)], ARROW_EDGE)
    p.rect(55, 48, 73, 82, ARROW)
    p.polygon([(38.5, 79), (89.5, 79), (64, 105)], ARROW)


# ---------------------------------------------------------------------------
# tessorel.ico: one 128 x 128 image, 24 bits per pixel, classic BMP form with an AND mask.

ICON_SIZE = 128


def make_icon(path):
    canvas = Canvas(ICON_SIZE, ICON_SIZE, None)
    draw_emblem(Painter(canvas, scale=ICON_SIZE / 128.0))
    # A pixel is painted when at least half of its samples are.
    write_icon([average_opaque(canvas.image, SS, half_is_opaque=True)], path)


# ---------------------------------------------------------------------------
# A stroke font for the word: glyphs on a grid with the cap height 10, x-height 7 and the
# baseline at y = 10. Each glyph is (advance, polylines).

def arc(cx, cy, rx, ry, a0, a1, steps=28):
    """Points along an ellipse from angle a0 to a1 (degrees, counter-clockwise on screen)."""
    pts = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


GLYPHS = {
    "T": (7.0, [[(0, 0), (7, 0)], [(3.5, 0), (3.5, 10)]]),
    "e": (6.4, [[(0.1, 6.6), (6.3, 6.6)] + arc(3.2, 6.5, 3.1, 3.5, 0, 315)]),
    "s": (5.6, [arc(2.8, 4.75, 2.6, 1.75, 25, 270) + arc(2.8, 8.25, 2.6, 1.75, 90, -155)]),
    "o": (6.4, [arc(3.2, 6.5, 3.2, 3.5, 0, 360, steps=40)]),
    "r": (5.2, [[(0, 3), (0, 10)], arc(4.0, 7.0, 4.0, 4.0, 172, 68)]),
    "l": (0.0, [[(0, 0), (0, 10)]]),
}
KERNING = {"Te": -1.4}
STROKE = 1.7
LETTER_GAP = 3.0  # between the centre lines of neighbouring glyphs' edges


def layout(word):
    """Glyph origins (x positions of their boxes) and the width of the whole word."""
    x = STROKE / 2
    origins = []
    for i, ch in enumerate(word):
        if i:
            x += LETTER_GAP + KERNING.get(word[i - 1:i + 1], 0.0)
        origins.append(x)
        x += GLYPHS[ch][0]
    return origins, x + STROKE / 2


def draw_word(p, word, colour):
    origins, _ = layout(word)
    for ch, ox in zip(word, origins):
        lines = [[(ox + x, y) for x, y in line] for line in GLYPHS[ch][1]]
        p.strokes(lines, STROKE, colour)


# A 5 x 7 pixel font for the tagline.
SMALL = {
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "c": [".....", ".....", ".####", "#....", "#....", "#....", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "h": ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    " ": ["....."] * 7,
}


def draw_small_text(p, text, x, y, colour):
    for i, ch in enumerate(text):
        for row, bits in enumerate(SMALL[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    px = x + i * 6 + col
                    p.rect(px, y + row, px + 1, y + row + 1, colour)


# ---------------------------------------------------------------------------
# logo.gif: one frame, white (index 0) is the transparent colour.

LOGO_W, LOGO_H = 188, 70
WORD = "Tessorel"
TAG = "IE cache extractor"


def palette():
    """White first, then each colour blended into white in 16 steps."""
    colours = [WHITE]
    for base in EMBLEM_COLOURS + [TEXT, TAGLINE]:
        for k in range(1, 17):
            c = tuple((WHITE[i] * (16 - k) + base[i] * k + 8) // 16 for i in range(3))
            if c not in colours:
                colours.append(c)
    assert len(colours) <= 256
    return colours


def make_logo(path):
    canvas = Canvas(LOGO_W, LOGO_H, WHITE)
    emblem = 52
    draw_emblem(Painter(canvas, scale=emblem / 128.0, ox=5, oy=(LOGO_H - emblem) / 2))

    text_left, text_right = 64, LOGO_W - 5
    _, word_width = layout(WORD)
    scale = (text_right - text_left) / word_width
    cap = 10 * scale
    block = cap + 9 + 7  # the word, a gap, the tagline
    top = (LOGO_H - block) / 2
    draw_word(Painter(canvas, scale=scale, ox=text_left, oy=top), WORD, TEXT)
    tag_width = len(TAG) * 6 - 1
    tag_x = int(round(text_left + (text_right - text_left - tag_width) / 2))
    draw_small_text(Painter(canvas), TAG, tag_x, int(round(top + cap + 9)), TAGLINE)

    pixels = canvas.image.convert("RGB").reduce(SS)  # each the rounded mean of its samples
    colours = palette()
    # The nearest palette colour of each, exactly: Pillow's own mapping onto a palette only
    # comes close (it turns white into a near-white).
    nearest = {}
    for _, c in pixels.getcolors(LOGO_W * LOGO_H):
        nearest[c] = min(range(len(colours)), key=lambda i: sum((colours[i][k] - c[k]) ** 2 for k in range(3)))
    logo = Image.new("P", pixels.size)
    logo.putpalette([v for c in colours for v in c])
    logo.putdata([nearest[c] for c in pixels.getdata()])
    logo.save(path, "GIF", transparency=colours.index(WHITE), optimize=False)


def main():
    for name, make in (("tessorel.ico", make_icon), ("logo.gif", make_logo)):
        path = os.path.join(HERE, name)
        make(path)
        print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))


if __name__ == "__main__":
    main()
