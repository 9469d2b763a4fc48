"""What the two dress-up finales share (scene 9 and the six-category scene 71): the girl's body and
face, the option pictures (outfits, hair, hats, earrings, necklaces, shoes and the make-up of the
face), the parts of the girl that show them, the panel's card and arrows, the category, Back, Done,
Play again and More games buttons, the end-screen decoration `des` and the banner placeholder
`Lumosnest`.

Girl coordinates: the origin is her middle; the head's centre is at (0, -190) with radius 62, the
feet stand at y 250. An option picture is drawn where it sits on the girl, so a part of the girl
places it at (0, 0) and a strip shows it moved to the strip's centre (PICTURE_VIEW).
"""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib.garments import pattern

NONE = {"type": "solid", "color": "white", "alpha": 0}
HEAD_Y = -190


def state_clip(name, frames, comment, frame_count=None):
    """A clip that rests on whichever frame it is sent to: `frames` maps a frame number to the
    placements shown there (a frame missing from it shows nothing)."""
    keys = [kf(f, placements=ps) for f, ps in sorted(frames.items()) if ps]
    count = frame_count or max(frames)
    s = symbol(name, [layer("look", *keys)], frames=count, comment=comment)
    s["stops"] = list(range(1, count + 1))
    return s


def picture(name, shapes, comment):
    return symbol(name, [layer("picture", kf(1, shapes=shapes))], comment=comment)


# ---------------------------------------------------------------- the girl's body and face

def body_shapes():
    skin = "peach"
    arm = "M -44 -118 L -58 -112 L -88 8 Q -84 22 -70 16 L -40 -88 Z"
    arm_r = "M 44 -118 L 58 -112 L 88 8 Q 84 22 70 16 L 40 -88 Z"
    return [
        ellipse(-90, 244, 180, 24, "night", alpha=0.2),                 # shadow on the floor
        rect(-34, 64, 24, 176, skin, radius=10, stroke=INK),            # legs
        rect(10, 64, 24, 176, skin, radius=10, stroke=INK),
        path(arm, skin), path(arm_r, skin),                              # arms
        circle(-78, 16, 13, skin, stroke=INK), circle(78, 16, 13, skin, stroke=INK),  # hands
        rect(-13, -134, 26, 24, skin, stroke=INK),                       # neck
        rect(-42, -120, 84, 150, "white", radius=18, stroke=INK),       # vest under the outfit
    ]


def head_shapes(cheeks=True):
    s = [
        circle(-62, -176, 11, "peach", stroke=INK), circle(62, -176, 11, "peach", stroke=INK),  # ears
        circle(0, HEAD_Y, 62, "peach", stroke=INK),
    ]
    if cheeks:
        s += [ellipse(-50, -176, 24, 14, "rose", alpha=0.6), ellipse(26, -176, 24, 14, "rose", alpha=0.6)]
    return s


def plain_eyes():
    return [circle(-24, -192, 9, "ink"), circle(-21, -195, 3, "white"),
            circle(24, -192, 9, "ink"), circle(27, -195, 3, "white")]


def smile():
    return [path("M -16 -160 Q 0 -146 16 -160", NONE, stroke={"color": "ink", "width": 4})]


# ---------------------------------------------------------------- option pictures

DRESS_PATHS = {
    "aline": "M -44 -124 Q 0 -110 44 -124 L 52 -60 L 84 88 Q 0 104 -84 88 L -52 -60 Z",
    "puff": "M -44 -124 Q 0 -110 44 -124 L 48 -40 Q 110 56 96 88 Q 0 108 -96 88 Q -110 56 -48 -40 Z",
    "straight": "M -46 -124 Q 0 -110 46 -124 L 56 86 Q 0 98 -56 86 Z",
}
# style, main colour, pattern, pattern colour (a "two" style: top colour and skirt colour)
DRESSES = [
    ("aline", "mint", "dots", "white"), ("puff", "rose", "stars", "sun"), ("straight", "sea", "stripes", "sky"),
    ("aline", "lavender", "heart", "rose"), ("puff", "sun", "dots", "coral"), ("two", "white", None, "coral"),
    ("straight", "coral", "buttons", "white"), ("aline", "sky", "stars", "white"), ("puff", "leaf", "band", "sun"),
    ("two", "sun", None, "sea"), ("aline", "cocoa", "pocket", "wood"),
]


