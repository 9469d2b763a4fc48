"""Mum, drawn once for the scenes she is in (the care scene and the hairstyle scene): her head, face,
hair and body as pieces placed around the centre of her head, so each scene's timeline only moves,
tints and swaps the pieces. Mum wears coral, has peach skin and cocoa hair, as on the level map."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)

CLEAR = {"type": "solid", "color": "white", "alpha": 0}
HEAD_R = 78


def line(d, colour="ink", width=4):
    return path(d, CLEAR, stroke={"color": colour, "width": width})


def eyes_open():
    return [circle(-28, -6, 9, "ink"), circle(28, -6, 9, "ink"),
            circle(-25, -9, 3, "white"), circle(31, -9, 3, "white")]


def eyes_closed():
    return [line("M -40 -4 Q -28 6 -16 -4"), line("M 16 -4 Q 28 6 40 -4")]


def face(eyes, smile="M -22 26 Q 0 44 22 26"):
    return [
        circle(0, 0, HEAD_R, "peach", stroke=INK),
        circle(-44, 18, 13, "rose", alpha=0.7), circle(44, 18, 13, "rose", alpha=0.7),
        line(smile),
    ] + eyes


# The hair behind her head: shoulder length, rounded.
HAIR_BACK = "M -104 10 Q -112 -104 0 -108 Q 112 -104 104 10 L 110 120 Q 60 140 30 110 L -30 110 Q -60 140 -110 120 Z"
# The fringe over her forehead.
FRINGE = "M -82 -20 Q -86 -100 0 -100 Q 86 -100 82 -20 Q 60 -62 20 -58 Q 0 -40 -20 -58 Q -60 -62 -82 -20 Z"


def symbols():
    return [
        symbol("mumHead", [layer("face", kf(1, shapes=face(eyes_open())))],
               comment="mum's face, eyes open; origin at the centre of her head"),
        symbol("mumHeadRelaxed", [layer("face", kf(1, shapes=face(eyes_closed(), "M -18 28 Q 0 38 18 28")))],
               comment="mum's face with her eyes closed, enjoying the care"),
        symbol("mumHairBack", [layer("hair", kf(1, shapes=[path(HAIR_BACK, "cocoa")]))],
               comment="the hair behind her head, shoulder length"),
        symbol("mumFringe", [layer("hair", kf(1, shapes=[
            path(FRINGE, "cocoa"),
            line("M -40 -84 Q -30 -70 -34 -56", "wood", 5), line("M 40 -84 Q 30 -70 34 -56", "wood", 5)]))],
               comment="her fringe, with two light strands"),
        symbol("mumBody", [layer("body", kf(1, shapes=[
            rect(-24, 56, 48, 60, "peach", radius=12, stroke=INK),
            path("M -176 340 Q -176 130 -44 104 L 44 104 Q 176 130 176 340 Z", "coral"),
            path("M -44 104 Q 0 150 44 104", "peach")]))],
               comment="her neck and shoulders in a coral top, below the head's centre"),
        symbol("careRing", [layer("ring", kf(1, shapes=[
            circle(0, 0, 44, CLEAR, stroke={"color": "sun", "width": 9}),
            circle(0, 0, 44, CLEAR, stroke={"color": "ink", "width": 2})]))],
               comment="a sun ring"),
        symbol("careMarker", [layer("ring",
                                    kf(1, 10, placements=[place("careRing", None, 0, 0, scale=0.85, tween="sineInOut")]),
                                    kf(11, 10, placements=[place("careRing", None, 0, 0, scale=1.15, alpha=0.7,
                                                                 tween="sineInOut")]),
                                    kf(21, placements=[place("careRing", None, 0, 0, scale=0.85)]))],
               frames=21, comment="the target marker of mum and the cream pot: a pulsing sun ring"),
    ]
