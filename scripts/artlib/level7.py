"""Scene 7, caring for mum: mum at the spa counter, the cream pot and five tools (cream spatula,
sponge, scrub brush, shower head, hair dryer). Mum's clip cxzfgg_1204 shows every treatment going on
over her 340 frames: the cream mask spreads (4-105), the sponge wipes it off (108-125), foam grows in
her hair (126-175) and under the brush (176-240), the shower rinses it away and wets her hair
(241-290) and the dryer dries it fluffy and shining (291-340)."""
from artlib.common import progress_bar, progress_fill
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib.mum import CLEAR, line

MOM_X, MOM_Y = 640, 300
POT = (160, 556)
TOOLS = {1: (320, 686), 2: (470, 686), 3: (810, 686), 4: (960, 686), 5: (1110, 686)}
WET = {"color": "night", "amount": 0.45}


def wet(amount):
    return {"color": "night", "amount": amount}


def hit_box(w, h):
    """An invisible box that takes the touch of a tool and gives it its size."""
    return rect(-w / 2, -h / 2, w, h, "white", alpha=0)


# ---- tools (frame 1 at rest, frame 2 in use) ----

def spatula(cream):
    s = [hit_box(104, 120),
         rect(-12, -10, 24, 70, "wood", radius=10, stroke=INK),
         path("M -30 -58 Q -30 -12 0 -10 Q 30 -12 30 -58 Q 0 -70 -30 -58 Z", "mint")]
    if cream:
        s += [path("M -28 -60 Q -20 -86 0 -80 Q 14 -96 28 -70 Q 34 -56 20 -52 L -20 -52 Q -34 -54 -28 -60 Z", "white")]
    return s


def sponge(wet_look):
    s = [hit_box(110, 100),
         rect(-50, -34, 100, 68, "sun", radius=18, stroke=INK),
         circle(-22, -8, 7, "wood", alpha=0.6), circle(10, 10, 6, "wood", alpha=0.6), circle(26, -14, 5, "wood", alpha=0.6)]
    if wet_look:
        s[1] = rect(-50, -34, 100, 68, "sun", radius=18, stroke=INK)
        s += [circle(-30, -40, 12, "white", stroke={"color": "sky", "width": 3}),
              circle(-6, -46, 9, "white", stroke={"color": "sky", "width": 3}),
              circle(18, -42, 13, "white", stroke={"color": "sky", "width": 3}),
              path("M -40 40 Q -36 52 -40 58 Q -46 52 -40 40 Z", "sky", stroke=None),
              path("M 30 40 Q 34 52 30 58 Q 24 52 30 40 Z", "sky", stroke=None)]
    return s


def brush(foam):
    s = [hit_box(110, 110),
         rect(-14, 6, 28, 56, "wood", radius=12, stroke=INK),
         rect(-52, -40, 104, 48, "cocoa", radius=20, stroke=INK)]
    s += [rect(-44 + i * 16, -58, 8, 20, "white", radius=4, stroke={"color": "ink", "width": 2}) for i in range(6)]
    if foam:
        s += [circle(-34, -62, 14, "white", stroke={"color": "sky", "width": 3}),
              circle(0, -68, 16, "white", stroke={"color": "sky", "width": 3}),
              circle(32, -62, 13, "white", stroke={"color": "sky", "width": 3})]
    return s


def shower(spraying):
    s = [hit_box(110, 120),
         path("M 20 60 Q 60 40 40 0", CLEAR, stroke={"color": "steel", "width": 14}),
         path("M 20 60 Q 60 40 40 0", CLEAR, stroke={"color": "ink", "width": 3}),
         rect(-50, -30, 100, 44, "steel", radius=20, stroke=INK)]
    s += [circle(-30 + i * 15, 6, 4, "sea") for i in range(5)]
    if spraying:
        s += [path("M %d 16 L %d 58" % (x, x + d), CLEAR, stroke={"color": "sky", "width": 6})
              for x, d in [(-30, -10), (-15, -5), (0, 0), (15, 5), (30, 10)]]
    return s


def dryer(blowing):
    s = [hit_box(120, 110),
         rect(-14, 8, 30, 54, "rose", radius=12, stroke=INK),
         rect(-50, -36, 84, 52, "rose", radius=24, stroke=INK),
         rect(30, -28, 26, 36, "coral", radius=8, stroke=INK),
         circle(-20, -10, 12, "white", stroke={"color": "ink", "width": 3})]
    if blowing:
        s += [path("M 66 %d Q 82 %d 98 %d Q 114 %d 128 %d" % (y, y - 8, y, y + 8, y), CLEAR,
                   stroke={"color": "sun", "width": 5}) for y in (-24, -10, 4)]
    return s