def dress_shapes(n):
    style, main, kind, pcol = DRESSES[n - 1]
    if style == "two":
        return [
            circle(-48, -114, 16, main, stroke=INK), circle(48, -114, 16, main, stroke=INK),
            path("M -50 -20 L 50 -20 L 86 84 Q 0 100 -86 84 Z", pcol),
            rect(-46, -124, 92, 108, main, radius=16, stroke=INK),
            circle(0, -60, 14, pcol),
        ]
    out = [circle(-48, -114, 16, main, stroke=INK), circle(48, -114, 16, main, stroke=INK),
           path(DRESS_PATHS[style], main)]
    out += pattern(kind, pcol, (-36, -40, 36, 70))
    out.append(path(DRESS_PATHS[style], NONE))
    out.append(rect(-46, -46, 92, 12, pcol, radius=6))                  # belt
    return out


def mirror(d):
    """Path data mirrored left to right: every x negated (numbers after a command alternate x, y)."""
    out, is_x = [], True
    for word in d.split(" "):
        try:
            v = float(word)
        except ValueError:
            out.append(word)
            is_x = True
            continue
        out.append("%g" % (-v if is_x else v))
        is_x = not is_x
    return " ".join(out)


HAIR_COLOURS = ["cocoa", "sun", "wood", "coral", "night", "cocoa", "sun", "lavender", "night", "wood", "rose"]
CAP = "M -68 -194 Q -74 -266 0 -268 Q 74 -266 68 -194 Q 44 -232 0 -228 Q -44 -232 -68 -194 Z"


def hair_shapes(n):
    c = HAIR_COLOURS[n - 1]

    def pair(d):
        return [path(d, c), path(mirror(d), c)]

    back = []
    front = [path(CAP, c)]
    if n == 1:    # bob
        back = pair("M -66 -200 L -74 -138 Q -62 -128 -50 -140 L -52 -204 Z")
    elif n == 2:  # long and straight
        back = pair("M -64 -204 L -84 -58 Q -64 -48 -48 -60 L -50 -200 Z")
    elif n == 3:  # pigtails
        back = [ellipse(-116, -226, 44, 86, c, stroke=INK), ellipse(72, -226, 44, 86, c, stroke=INK)]
        front += [circle(-70, -222, 9, "rose", stroke=INK), circle(70, -222, 9, "rose", stroke=INK)]
    elif n == 4:  # high ponytail
        back = [path("M 30 -262 Q 96 -282 104 -200 Q 108 -150 84 -120 Q 88 -190 40 -236 Z", c)]
        front += [circle(40, -258, 10, "sun", stroke=INK)]
    elif n == 5:  # bun
        back = [circle(0, -270, 30, c, stroke=INK)]
    elif n == 6:  # curls
        back = [circle(x, y, 24, c, stroke=INK) for x, y in
                [(-70, -170), (-76, -214), (-56, -252), (-20, -274), (20, -274), (56, -252), (76, -214), (70, -170)]]
    elif n == 7:  # two braids
        for sx in (-1, 1):
            back += [circle(sx * 64, y, 14, c, stroke=INK) for y in (-168, -144, -120, -96)]
        front += [circle(-64, -80, 8, "sea", stroke=INK), circle(64, -80, 8, "sea", stroke=INK)]
    elif n == 8:  # side ponytail
        back = [ellipse(58, -210, 52, 110, c, stroke=INK)]
        front += [circle(70, -214, 9, "mint", stroke=INK)]
    elif n == 9:  # pixie: short with a swept fringe
        front = [path("M -68 -198 Q -74 -264 0 -266 Q 74 -264 68 -204 Q 30 -238 -20 -212 Q -46 -222 -68 -198 Z", c)]
    elif n == 10:  # long and wavy
        back = pair("M -64 -204 Q -90 -170 -72 -140 Q -92 -110 -76 -76 Q -60 -62 -48 -76 Q -58 -120 -50 -200 Z")
    elif n == 11:  # space buns
        back = [circle(-46, -254, 26, c, stroke=INK), circle(46, -254, 26, c, stroke=INK)]
    return back + front


