"""Scene 2, catching: three baskets under falling garments."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)


HOMES = {1: 102, 2: 303, 3: 504}
BASKET_GARMENTS = {1: range(1, 6), 2: range(6, 11), 3: range(11, 17)}
BASKET_COLOURS = {1: "coral", 2: "sea", 3: "lavender"}


def basket_symbol(n):
    gs = list(BASKET_GARMENTS[n])
    pics = [place("garment%d" % g, "d%d" % g, -72 + i * (144 / max(1, len(gs) - 1)), -52, scale=0.3,
                  rotation=(-10 if i % 2 else 10)) for i, g in enumerate(gs)]
    signs = [place("garment%d" % g, None, -60 + i * (120 / max(1, len(gs) - 1)), 28, scale=0.17, alpha=0.6)
             for i, g in enumerate(gs)]
    return symbol("catchBasket%d" % n, [
        layer("back", kf(1, 2, shapes=[ellipse(-95, -70, 190, 40, "cocoa")])),
        layer("pictures", kf(1, 2, placements=pics)),
        layer("front", kf(1, 2, shapes=[
            path("M -95 -50 L 95 -50 L 80 75 Q 0 88 -80 75 Z", "wood"),
            rect(-78, 6, 156, 44, BASKET_COLOURS[n], radius=14, stroke={"color": "ink", "width": 3})],
            placements=signs)),
        layer("full", kf(2, shapes=[circle(70, -70, 24, "mint", stroke=INK),
                                    path("M 58 -70 L 67 -60 L 84 -80", {"type": "solid", "color": "white", "alpha": 0},
                                         stroke={"color": "white", "width": 6})])),
        layer("hit", kf(1, 2, placements=[place("basketHit", "hit")])),
    ], frames=2, labels={"open": 1, "full": 2},
        comment="basket %d: garments %d-%d; frame 2 full" % (n, gs[0], gs[-1]))


def symbols():
    syms = [
        symbol("basketHit", [layer("zone", kf(1, shapes=[rect(-85, -70, 170, 50, "white", alpha=0)]))],
               comment="a basket's catch area"),
        symbol("basketMarker", [layer("mark", kf(1, shapes=[circle(0, 0, 18, "white", stroke=INK)]),
                                      kf(2, shapes=[path("M 0 -22 L 6 -8 L 21 -7 L 10 3 L 13 18 L 0 10 L -13 18 "
                                                         "L -10 3 L -21 -7 L -6 -8 Z", "sun")]))],
               frames=2, comment="frame 2: its basket is full"),
    ] + [basket_symbol(n) for n in (1, 2, 3)]
    mini = [place("catchBasket1", None, 0, 0, scale=0.6)]
    syms.append(symbol("gfgbf_389", [
        layer("garment", kf(1, 29, placements=[place("garment3", "g", -80, -170, scale=0.6, tween=True)]),
              kf(30, placements=[place("garment3", "g", -80, 40, scale=0.6)])),
        layer("basket", kf(1, 16, placements=[dict(mini[0], name="b", x=170, y=110, tween="quadInOut")]),
              kf(17, 14, placements=[dict(mini[0], name="b", x=-80, y=110)])),
        layer("hand", kf(1, 16, placements=[place("pointerHand", "hand_mc", 170, 80, rotation=90, tween="quadInOut")]),
              kf(17, 14, placements=[place("pointerHand", "hand_mc", -80, 80, rotation=90)])),
    ], frames=30, comment="catching tutorial: move the basket under the falling garment"))
    syms.append(symbol("anipanel2", [
        layer("card", kf(1, placements=[place("helpPanelBack", None, 0, 0, scaleX=0.9, scaleY=0.9)])),
        layer("ani", kf(1, placements=[place("gfgbf_389", "ani", 306, 220)])),
    ], comment="help panel of the catching scene"))
    back = [
        rect(0, 0, 1280, 768, "sky"),
        circle(1000, -40, 140, "sun", alpha=0.8),
        rect(0, 600, 1280, 168, "mint"),
        path("M 0 40 Q 500 110 980 40", {"type": "solid", "color": "white", "alpha": 0},
             stroke={"color": "ink", "width": 3}),
        rect(960, 20, 300, 600, "cream", radius=24, alpha=0.35),
    ]
    layers = [
        layer("yard", kf(1, shapes=back)),
        layer("cloth", kf(1, placements=[place("emptyClip", "clothCont")])),
        layer("markers", kf(1, placements=[place("basketMarker", "tx%d" % n, 1222, HOMES[n] - 60) for n in (1, 2, 3)])),
        layer("baskets", kf(1, placements=[place("catchBasket%d" % n, "item%d" % n, 1107, HOMES[n]) for n in (1, 2, 3)])),
        layer("buttons", kf(1, placements=[place("skipButton", "skip_bt", 1103, 900),
                                           place("nextButton", "next_bt", 1100, 900)])),
        layer("black", kf(1, placements=[place("blackOverlay", "black")])),
        layer("help", kf(1, placements=[place("helpButton", "help_bt", 410, 92, scale=0)])),
        layer("panel", kf(1, placements=[place("anipanel2", "anipanel", 560, -600)])),
        layer("hands", kf(1, placements=[place("pointerHand", "hand_mc1", 509, 108, rotation=180, visible=False)])),
    ]
    syms.append(symbol("level2", layers, frames=1, comment="catching scene"))
    return syms