def tool_symbol(n, draw, comment):
    return symbol("careTool%d" % n, [layer("tool", kf(1, shapes=draw(False)), kf(2, shapes=draw(True)))],
                  frames=2, stops=[1, 2], comment=comment)


# ---- pieces of mum's clip ----

def dabs():
    spots = [(-40, -30), (34, -34), (-52, 14), (50, 12), (0, -50), (-18, 40), (22, 44)]
    return [place("careDab", "d%d" % (i + 1), x, y) for i, (x, y) in enumerate(spots)]


def foam_shapes():
    bubbles = [(-80, -70, 26), (-40, -100, 30), (0, -112, 32), (42, -100, 30), (82, -70, 26), (-100, -30, 20),
               (100, -30, 20), (-20, -80, 18), (24, -82, 18)]
    return [circle(x, y, r, "white", stroke={"color": "sky", "width": 3}) for x, y, r in bubbles]


def to_and_fro(sym, name, start, end, a, b, every):
    """A tool of the timeline rubbing between the placements a and b, one swing every `every` frames."""
    keys = []
    f, side = start, 0
    while f < end:
        keys.append((f, dict(a if side == 0 else b, symbol=sym), "sineInOut"))
        f += every
        side ^= 1
    keys.append((end, dict(a if side == 0 else b, symbol=sym), None))
    return keys


def mother():
    last = 340
    hair_keys = [(1, {}, None), (241, {"tint": wet(0.02)}, True), (290, {"tint": WET}, None),
                 (291, {"tint": WET}, True), (340, {"scaleX": 1.08, "scaleY": 1.05, "tint": wet(0.0)}, None)]
    face_keys = [(1, {"symbol": "mumHead"}, None), (4, {"symbol": "mumHeadRelaxed"}, None),
                 (126, {"symbol": "mumHead"}, None)]
    mask_keys = [(1, None, None), (4, {"alpha": 0.15, "scale": 0.55}, True), (105, {}, None),
                 (108, {}, True), (125, {"alpha": 0}, None), (126, None, None)]
    dab_frames = [4, 18, 32, 46, 60, 74, 88]
    dab_kfs = [kf(f, (dab_frames[i + 1] if i + 1 < len(dab_frames) else 108) - f, placements=dabs()[:i + 1])
               for i, f in enumerate(dab_frames)]
    dab_kfs += [kf(108, 17, placements=[dict(p, tween=True) for p in dabs()]),
                kf(125, placements=[dict(p, alpha=0) for p in dabs()])]
    drops_keys = [(1, None, None), (109, {"alpha": 0}, True), (125, {}, True), (175, {"alpha": 0}, None),
                  (176, None, None)]
    foam_keys = [(1, None, None), (126, {"scale": 0.35, "alpha": 0.6}, True), (175, {"scale": 0.75}, None),
                 (194, {"scale": 0.75}, True), (240, {"scale": 1.15}, None),
                 (241, {"scale": 1.15}, True), (290, {"scale": 0.9, "alpha": 0}, None), (291, None, None)]
    hair_drops = [(1, None, None), (241, {"alpha": 0}, True), (290, {}, None), (291, {}, True),
                  (340, {"alpha": 0}, None)]
    streams = [(1, None, None), (242, {"alpha": 0.85}, None), (290, None, None)]
    sparkle = [(1, None, None), (318, {"alpha": 0, "scale": 0.6}, True), (340, {}, None)]
    spatula_keys = [(1, None, None), (2, {"symbol": "careTool1Cream", "x": -150, "y": 40, "rotation": -30}, True)] + \
        to_and_fro("careTool1Cream", None, 3, 105, {"x": -36, "y": -6, "rotation": -20},
                   {"x": 40, "y": 14, "rotation": 14}, 6) + [(106, None, None)]
    sponge_keys = [(1, None, None)] + to_and_fro("careSpongeWet", None, 107, 124, {"x": -40, "y": 0, "rotation": -10},
                                                 {"x": 40, "y": 10, "rotation": 10}, 4) + [(125, None, None)]
    brush_keys = [(1, None, None), (176, {"symbol": "careBrushFoam", "x": 170, "y": -170, "scale": 0.6, "alpha": 0}, True),
                  (193, {"symbol": "careBrushFoam", "x": 0, "y": -120, "rotation": -15}, None)] + \
        to_and_fro("careBrushFoam", None, 194, 239, {"x": -44, "y": -124, "rotation": -18},
                   {"x": 44, "y": -112, "rotation": 14}, 5) + [(240, None, None)]
    layers = [
        layer("body", kf(1, last, placements=[place("mumBody"), place("careTowel", None, 0, 150)])),
        track("hair", hair_keys, last, "mumHairBack"),
        track("face", face_keys, last),
        track("fringe", hair_keys, last, "mumFringe"),
        track("mask", mask_keys, last, "careMask"),
        layer("dabs", *dab_kfs),
        track("face drops", drops_keys, last, "careFaceDrops"),
        track("foam", foam_keys, last, "careFoam"),
        track("hair drops", hair_drops, last, "careHairDrops"),
        track("streams", streams, last, "careStreams"),
        track("sparkle", sparkle, last, "careSparkles"),
        track("spatula", spatula_keys, last),
        track("sponge", sponge_keys, last),
        track("brush", brush_keys, last),
        layer("hitt", kf(1, last, placements=[place("careMomHit", "hitt")])),
        # Shown by the scene while a tool is carried to her; gone once she is all done.
        layer("target", kf(1, last - 1, placements=[place("careMarker", "target1", 0, 6, visible=False)])),
    ]
    return symbol("cxzfgg_1204", layers, frames=last,
                  comment="mum of the care scene; origin at the centre of her head")