def hat_shapes(n):
    y = -252
    if n == 1:   # crown
        return [path("M -40 %d L -44 %d L -22 %d L 0 %d L 22 %d L 44 %d L 40 %d Z" %
                     (y, y - 44, y - 22, y - 50, y - 22, y - 44, y), "sun"),
                circle(0, y - 16, 7, "coral", stroke=INK)]
    if n == 2:   # bow
        return [path("M 36 -246 L 6 -268 L 6 -224 Z M 36 -246 L 66 -268 L 66 -224 Z", "rose"),
                circle(36, -246, 9, "coral", stroke=INK)]
    if n == 3:   # flower crown
        cols = ["coral", "sun", "rose", "lavender", "mint", "sun", "coral"]
        pts = [(-58, -226), (-44, -248), (-22, -262), (0, -266), (22, -262), (44, -248), (58, -226)]
        return [circle(x, yy, 12, col, stroke=INK) for (x, yy), col in zip(pts, cols)]
    if n == 4:   # cap
        return [path("M -64 -214 Q -64 -278 0 -280 Q 64 -278 64 -214 Z", "sea"),
                path("M 10 -218 L 112 -212 Q 116 -196 100 -196 L 10 -204 Z", "sea"),
                circle(0, -280, 8, "sun", stroke=INK)]
    if n == 5:   # woolly hat with a bobble
        return [path("M -66 -222 Q -68 -290 0 -292 Q 68 -290 66 -222 Z", "coral"),
                rect(-70, -238, 140, 24, "cream", radius=10, stroke=INK),
                circle(0, -298, 18, "cream", stroke=INK)]
    if n == 6:   # tiara
        return [path("M -40 -246 Q 0 -262 40 -246 L 30 -262 L 16 -256 L 0 -282 L -16 -256 L -30 -262 Z", "lavender"),
                circle(0, -264, 6, "sky", stroke=INK)]
    if n == 7:   # sun hat
        return [ellipse(-110, -246, 220, 40, "wood", stroke=INK),
                path("M -52 -232 Q -50 -290 0 -292 Q 50 -290 52 -232 Z", "wood"),
                rect(-52, -250, 104, 14, "coral", radius=6)]
    if n == 8:   # hairband
        return [path("M -64 -214 Q -60 -268 0 -270 Q 60 -268 64 -214 L 54 -214 Q 52 -256 0 -258 Q -52 -256 -54 -214 Z",
                     "mint")]
    if n == 9:   # bunny ears
        return [ellipse(-46, -340, 30, 96, "white", stroke=INK), ellipse(16, -340, 30, 96, "white", stroke=INK),
                ellipse(-38, -326, 14, 66, "rose"), ellipse(24, -326, 14, 66, "rose"),
                path("M -60 -228 Q 0 -276 60 -228", NONE, stroke={"color": "ink", "width": 6})]
    if n == 10:  # star clip
        return [path("M -42 -264 l 7 14 l 15 2 l -11 10 l 3 15 l -14 -7 l -14 7 l 3 -15 l -11 -10 l 15 -2 Z", "sun")]
    return [path("M -36 -250 L 0 -330 L 36 -250 Z", "sky"),             # party hat
            circle(-12, -270, 5, "coral"), circle(10, -288, 5, "sun"), circle(6, -262, 5, "rose"),
            circle(0, -332, 10, "sun", stroke=INK)]


