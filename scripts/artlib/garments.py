"""The garments, drawn once and used by every scene (each keeps its colours everywhere)."""
import re

from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)


# Outline paths in a box of about 130 x 120 around the origin (the piece's centre).
SHAPES = {
    "tshirt": "M -30 -55 L -62 -40 L -72 -8 L -46 0 L -46 56 L 46 56 L 46 0 L 72 -8 L 62 -40 L 30 -55 Q 0 -36 -30 -55 Z",
    "sweater": "M -30 -55 L -62 -42 L -72 46 L -50 50 L -46 -4 L -46 56 L 46 56 L 46 -4 L 50 50 L 72 46 L 62 -42 L 30 -55 Q 0 -38 -30 -55 Z",
    "trousers": "M -42 -58 L 42 -58 L 50 60 L 12 60 L 0 -4 L -12 60 L -50 60 Z",
    "shorts": "M -52 -36 L 52 -36 L 58 40 L 10 40 L 0 6 L -10 40 L -58 40 Z",
    "dress": "M -22 -60 L 22 -60 L 28 -24 L 60 56 L -60 56 L -28 -24 Z",
    "skirt": "M -32 -42 L 32 -42 L 62 46 L -62 46 Z",
    "sock": "M -24 -58 L 14 -58 L 14 14 L 50 24 Q 66 46 42 58 L -16 58 Q -34 54 -24 28 Z",
    "towel": "M -56 -48 L 56 -48 L 56 48 L -56 48 Z",
    "cap": "M -52 14 Q -52 -44 0 -46 Q 52 -44 52 14 L 72 18 Q 74 32 52 32 L -52 32 Z",
    "scarf": "M -66 -40 Q 0 -10 66 -40 L 66 -14 Q 20 8 24 20 L 30 58 L 6 58 L 0 22 Q -30 6 -66 -14 Z",
    "body": "M -26 -56 L -56 -40 L -60 -14 L -38 -8 L -40 30 L -16 56 L 16 56 L 40 30 L 38 -8 L 60 -14 L 56 -40 L 26 -56 Q 0 -40 -26 -56 Z",
    "hoodie": "M -30 -50 Q -30 -72 0 -72 Q 30 -72 30 -50 L 62 -38 L 72 46 L 50 50 L 46 -2 L 46 56 L -46 56 L -46 -2 L -50 50 L -72 46 L -62 -38 Z",
    "pillow": "M -60 -40 Q 0 -52 60 -40 Q 68 0 60 40 Q 0 52 -60 40 Q -68 0 -60 -40 Z",
}


def pattern(kind, colour, area):
    x0, y0, x1, y1 = area
    out = []
    if kind == "stripes":
        y = y0 + 8
        while y < y1 - 6:
            out.append(rect(x0, y, x1 - x0, 7, colour, radius=3))
            y += 20
    elif kind == "dots":
        y = y0 + 10
        row = 0
        while y < y1 - 6:
            x = x0 + 10 + (row % 2) * 12
            while x < x1 - 6:
                out.append(circle(x, y, 5, colour))
                x += 24
            y += 20
            row += 1
    elif kind == "pocket":
        out.append(rect(x0 + 6, y0 + 6, 24, 20, colour, radius=6))
        out.append(rect(x1 - 30, y0 + 6, 24, 20, colour, radius=6))
    elif kind == "buttons":
        for i in range(4):
            out.append(circle((x0 + x1) / 2, y0 + 10 + i * 16, 5, colour))
    elif kind == "stars":
        for cx, cy in [(x0 + 14, y0 + 14), (x1 - 14, y0 + 30), ((x0 + x1) / 2, y1 - 18)]:
            out.append(path("M %g %g l 4 9 l 10 1 l -8 7 l 3 10 l -9 -5 l -9 5 l 3 -10 l -8 -7 l 10 -1 Z" % (cx, cy - 10),
                            colour, stroke=None))
    elif kind == "band":
        out.append(rect(x0, (y0 + y1) / 2 - 8, x1 - x0, 16, colour, radius=6))
    elif kind == "heart":
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        out.append(path("M %g %g c -20 -20 -34 4 0 22 c 34 -18 20 -42 0 -22 Z" % (cx, cy - 6), colour, stroke=None))
    return out


# number: (shape, main colour, pattern kind, pattern colour, pattern area)
GARMENTS = {
    1: ("tshirt", "coral", "stripes", "white", (-44, -30, 44, 54)),
    2: ("trousers", "sea", "pocket", "sky", (-40, -54, 40, -20)),
    3: ("sock", "rose", "dots", "white", (-22, -54, 12, 40)),
    4: ("dress", "lavender", "dots", "white", (-26, -20, 26, 50)),
    5: ("shorts", "mint", "stripes", "leaf", (-50, -32, 50, 0)),
    6: ("sweater", "sun", "stripes", "coral", (-44, -24, 44, 54)),
    7: ("skirt", "rose", "dots", "lavender", (-30, -36, 30, 40)),
    8: ("towel", "sky", "stripes", "white", (-54, -44, 54, 46)),
    9: ("tshirt", "cream", "buttons", "sea", (-10, -40, 10, 54)),
    10: ("cap", "sea", "band", "sun", (-50, -4, 50, 20)),
    11: ("trousers", "lavender", "stars", "sun", (-40, -50, 40, 50)),
    12: ("hoodie", "leaf", "pocket", "mint", (-38, 14, 38, 44)),
    13: ("scarf", "coral", "stripes", "sun", (-30, -30, 30, 0)),
    14: ("body", "sky", "dots", "sun", (-36, -30, 36, 40)),
    15: ("pillow", "cream", "heart", "rose", (-40, -30, 40, 30)),
    16: ("shorts", "cocoa", "pocket", "wood", (-50, -32, 50, 0)),
}


def bbox(n):
    """The box (x0, y0, x1, y1) of garment n's outline around its origin, control points included."""
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", SHAPES[GARMENTS[n][0]])]
    xs, ys = nums[0::2], nums[1::2]
    return min(xs), min(ys), max(xs), max(ys)


def backing(n, scale):
    """A clear rectangle over garment n's box at a scale: presses anywhere on the piece take it."""
    x0, y0, x1, y1 = bbox(n)
    return rect(x0 * scale, y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale, "white", alpha=0)


def garment_symbols():
    syms = []
    for n, (shape, main, kind, pcol, area) in GARMENTS.items():
        shapes = [path(SHAPES[shape], main)] + pattern(kind, pcol, area)
        # The outline again on top so that the pattern stays inside a clean edge.
        shapes.append(path(SHAPES[shape], {"type": "solid", "color": "white", "alpha": 0}))
        syms.append(symbol("garment%d" % n, [layer("cloth", kf(1, shapes=shapes))],
                           comment="%s, %s with %s %s" % (shape, main, pcol, kind)))
    frames = [kf(n, placements=[place("garment%d" % n, "g")]) for n in range(1, 17)]
    syms.append(symbol("cloth", [layer("garment", *frames)], frames=16,
                       comment="one garment per frame; a falling piece of the catching scene"))
    return syms


