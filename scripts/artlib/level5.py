"""Scene 5, sorting: the dry laundry lies on the grass and goes into three baskets."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib.garments import backing


# Where the hint hand points at each piece; the piece lies just below that point.
HINT = {1: (728, 493), 2: (556, 417), 3: (929, 465), 4: (355, 394), 5: (247, 603), 6: (582, 521),
        7: (127, 514), 8: (1057, 435), 9: (793, 437), 10: (151, 543), 11: (141, 592), 12: (215, 539),
        13: (368, 485), 14: (567, 566), 15: (823, 509), 16: (1048, 566)}
TILT = {1: 0, 2: 15, 3: -10, 4: 0, 5: 20, 6: -15, 7: 10, 8: 0, 9: -20, 10: 12, 11: 0, 12: -8, 13: 18, 14: 0,
        15: -12, 16: 8}
PIECE_SCALE = 0.66
PIECE_DROP = 22     # the piece's middle lies this far below its hint point
# Basket symbol, instance, x of its middle, its pieces and band colour (as in the catching scene).
BASKETS = [("gttg_884", "basket1", 397, range(1, 6), "coral"),
           ("hgjny_892", "basket2", 565, range(6, 11), "sea"),
           ("hggyjh_899", "basket3", 748, range(11, 17), "lavender")]
BASKET_Y = 660


def basket_symbol(sym, pieces, band):
    gs = list(pieces)
    step = 120 / max(1, len(gs) - 1)
    copies = [place("garment%d" % g, "ob%d" % g, -60 + i * step, -30, scale=0.3, rotation=(-12 if i % 2 else 12))
              for i, g in enumerate(gs)]
    signs = [place("garment%d" % g, None, -56 + i * (112 / max(1, len(gs) - 1)), 40, scale=0.16)
             for i, g in enumerate(gs)]
    lid = [ellipse(-88, -58, 176, 64, "wood", stroke=INK), rect(-22, -70, 44, 18, "cocoa", radius=8, stroke=INK)]
    return symbol(sym, [
        layer("back", kf(1, 30, shapes=[ellipse(-80, -24, 160, 34, "cocoa", stroke=INK)])),
        layer("copies", kf(1, 30, placements=copies)),
        layer("front", kf(1, 30, shapes=[
            path("M -84 -8 L 84 -8 L 70 92 Q 0 104 -70 92 Z", "wood"),
            path("M -74 30 L 74 30 M -70 62 L 70 62", NOFILL, stroke={"color": "cocoa", "width": 3}),
            rect(-70, 18, 140, 44, band, radius=14, stroke={"color": "ink", "width": 3})],
            placements=signs)),
        layer("lid", kf(1, 29, shapes=lid)),
        layer("hit", kf(1, 30, placements=[place("sortHit", "hit")])),
    ], frames=30,
        comment="sorting basket for pieces %d-%d: frame 1 shut with its lid, frame 30 open" % (gs[0], gs[-1]))


def scenery():
    trees = [place("sortTree", "t%d" % (i + 1), x, 330, scale=s) for i, (x, s) in
             enumerate(((250, 0.8), (470, 0.6), (860, 0.7), (1190, 0.9)))]
    clouds = [place("sortCloud", "t%d" % (i + 5), x, y, scale=s) for i, (x, y, s) in
              enumerate(((250, 90, 1), (640, 60, 0.8), (980, 120, 1.1), (1180, 50, 0.7)))]
    leaves = [place("sortLeaf", "l%d" % (i + 1), x, y, rotation=r) for i, (x, y, r) in
              enumerate(((50, 700, 20), (170, 736, -30), (1230, 690, 60), (1150, 736, -10), (910, 720, 35),
                         (1010, 700, -50), (50, 370, 10), (1235, 380, -20), (470, 350, 45), (690, 345, -35)))]
    return trees + clouds + leaves


def tutorial():
    minis = [place("sortMiniBasket%d" % (i + 1), None, x, 130) for i, x in enumerate((-170, 0, 170))]
    piece = place("sortPiece1", "piece", 120, -40, scale=0.55, rotation=15)
    return symbol("srfgsxg_911", [
        layer("grass", kf(1, 42, shapes=[rect(-320, -150, 640, 330, "mint", radius=18)])),
        layer("baskets", kf(1, 42, placements=minis)),
        layer("piece", kf(1, 10, placements=[piece]),
              kf(11, 18, placements=[dict(piece, tween="quadInOut")]),
              kf(29, 6, placements=[dict(piece, x=-170, y=60, rotation=0, tween="quadIn")]),
              kf(35, placements=[dict(piece, x=-170, y=120, rotation=0, alpha=0)])),
        layer("hand",
              kf(1, 10, placements=[place("pointerHand", "hand_mc", -60, -120, rotation=90, tween="quadInOut")]),
              kf(11, 18, placements=[place("pointerHand", "hand_mc", 120, -60, rotation=90, tween="quadInOut")]),
              kf(29, 14, placements=[place("pointerHand", "hand_mc", -170, 40, rotation=90)])),
    ], frames=42, comment="sorting tutorial: a piece goes into the basket of its colour")


def symbols():
    syms = [
        symbol("sortHit", [layer("zone", kf(1, shapes=[rect(-80, -70, 160, 70, "white", alpha=0)]))],
               comment="a basket's opening: the drop zone"),
        symbol("sortTree", [layer("tree", kf(1, shapes=[
            rect(-14, -90, 28, 100, "cocoa", radius=8, stroke=INK), circle(0, -140, 70, "leaf", stroke=INK),
            circle(-40, -110, 44, "mint", stroke=INK), circle(40, -112, 46, "mint", stroke=INK)]))]),
        symbol("sortCloud", [layer("cloud", kf(1, shapes=[
            ellipse(-90, -24, 180, 56, "white", alpha=0.85), ellipse(-50, -50, 100, 70, "white", alpha=0.85)]))]),
        symbol("sortLeaf", [layer("leaf", kf(1, shapes=[
            path("M -18 0 Q 0 -16 18 0 Q 0 16 -18 0 Z", "leaf", stroke={"color": "ink", "width": 2})]))]),
        symbol("pieceShadow", [layer("shadow", kf(1, shapes=[shadow(96, 0)]))], comment="a piece's shadow"),
    ]
    syms += [basket_symbol(sym, pieces, band) for sym, _, _, pieces, band in BASKETS]
    for i, (_, _, _, pieces, band) in enumerate(BASKETS):
        syms.append(symbol("sortMiniBasket%d" % (i + 1), [layer("basket", kf(1, shapes=[
            ellipse(-70, -20, 140, 30, "cocoa", stroke=INK), path("M -74 -6 L 74 -6 L 62 76 Q 0 86 -62 76 Z", "wood"),
            rect(-60, 14, 120, 36, band, radius=12, stroke={"color": "ink", "width": 3})]))],
            comment="a basket in the tutorial"))
    for n in range(1, 17):
        syms.append(symbol("sortPiece%d" % n, [layer("garment", kf(1, shapes=[backing(n, PIECE_SCALE)], placements=[
            place("garment%d" % n, None, 0, 0, scale=PIECE_SCALE)]))],
            comment="dry garment %d; a clear backing takes presses anywhere in its box" % n))
    syms.append(tutorial())
    syms.append(symbol("anipanel5", [
        layer("card", kf(1, placements=[place("helpPanelBack")])),
        layer("ani", kf(1, placements=[place("srfgsxg_911", "ani", 340, 230)])),
    ], comment="help panel of the sorting scene"))

    back = [rect(0, 0, 1280, 340, {"type": "linear", "x0": 0, "y0": 0, "x1": 0, "y1": 340,
                                   "stops": [{"offset": 0, "color": "sky"}, {"offset": 1, "color": "cream"}]}),
            rect(0, 330, 1280, 438, "mint"),
            path("M 0 340 Q 640 300 1280 340 L 1280 360 Q 640 322 0 360 Z", "leaf", stroke=None)]
    shadows = [place("pieceShadow", "sh%d" % n, HINT[n][0], HINT[n][1] + PIECE_DROP + 38) for n in range(11, 17)]
    pieces = [place("sortPiece%d" % n, "obj%d" % n, HINT[n][0], HINT[n][1] + PIECE_DROP, rotation=TILT[n] or None)
              for n in range(1, 17)]
    baskets = [place(sym, name, x, BASKET_Y) for sym, name, x, _, _ in BASKETS]
    layers = [
        layer("ground", kf(1, shapes=back)),
        layer("scenery", kf(1, placements=scenery())),
        layer("baskets", kf(1, placements=baskets)),
        layer("shadows", kf(1, placements=shadows)),
        layer("pieces", kf(1, placements=pieces)),
        layer("next", kf(1, placements=[place("nextButton", "next_bt", 1116, 900)])),
        layer("black", kf(1, placements=[place("blackOverlay", "black")])),
        layer("help", kf(1, placements=[place("helpButton", "help_bt", 75, 115, scale=0)])),
        layer("panel", kf(1, placements=[place("anipanel5", "anipanel", 250, -600)])),
        layer("hands", kf(1, placements=[place("pointerHand", "hand_mc", -100, 100, rotation=90, visible=False),
                                         place("pointerHand", "hand_mc1", -100, 300, rotation=90, visible=False)])),
    ]
    syms.append(symbol("level5", layers, frames=1, comment="sorting scene"))
    return syms