def earring_shapes(n):
    if n == 1:
        return [circle(0, 18, 12, NONE, stroke={"color": "sun", "width": 5})]
    if n == 2:
        return [path("M 0 6 l 5 10 l 11 1 l -8 7 l 3 11 l -11 -6 l -11 6 l 3 -11 l -8 -7 l 11 -1 Z", "sun")]
    if n == 3:
        return [path("M 0 30 C -22 14 -12 0 0 12 C 12 0 22 14 0 30 Z", "rose")]
    if n == 4:
        return [path("M 0 6 Q 12 24 0 32 Q -12 24 0 6 Z", "sky")]
    if n == 5:
        return [circle(0, 14, 8, "white", stroke=INK)]
    if n == 6:
        return [circle(x, y, 6, "coral", stroke={"color": "ink", "width": 2}) for x, y in
                [(0, 8), (8, 16), (0, 24), (-8, 16)]] + [circle(0, 16, 5, "sun")]
    if n == 7:
        return [path("M 4 6 Q -16 18 4 32 Q -4 20 4 6 Z", "sun")]
    if n == 8:
        return [rect(-9, 8, 18, 18, "mint", radius=4, stroke=INK)]
    if n == 9:
        return [circle(0, 12, 6, "lavender", stroke=INK), circle(0, 28, 6, "lavender", stroke=INK)]
    if n == 10:
        return [path("M 0 2 L -6 18 M 0 2 L 8 18", NONE, stroke={"color": "leaf", "width": 3}),
                circle(-6, 22, 7, "coral", stroke=INK), circle(8, 22, 7, "coral", stroke=INK)]
    return [path("M -10 26 Q -10 6 0 6 Q 10 6 10 26 Z", "sun"), circle(0, 28, 4, "cocoa")]


NECK = "M -30 -124 Q 0 -88 30 -124"


def necklace_shapes(n):
    cord = path(NECK, NONE, stroke={"color": "ink", "width": 3})
    if n == 1:
        return [circle(x, y, 7, col, stroke={"color": "ink", "width": 2}) for (x, y), col in
                zip([(-28, -120), (-20, -110), (-10, -104), (0, -102), (10, -104), (20, -110), (28, -120)],
                    ["coral", "sun", "mint", "sea", "mint", "sun", "coral"])]
    if n == 2:
        return [cord, path("M 0 -80 C -20 -94 -12 -110 0 -100 C 12 -110 20 -94 0 -80 Z", "rose")]
    if n == 3:
        return [cord, path("M 0 -110 l 6 12 l 13 2 l -9 9 l 2 13 l -12 -6 l -12 6 l 2 -13 l -9 -9 l 13 -2 Z", "sun")]
    if n == 4:
        return [circle(x, y, 6, "white", stroke={"color": "ink", "width": 2}) for x, y in
                [(-30, -122), (-24, -112), (-16, -106), (-8, -102), (0, -101), (8, -102), (16, -106), (24, -112),
                 (30, -122)]]
    if n == 5:
        return [path("M 0 -112 L -24 -124 L -24 -100 Z M 0 -112 L 24 -124 L 24 -100 Z", "sea"),
                circle(0, -112, 7, "sky", stroke=INK)]
    if n == 6:
        return [cord] + [circle(x, y, 7, "mint", stroke={"color": "ink", "width": 2}) for x, y in
                         [(0, -106), (8, -98), (0, -90), (-8, -98)]] + [circle(0, -98, 6, "sun")]
    if n == 7:
        return [path("M -28 -128 Q 0 -116 28 -128 L 28 -118 Q 0 -106 -28 -118 Z", "night"),
                circle(0, -110, 7, "coral", stroke=INK)]
    if n == 8:
        return [path("M -40 -128 Q 0 -100 40 -128 L 42 -110 Q 0 -84 -42 -110 Z", "coral"),
                path("M 18 -104 L 30 -60 L 12 -62 Z", "coral")]
    if n == 9:
        return [path("M -22 -126 L 0 -96 L 22 -126", NONE, stroke={"color": "sea", "width": 8}),
                circle(0, -86, 14, "sun", stroke=INK)]
    if n == 10:
        return [cord, path("M -12 -92 Q 0 -116 12 -92 Z", "peach"),
                path("M -6 -94 L 0 -108 L 6 -94", NONE, stroke={"color": "ink", "width": 2})]
    return [cord, circle(0, -98, 8, NONE, stroke={"color": "sun", "width": 5}), rect(-3, -92, 6, 22, "sun")]


SHOES = [("sneaker", "coral"), ("sneaker", "sea"), ("boot", "cocoa"), ("boot", "lavender"), ("sandal", "sun"),
         ("ballet", "rose"), ("rain", "sun"), ("sneaker", "mint"), ("ballet", "sky"), ("boot", "coral"),
         ("sandal", "leaf")]