def pot():
    jar = [shadow(150, 62),
           path("M -66 -30 L 66 -30 L 58 56 Q 0 70 -58 56 Z", "sky"),
           rect(-56, 0, 112, 30, "white", radius=12, alpha=0.6),
           ellipse(-70, -44, 140, 30, "white", stroke=INK),
           ellipse(-54, -38, 108, 18, "mint"),
           path("M -66 -30 L 66 -30 L 58 56 Q 0 70 -58 56 Z", CLEAR)]
    # The spatula goes in blade first and comes out with cream on it.
    spat = [(1, None, None), (2, {"symbol": "careTool1Clean", "y": -150, "rotation": 172}, True),
            (5, {"symbol": "careTool1Clean", "y": -66, "rotation": 180}, None),
            (6, {"symbol": "careTool1Cream", "y": -66, "rotation": 180}, True),
            (9, {"symbol": "careTool1Cream", "y": -160, "rotation": 176, "alpha": 0.5}, None),
            (10, None, None)]
    return symbol("cxhhgg_1254", [
        layer("jar", kf(1, 10, shapes=jar)),
        layer("scoop", kf(6, 5, shapes=[ellipse(-20, -38, 40, 12, "leaf", alpha=0.5)])),
        track("spatula", spat, 10),
        # Only while the pot waits for the spatula: the dip takes it away.
        layer("target", kf(1, placements=[place("careMarker", "target1", 0, -40, visible=False)])),
    ], frames=10, comment="the cream pot: frames 2-10 dip the spatula")


def background():
    return [
        rect(0, 0, 1280, 768, "cream"),
        rect(0, 380, 1280, 240, "sky", alpha=0.35),
        path(" ".join("M %d 380 L %d 620" % (x, x) for x in range(80, 1280, 80)), CLEAR,
             stroke={"color": "white", "width": 3}),
        rect(70, 90, 230, 190, "sky", radius=18, stroke=INK),                              # window
        path("M 185 90 L 185 280 M 70 185 L 300 185", CLEAR, stroke=INK),
        circle(240, 130, 26, "sun", alpha=0.8),
        rect(1000, 250, 200, 14, "steel", radius=7, stroke=INK),                          # towel rail
        path("M 1020 264 L 1020 380 Q 1070 396 1120 380 L 1120 264 Z", "rose"),
        path("M 1030 300 L 1110 300 M 1030 320 L 1110 320", CLEAR, stroke={"color": "white", "width": 6}),
        path("M 1150 264 L 1150 360 L 1190 360 L 1190 264 Z", "mint"),
    ]


def counter():
    return [rect(0, 610, 1280, 158, "wood"),
            rect(0, 600, 1280, 24, "wood", radius=10, stroke=INK),
            path("M 0 700 L 1280 700", CLEAR, stroke={"color": "cocoa", "width": 4})]