def shoe_shapes(n):
    out = []
    if n > len(SHOES):  # white socks: the feet as they are before a choice
        for x in (-22, 22):
            out.append(rect(x - 14, 206, 28, 32, "white", radius=8, stroke=INK))
            out.append(ellipse(x - 18, 230, 36 + (8 if x > 0 else 0), 20, "white", stroke=INK))
        return out
    kind, col = SHOES[n - 1]
    for sx in (-1, 1):
        x = sx * 22
        toe = x + sx * 6
        if kind in ("boot", "rain"):
            out.append(rect(x - 16, 178, 32, 60, col, radius=8, stroke=INK))
        out.append(ellipse(toe - 24, 226, 48, 24, col, stroke=INK))
        if kind == "sneaker":
            out.append(ellipse(toe + sx * 6 - 10, 230, 20, 14, "white"))
            out.append(rect(x - 16, 244, 44 if sx > 0 else 40, 6, "white", radius=3))
        elif kind == "sandal":
            out.append(rect(x - 16, 214, 32, 8, col, radius=4, stroke={"color": "ink", "width": 2}))
        elif kind == "ballet":
            out.append(circle(toe, 226, 6, "white", stroke={"color": "ink", "width": 2}))
        elif kind == "rain":
            out.append(rect(x - 16, 178, 32, 10, "white", radius=4))
    return out


# Face make-up, drawn at one eye's centre (0, 0) or at the mouth or a cheek.
SHADOW_COLOURS = ["lavender", "sky", "mint", "rose", "sun"]
EYE_COLOURS = ["ink", "sea", "leaf", "cocoa", "lavender"]
LIP_COLOURS = [None, "coral", "rose", "lavender", "coral", "sun"]
BLUSH = ["rose", "coral", "lavender", "sun", "peach"]


def eyeshadow_shapes(n):
    return [path("M -17 -6 Q 0 -26 17 -6 Q 0 -14 -17 -6 Z", SHADOW_COLOURS[n - 1], stroke=None)]


def eye_shapes(n):
    return [circle(0, 0, 9, EYE_COLOURS[n - 1]), circle(3, -3, 3, "white")]


def lash_shapes(n):
    """Lashes of the left eye, on its outer side (the right eye is its mirror image)."""
    ink = {"color": "ink", "width": 3}
    lines = {2: "M -6 -8 L -10 -14 M -10 -5 L -16 -10 M -2 -9 L -3 -15",
             3: "M -6 -8 L -12 -20 M -10 -5 L -20 -14 M -1 -9 L -2 -21 M 4 -8 L 7 -19",
             4: "M -6 -8 Q -8 -20 -14 -18 M -10 -5 Q -18 -12 -20 -6 M -1 -9 Q 0 -20 -5 -22"}
    if n == 1:
        return []
    if n in lines:
        return [path(lines[n], NONE, stroke=ink)]
    return [path("M 12 -7 Q 0 -14 -14 -6 L -20 -10", NONE, stroke={"color": "ink", "width": 4})]


def sparkle_shapes(n):
    """A sticker beside the left eye, on its outer side."""
    if n == 1:
        return []
    if n == 2:
        return [path("M -24 2 l 3 6 l 7 1 l -5 5 l 1 7 l -6 -3 l -6 3 l 1 -7 l -5 -5 l 7 -1 Z", "sun", stroke=None)]
    if n == 3:
        return [path("M -24 20 C -34 12 -30 4 -24 10 C -18 4 -14 12 -24 20 Z", "rose", stroke=None)]
    if n == 4:
        return [circle(-20, 10, 2.5, "sky"), circle(-26, 16, 2.5, "lavender"), circle(-18, 18, 2.5, "sun")]
    return [circle(x, y, 3.5, "coral") for x, y in [(-24, 6), (-28, 12), (-24, 18), (-20, 12)]] + \
        [circle(-24, 12, 3, "sun")]


def lips_shapes(n):
    if n == 1:
        return smile()
    col = LIP_COLOURS[n - 1]
    return [path("M -16 -160 Q -8 -166 0 -162 Q 8 -166 16 -160 Q 0 -144 -16 -160 Z", col,
                 stroke={"color": "ink", "width": 2}), ellipse(-6, -158, 8, 3, "white", alpha=0.7)]


def blush_shapes(n):
    if n == 3:
        return [path("M 0 8 C -12 0 -8 -10 0 -3 C 8 -10 12 0 0 8 Z", BLUSH[n - 1], stroke=None)]
    if n == 4:
        return [path("M 0 -9 l 3 6 l 7 1 l -5 5 l 1 7 l -6 -3 l -6 3 l 1 -7 l -5 -5 l 7 -1 Z", BLUSH[n - 1],
                     stroke={"color": "ink", "width": 2})]
    if n == 5:
        return [circle(x, y, 2, "cocoa") for x, y in [(-6, -2), (0, 3), (6, -2), (-2, -6), (4, 4)]]
    if n == 6:  # the cheeks as they are before a choice
        return [ellipse(-12, -7, 24, 14, "rose", alpha=0.5)]
    return [ellipse(-14, -8, 28, 16, BLUSH[n - 1], alpha=0.8)]


# Every kind of option: its picture function, how many there are, and where a strip shows it
# (the point of the picture that goes to the strip's centre, and its scale there).
KINDS = {
    "Dress": (dress_shapes, 11, (0, -18), 1.05),
    "Hair": (hair_shapes, 11, (0, -200), 1.25),
    "Hat": (hat_shapes, 11, (0, -270), 1.5),
    "Ear": (earring_shapes, 11, (0, 18), 4.0),
    "Neck": (necklace_shapes, 11, (0, -106), 2.6),
    "Shoe": (shoe_shapes, 12, (0, 226), 2.4),
    "Shadow": (eyeshadow_shapes, 5, (0, -10), 5.0),
    "Eye": (eye_shapes, 5, (0, 0), 6.0),
    "Lash": (lash_shapes, 5, (0, -8), 5.0),
    "Sparkle": (sparkle_shapes, 5, (-24, 12), 5.0),
    "Lips": (lips_shapes, 6, (0, -156), 4.5),
    "Blush": (blush_shapes, 6, (0, 0), 5.0),
}


def opt(kind, n):
    return "opt%s%d" % (kind, n)


def option_pictures():
    syms = []
    for kind, (draw, count, _, _) in KINDS.items():
        for n in range(1, count + 1):
            syms.append(picture(opt(kind, n), draw(n), "%s option %d" % (kind.lower(), n)))
    return syms


def picture_view(kind, n, name=None, box=1.0):
    """The picture of option n of a kind, centred at (0, 0) at its strip scale (times `box`)."""
    _, _, (cx, cy), scale = KINDS[kind]
    s = scale * box
    return place(opt(kind, n), name, -cx * s, -cy * s, scale=s)


def head_view(box=1.0):
    """A head behind a hair picture_view of the same box, so that a style reads as hair."""
    _, _, (cx, cy), scale = KINDS["Hair"]
    s = scale * box
    return place("dressHead", None, -cx * s, -cy * s, scale=s)


def part(name, kind, frames, comment, frame_count=None):
    """A part of the girl: frame f shows the option frames[f] of `kind` (None: nothing)."""
    return state_clip(name, {f: ([place(opt(kind, n))] if n else []) for f, n in frames.items()}, comment,
                      frame_count)


# ---------------------------------------------------------------- buttons and panel pieces

def button_face(name, w, h, fill, icon_shapes, caption_sym, comment):
    shapes = [rect(-w / 2, -h / 2, w, h, fill, radius=24, stroke=INK)] + icon_shapes
    return symbol(name, [layer("face", kf(1, shapes=shapes, placements=caption(caption_sym, 34, 0, 0.72)))],
                  comment=comment)