def symbols():
    syms = [
        symbol("careTool1Clean", [layer("t", kf(1, shapes=spatula(False)[1:]))], comment="the spatula, clean"),
        symbol("careTool1Cream", [layer("t", kf(1, shapes=spatula(True)[1:]))], comment="the spatula with cream"),
        symbol("careSpongeWet", [layer("t", kf(1, shapes=sponge(True)[1:]))], comment="the wet sponge"),
        symbol("careBrushFoam", [layer("t", kf(1, shapes=brush(True)[1:]))], comment="the brush with foam"),
        tool_symbol(1, spatula, "tool 1: the cream spatula; frame 2 loaded with cream"),
        tool_symbol(2, sponge, "tool 2: the sponge; frame 2 wet, for its second pass"),
        tool_symbol(3, brush, "tool 3: the scrub brush"),
        tool_symbol(4, shower, "tool 4: the shower head; frame 2 spraying"),
        tool_symbol(5, dryer, "tool 5: the hair dryer; frame 2 blowing"),
        symbol("careDab", [layer("d", kf(1, shapes=[path("M -14 0 Q -14 -14 0 -14 Q 14 -14 14 0 Q 14 12 0 12 "
                                                         "Q -14 12 -14 0 Z", "white", stroke={"color": "mint", "width": 3})]))],
               comment="a dab of cream"),
        symbol("careMask", [layer("m", kf(1, shapes=[
            path("M -66 -30 Q -60 -72 0 -72 Q 60 -72 66 -30 Q 74 30 40 58 Q 0 74 -40 58 Q -74 30 -66 -30 Z",
                 {"type": "solid", "color": "mint", "alpha": 0.75}, stroke={"color": "white", "width": 5}),
            circle(-28, -6, 15, "white", alpha=0.8), circle(28, -6, 15, "white", alpha=0.8)]))],
               comment="the cream mask over her face"),
        symbol("careFaceDrops", [layer("d", kf(1, shapes=[
            path("M %d %d q 6 12 0 18 q -6 -6 0 -18 Z" % (x, y), "sky", stroke={"color": "white", "width": 2})
            for x, y in [(-50, -30), (44, -40), (-30, 30), (52, 20), (0, -56)]]))],
               comment="water drops on her face"),
        symbol("careFoam", [layer("f", kf(1, shapes=foam_shapes()))], comment="shampoo foam on her hair"),
        symbol("careHairDrops", [layer("d", kf(1, shapes=[
            path("M %d %d q 7 14 0 20 q -7 -6 0 -20 Z" % (x, y), "sky", stroke={"color": "white", "width": 2})
            for x, y in [(-96, 20), (-84, 70), (92, 30), (86, 80), (-60, -96), (50, -100), (0, -110)]]))],
               comment="water drops in her hair"),
        symbol("careStreams", [layer("s", kf(1, shapes=[
            path("M %d %d Q %d %d %d %d" % (x, top, x + 8 * side, (top + 110) / 2, x + 4 * side, 110), CLEAR,
                 stroke={"color": "sky", "width": 7})
            for x, top, side in [(-112, -40, -1), (-96, -70, -1), (96, -70, 1), (112, -40, 1)]] + [
            path("M %d -150 L %d -112" % (x, x), CLEAR, stroke={"color": "sky", "width": 7}) for x in (-40, 0, 40)]))],
               comment="the shower's water running down her hair"),
        symbol("careSparkles", [layer("s", kf(1, shapes=[
            path("M %d %d l 6 14 l 14 6 l -14 6 l -6 14 l -6 -14 l -14 -6 l 14 -6 Z" % (x, y - 20), "sun",
                 stroke={"color": "white", "width": 2}) for x, y in [(-110, -80), (116, -60), (-70, -136), (80, -130)]]))],
               comment="shine: her hair is clean and dry"),
        symbol("careTowel", [layer("t", kf(1, shapes=[
            path("M -150 0 Q 0 -60 150 0 L 160 50 Q 0 10 -160 50 Z", "white"),
            path("M -140 16 Q 0 -36 140 16", CLEAR, stroke={"color": "sky", "width": 6})]))],
               comment="a towel round her shoulders"),
        symbol("careMomHit", [layer("zone", kf(1, shapes=[rect(-120, -130, 240, 250, "white", alpha=0)]))],
               comment="where a tool touches mum: her head and hair"),
        mother(),
        pot(),
        progress_fill("careBar"),
        progress_bar("careBar", 51, [path("M -150 -16 Q -138 2 -138 8 Q -138 20 -150 20 Q -162 20 -162 8 "
                                          "Q -162 2 -150 -16 Z", "sky")],
                     comment="the rub bar: 51 frames, a water drop beside it"),
    ]
    tools = [place("careTool%d" % n, "item%d" % n, x, y) for n, (x, y) in TOOLS.items()]
    layers = [
        layer("room", kf(1, shapes=background())),
        layer("mum", kf(1, placements=[place("cxzfgg_1204", "mom", MOM_X, MOM_Y)])),
        layer("counter", kf(1, shapes=counter())),
        layer("pot", kf(1, placements=[place("cxhhgg_1254", "cream", POT[0], POT[1])])),
        layer("tools", kf(1, placements=tools)),
        layer("bars", kf(1, placements=[place("careBar", "loader1", 1100, 80), place("careBar", "loader", 1100, 140)])),
        layer("hand", kf(1, placements=[place("pointerHand", "hand_mc", 320, 646, rotation=90, visible=False)])),
        layer("next", kf(1, placements=[place("nextButton", "next_bt", 1116, 682)])),
    ]
    syms.append(symbol("level7", layers, frames=1, comment="the care scene"))
    return syms