def end_buttons():
    white = {"color": "white", "width": 8}
    return [
        button_face("dressDoneBtn", 210, 110, "mint",
                    [path("M -84 0 L -64 20 L -36 -20", NONE, stroke=white)], "hggh_1195",
                    "Done: mint with a tick"),
        button_face("dressPlayAgainBtn", 240, 110, "sun",
                    [path("M -62 -24 Q -96 -18 -94 8 Q -88 36 -60 32", NONE, stroke=white),
                     path("M -70 -38 L -52 -24 L -70 -10 Z", "white", stroke=None)], "copiesdyhtygk_1194",
                    "Play again: sun with a round arrow"),
        button_face("dressMoreBtn", 240, 110, "sea",
                    [rect(-100, -30, 26, 26, "sun", radius=6), rect(-68, -30, 26, 26, "coral", radius=6),
                     rect(-100, 2, 26, 26, "mint", radius=6), rect(-68, 2, 26, 26, "lavender", radius=6)],
                    "awwsyh_1524", "More games: sea with four game tiles"),
        symbol("dressBackBtn", [layer("face", kf(1, placements=[place("backButton")] +
                                               caption("gvngh_1078", 0, 82, 0.7)))],
               comment="Back: the shared back button with its caption below"),
    ]


def category_button(name, icon, comment):
    """A category button: a cream tile with the category's picture; 116 px across."""
    return symbol(name, [
        layer("tile", kf(1, shapes=[rect(-58, -58, 116, 116, "cream", radius=22, stroke=INK),
                                    rect(-48, -48, 96, 96, "lavender", radius=16, alpha=0.3)])),
        layer("icon", kf(1, placements=icon)),
    ], comment=comment)


def arrows():
    white = {"color": "white", "width": 8}
    return [
        symbol("dressNextArrow", [layer("face", kf(1, shapes=[
            circle(0, 0, 50, "sea", stroke=INK), path("M -12 -24 L 14 0 L -12 24", NONE, stroke=white)]))],
               comment="the panel's Next arrow"),
        symbol("dressPrevArrow", [layer("face", kf(1, shapes=[
            circle(0, 0, 50, "sea", stroke=INK), path("M 12 -24 L -14 0 L 12 24", NONE, stroke=white)]))],
               comment="the panel's Previous arrow"),
    ]


# The panel's card; its top stays below the shell's buttons along the top edge when it is open.
CARD = [rect(-150, -245, 300, 545, "cream", radius=28, stroke=INK),
        rect(-150, -245, 300, 66, "lavender", radius=28, alpha=0.6)]
TITLE_Y = -212


def strip(name, kind, numbers, comment, head=False, scripted=False):
    """An option strip: frame k shows the picture of option numbers[k-1] on the strip's window.
    `scripted` (the pattern clips): no stops, their class stops them; each picture is named l<k>."""
    count = len(numbers)
    pics = []
    for k, n in enumerate(numbers, start=1):
        ps = [head_view()] if head else []
        ps.append(picture_view(kind, n, "l%d" % k if scripted else None))
        pics.append(kf(k, placements=ps))
    s = symbol(name, [layer("window", kf(1, count, shapes=[rect(-130, -170, 260, 300, "white", radius=22)])),
                      layer("picture", *pics)], frames=count, comment=comment)
    if not scripted:
        s["stops"] = list(range(1, count + 1))
    return s


def icon(kind, n, box):
    """The picture of option n of a kind as an icon (`box` times its strip size); hair on a head."""
    ps = [head_view(box)] if kind == "Hair" else []
    return ps + [picture_view(kind, n, box=box)]


def page_title(kind, n):
    """The small picture atop a page, naming its category."""
    return [dict(p, y=p["y"] + TITLE_Y) for p in icon(kind, n, 0.24)]


def panel_symbol(name, titles, options, frames, comment):
    """An option panel: the card, a title and the options on each page, and one pair of arrows
    standing on every page (so the scene's wiring of them holds on every page)."""
    return symbol(name, [
        layer("card", kf(1, frames, shapes=CARD)),
        layer("title", *titles),
        layer("options", *options),
        layer("arrows", kf(1, frames, placements=[place("dressPrevArrow", "prev_btn", -80, 225),
                                                  place("dressNextArrow", "next_bt", 80, 225)])),
    ], frames=frames, comment=comment)


# Where the scene's pieces rest: the girl, the closed panel (off the stage, right), the end-screen
# buttons (off the stage until Done slides them in) and the banner placeholder.
REST = (761, 486)
PANEL_CLOSED = (1793.85, 395)
END_X = 1500


def scene_layers(girl, category_prefix, items, panel, end_buttons):
    """The layers of a finale: `items` maps a category to its button's place, `end_buttons` are the
    end screen's placements (Play again placed hidden)."""
    return [
        layer("bg", kf(1, placements=[place("dressRoom", "bg")])),
        layer("girl", kf(1, placements=[place(girl, "gril", *REST)])),
        layer("items", kf(1, placements=[place("%s%d" % (category_prefix, n), "item%d" % n, x, y)
                                         for n, (x, y) in items.items()])),
        layer("panel", kf(1, placements=[place(panel, "panel", *PANEL_CLOSED)])),
        layer("buttons", kf(1, placements=[place("dressBackBtn", "Back_bt", 110, 96),
                                           place("dressDoneBtn", "done_bt", 135, 680)])),
        layer("end", kf(1, placements=end_buttons)),
        layer("banner", kf(1, placements=[place("Lumosnest", "lumosnestMc", -400, 12)])),
    ]


# ---------------------------------------------------------------- the end screen

def decoration():
    star = "M 0 -22 l 6 14 l 16 2 l -12 10 l 4 16 l -14 -8 l -14 8 l 4 -16 l -12 -10 l 16 -2 Z"
    syms = [picture("desStar", [path(star, "sun", stroke={"color": "ink", "width": 3})], "one twinkling star")]
    spots = [(-60, -40, 1.8), (44, -70, 1.1), (66, 30, 1.4), (-30, 56, 0.9), (0, 0, 0.8)]
    layers = []
    for i, (x, y, s) in enumerate(spots):
        a = 0.55 + 0.45 * (i % 2)
        layers.append(layer("star %d" % (i + 1),
                            kf(1, 12, placements=[place("desStar", None, x, y, scale=s * 0.6, alpha=1 - a + 0.4,
                                                        rotation=-10, tween="sineInOut")]),
                            kf(13, 12, placements=[place("desStar", None, x, y, scale=s, alpha=a,
                                                         rotation=10, tween="sineInOut")]),
                            kf(25, placements=[place("desStar", None, x, y, scale=s * 0.6, alpha=1 - a + 0.4,
                                                     rotation=-10)])))
    syms.append(symbol("des", layers, frames=25, comment="the end screen's decoration: a cluster of twinkling stars"))
    return syms


def banner_placeholder():
    tiles = [rect(24 + i * 88, 78, 76, 76, col, radius=16, stroke=INK)
             for i, col in enumerate(["sun", "coral", "mint"])]
    return [
        symbol("LumosnestPlaceholderBtn", [layer("face", kf(1, shapes=[
            rect(0, 0, 300, 240, "cream", radius=26, stroke=INK),
            rect(12, 12, 276, 216, "lavender", radius=20, alpha=0.35)] + tiles + [
            path("M 120 196 L 150 214 L 180 196", NONE, stroke={"color": "ink", "width": 5})]))],
            comment="the banner's stand-in until the cross-promotion banner fills the placeholder"),
        symbol("Lumosnest", [layer("button", kf(1, placements=[place("LumosnestPlaceholderBtn", "lumosnest_btn")]))],
               comment="the cross-promotion banner placeholder (top-left origin, 300 x 240)"),
    ]


def room():
    garland = [circle(60 + i * 80, 40 + (i % 2) * 14, 12, ["sun", "rose", "sky", "mint"][i % 4]) for i in range(15)]
    return symbol("dressRoom", [layer("room", kf(1, shapes=[
        rect(0, 0, 1280, 768, "cream"),
        rect(0, 0, 1280, 590, "lavender", alpha=0.3),
        rect(0, 590, 1280, 178, "wood", alpha=0.5),
        path("M 0 34 Q 640 90 1280 34", NONE, stroke={"color": "ink", "width": 3}),
        ellipse(560, 716, 400, 60, "rose", alpha=0.5),
        rect(980, 150, 220, 300, "sky", radius=110, alpha=0.35),   # the mirror's glass
    ] + garland))], comment="the dressing room")


def shared_symbols():
    """Symbols both finales place."""
    syms = option_pictures()
    syms.append(picture("dressHead", head_shapes(cheeks=False) + plain_eyes() + smile(),
                        "a head that shows a hairstyle on the strips"))
    syms += end_buttons() + arrows() + decoration() + banner_placeholder() + [room()]
    return syms
