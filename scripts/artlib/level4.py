"""Scene 4, drying line: two washing lines, a drying rack, the rising sun, trees in the wind."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib.garments import backing, bbox


WET = {"color": "sea", "amount": 0.45}   # wet laundry: a darker, bluer tint
DRY = {"color": "sea", "amount": 0}

# Where the hint hand points for garments 1-10 (the peg of its place on the line).
HAND = {1: (275, 270), 2: (347, 270), 3: (415, 270), 4: (483, 270), 5: (557, 270),
        6: (638, 280), 7: (711, 280), 8: (834, 295), 9: (897, 315), 10: (968, 335)}
# The ropes, in scene coordinates: the first line is straight, the second sags to the right.
WHITE_ROPE = [(205, 298), (600, 298)]
COLOR_ROPE = [(600, 298), (711, 300), (834, 315), (897, 335), (968, 355), (1010, 368)]
# Scale of each garment as it hangs: its hem ends a little above its drip spots.
HANG_SCALE = {1: 0.63, 2: 0.49, 3: 0.57, 4: 0.54, 5: 0.58, 6: 0.7, 7: 0.45, 8: 0.46, 9: 0.52, 10: 0.6}
PIECE_SCALE = 0.7
TOY_SPOTS = {11: (95, 505), 12: (170, 505), 13: (245, 505), 14: (95, 565), 15: (170, 565), 16: (245, 565)}
RACK = (170, 500)


def rope_y(rope, x):
    for (x0, y0), (x1, y1) in zip(rope, rope[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return rope[-1][1]


def item_place(n):
    """Where piece n lies on the grass before it is hung: two rows of eight."""
    row, col = divmod(n - 1, 8)
    return 370 + col * 115, 600 + row * 95


def hang_place(n):
    x = HAND[n][0]
    rope = WHITE_ROPE if n <= 5 else COLOR_ROPE
    top = rope_y(rope, x) + 2
    return x, top - bbox(n)[1] * HANG_SCALE[n]


def hanging_symbol(n):
    s = HANG_SCALE[n]
    top = bbox(n)[1] * s
    pegs = [rect(px - 5, top - 10, 10, 22, "wood", radius=4, stroke={"color": "ink", "width": 3})
            for px in (-12 * s * 2, 12 * s * 2)]
    return symbol("hang%d" % n, [
        layer("garment", kf(1, placements=[place("garment%d" % n, None, 0, 0, scale=s)])),
        layer("pegs", kf(1, shapes=pegs)),
    ], comment="garment %d as it hangs on the line, with two pegs; origin at its middle" % n)


def line_symbol(name, rope, pieces, comment):
    d = "M %g %g" % rope[0] + "".join(" L %g %g" % p for p in rope[1:])
    wet = [place("hang%d" % n, "d%d" % n, *hang_place(n), alpha=0, tint=WET, tween=True) for n in pieces]
    dry = [place("hang%d" % n, "d%d" % n, *hang_place(n), alpha=0, tint=DRY) for n in pieces]
    return symbol(name, [
        layer("rope", kf(1, 15, shapes=[path(d, NOFILL, stroke={"color": "cream", "width": 6}),
                                        path(d, NOFILL, stroke={"color": "ink", "width": 1.5})])),
        layer("places", kf(1, 14, placements=wet), kf(15, placements=dry)),
    ], frames=15, stops=[1],
        comment=comment + "; frame 1 wet, each later frame drier, 15 dry")


def toy_symbol(n):
    wet = place("garment%d" % n, "g", 0, 0, scale=0.42, tint=WET, tween=True)
    return symbol("rackPiece%d" % n, [
        layer("garment", kf(1, 9, placements=[wet]), kf(10, placements=[place("garment%d" % n, "g", 0, 0, scale=0.42, tint=DRY)])),
    ], frames=10, stops=[1], comment="piece %d lying on the drying rack; frame 1 wet, 10 dry" % n)


def sun_symbols():
    face = [circle(0, 0, 58, "sun", stroke=INK), circle(-26, -20, 12, "white", alpha=0.45),
            circle(-18, -6, 6, "ink"), circle(18, -6, 6, "ink"), circle(-16, -8, 2, "white"), circle(20, -8, 2, "white"),
            ellipse(-38, 6, 18, 10, "rose"), ellipse(20, 6, 18, 10, "rose"),
            path("M -16 16 Q 0 30 16 16", NOFILL, stroke={"color": "ink", "width": 4})]
    ray_places = [place("sunRay", None, 0, 0, rotation=i * 30) for i in range(12)]
    syms = [
        symbol("sunRay", [layer("ray", kf(1, shapes=[rect(-7, -104, 14, 30, "sun", radius=7,
                                                           stroke={"color": "ink", "width": 3})]))]),
        symbol("sunRays", [layer("rays", kf(1, placements=ray_places))], comment="twelve rounded rays"),
        symbol("sunDisc", [layer("face", kf(1, shapes=face))], comment="the smiling sun"),
    ]
    low = 180
    mid = low * 12 / 23
    syms.append(symbol("bgbh_747", [
        layer("rays",
              kf(12, 12, placements=[place("sunRays", "rays", 0, mid, alpha=0, scale=0.6, tween=True)]),
              kf(24, placements=[place("sunRays", "rays", 0, 0, scale=1, rotation=30)])),
        layer("disc",
              kf(1, 23, placements=[place("sunDisc", "disc", 0, low, scale=0.85,
                                          tint={"color": "coral", "amount": 0.35}, tween=True)]),
              kf(24, placements=[place("sunDisc", "disc", 0, 0, tint={"color": "coral", "amount": 0})])),
    ], frames=24, comment="the sun: frame 1 low behind the hill, rising to frame 24 with its rays"))
    return syms


def tree_symbols():
    def crown():
        return [circle(0, -70, 62, "leaf", stroke=INK), circle(-40, -40, 44, "mint", stroke=INK),
                circle(40, -44, 46, "mint", stroke=INK), circle(0, -96, 36, "mint", alpha=0.6)]
    trunk = [rect(-14, -10, 28, 130, "cocoa", radius=8, stroke=INK)]
    syms = [symbol("treeCrown", [layer("leaves", kf(1, shapes=crown()))],
                   comment="a round crown; origin at its foot, so it sways about the trunk")]
    sway = [0, 7, -4, 6, 2]
    keys = []
    for i, r in enumerate(sway):
        start = 1 + i * 6
        last = i == len(sway) - 1
        keys.append(kf(start, 1 if last else 6,
                       placements=[place("treeCrown", "crown", 0, 0, rotation=r, tween=None if last else "sineInOut")]))
    syms.append(symbol("windTree", [layer("trunk", kf(1, 25, shapes=trunk)), layer("crown", *keys)],
                       frames=25, stops=[1], comment="a tree that bends a little further at each wind step"))
    syms.append(symbol("idleTree", [
        layer("trunk", kf(1, 12, shapes=trunk)),
        layer("crown", kf(1, 6, placements=[place("treeCrown", "crown", 0, 0, rotation=-2, tween="sineInOut")]),
              kf(7, 5, placements=[place("treeCrown", "crown", 0, 0, rotation=2, tween="sineInOut")]),
              kf(12, placements=[place("treeCrown", "crown", 0, 0, rotation=-1.3)]))],
        frames=12, comment="a distant tree swaying gently on its own"))
    return syms


def drip_symbols():
    drop = path("M 0 -12 Q 9 2 7 7 Q 4 12 0 12 Q -4 12 -7 7 Q -9 2 0 -12 Z", "sky",
                stroke={"color": "sea", "width": 2})
    drop_sym = symbol("waterDrop", [layer("drop", kf(1, shapes=[drop]))], comment="one drop of water")
    splash = symbol("waterSplash", [layer("ring", kf(1, shapes=[
        ellipse(-12, -4, 24, 8, "sky", alpha=0.7, stroke={"color": "sea", "width": 2})]))])
    fall = symbol("dripFall", [
        layer("drop", kf(2, 10, placements=[place("waterDrop", None, 0, -14, scale=0.6, tween="quadIn")]),
              kf(12, placements=[place("waterDrop", None, 0, 44, scale=1)])),
        layer("splash", kf(13, 3, placements=[place("waterSplash", None, 0, 52, scale=0.6, tween=True)]),
              kf(16, placements=[place("waterSplash", None, 0, 52, scale=1.6, alpha=0)])),
    ], frames=16, comment="a drip: frame 1 empty; from frame 2 the drop falls and splashes; ends on 16")
    return [drop_sym, splash, fall,
            symbol("drops", [layer("dd", kf(1, placements=[place("dripFall", "dd")]))],
                   comment="one drip below a wet garment, made afresh for every drip")]


def steam_symbol():
    wisp = symbol("steamWisp", [layer("wisp", kf(1, shapes=[
        path("M 0 0 Q -14 -15 0 -30 Q 14 -45 0 -60", NOFILL, stroke={"color": "white", "width": 7})]))])
    keys = [kf(1)]
    for start in (2, 47, 92):
        group = lambda y, a, tw: [place("steamWisp", None, dx, y + dy, alpha=a, tween=tw)
                                  for dx, dy in ((-40, 10), (0, 0), (40, 14))]
        keys += [kf(start, 22, placements=group(0, 0, True)),
                 kf(start + 22, 22, placements=group(-40, 0.8, True)),
                 kf(start + 44, placements=group(-80, 0, None))]
    return [wisp, symbol("dryingSteam", [layer("wisps", *keys)], frames=136, stops=[1, 136],
                         comment="warm air rising off the drying laundry: empty on frame 1, plays 2-136 once")]


def scene_back():
    return [
        rect(0, 0, 1280, 440, {"type": "linear", "x0": 0, "y0": 0, "x1": 0, "y1": 440,
                               "stops": [{"offset": 0, "color": "sky"}, {"offset": 1, "color": "cream"}]}),
        ellipse(140, 70, 180, 60, "white", alpha=0.8), ellipse(190, 50, 120, 60, "white", alpha=0.8),
        ellipse(560, 110, 160, 50, "white", alpha=0.7), ellipse(600, 92, 100, 50, "white", alpha=0.7),
    ]


def scene_hills():
    return [
        path("M 560 440 Q 820 180 1290 330 L 1290 440 Z", "leaf", stroke=None),
        path("M -10 440 Q 300 300 760 440 Z", "mint", stroke=None),
        rect(0, 430, 1280, 338, "mint"),
        path("M 0 520 Q 640 490 1280 520 L 1280 768 L 0 768 Z", "leaf", stroke=None),
        path("M 0 540 Q 640 510 1280 540 L 1280 768 L 0 768 Z", "mint", stroke=None),
    ]


def poles():
    out = []
    for x, top in ((205, 286), (600, 286), (1010, 356)):
        out.append(rect(x - 9, top, 18, 520 - top, "wood", radius=6, stroke=INK))
        out.append(ellipse(x - 22, 512, 44, 16, "night", alpha=0.2))
    return out


def rack_symbol():
    frame = [
        rect(-120, -40, 240, 140, "white", alpha=0),                             # the area takes the drop
        path("M -104 100 L -80 -24 L -56 100 M 56 100 L 80 -24 L 104 100", NOFILL,
             stroke={"color": "cocoa", "width": 8}),
        rect(-116, -2, 232, 10, "wood", radius=5, stroke={"color": "ink", "width": 3}),
        rect(-116, 58, 232, 10, "wood", radius=5, stroke={"color": "ink", "width": 3}),
        ellipse(-118, 92, 236, 18, "night", alpha=0.2),
    ]
    return symbol("dryRack", [layer("rack", kf(1, shapes=frame))],
                  comment="the drying rack for pieces 11-16 (toyhit): anywhere on it counts")


def edge_symbols():
    return [symbol("edgeZoneV", [layer("zone", kf(1, shapes=[rect(0, 0, 16, 768, "white", alpha=0)]))]),
            symbol("edgeZoneH", [layer("zone", kf(1, shapes=[rect(0, 0, 1280, 16, "white", alpha=0)]))])]


def tutorial():
    pieces = [(1, -200), (2, -130), (3, -60), (4, 10), (5, 80)]
    lying = [place("wetPiece%d" % n, "item%d" % n, x, 130, scale=0.45) for n, x in pieces if n != 1]
    rope = [path("M -280 -110 L 160 -110", NOFILL, stroke={"color": "cream", "width": 5}),
            rect(-288, -116, 12, 230, "wood", radius=4, stroke={"color": "ink", "width": 3}),
            rect(156, -116, 12, 230, "wood", radius=4, stroke={"color": "ink", "width": 3}),
            rect(-320, 100, 640, 100, "mint", radius=18)]
    first = place("wetPiece1", "item1", -200, 130, scale=0.45)
    return symbol("fgbvht_826", [
        layer("yard", kf(1, 36, shapes=rope)),
        layer("puddle", kf(1, 36, placements=[place("wetPuddle", "di1", -60, 175, scale=0.5)])),
        layer("rack", kf(1, 36, placements=[place("dryRack", "toyhit", 250, 100, scale=0.45)])),
        layer("steam", kf(1, 36, placements=[place("dryingSteam", "dis1", -100, -60, scale=0.5)])),
        layer("pieces", kf(1, 36, placements=lying)),
        layer("carried", kf(1, 10, placements=[first]),
              kf(11, 14, placements=[dict(first, tween="quadInOut")]),
              kf(25, 12, placements=[dict(first, y=-80, scale=0.5)])),
        layer("hand",
              kf(1, 10, placements=[place("pointerHand", "hand_mc", 120, -10, rotation=90, tween="quadInOut")]),
              kf(11, 14, placements=[place("pointerHand", "hand_mc", -200, 120, rotation=90, tween="quadInOut")]),
              kf(25, 12, placements=[place("pointerHand", "hand_mc", -200, -70, rotation=90)])),
    ], frames=36, comment="drying line tutorial: take a wet garment and hang it on the line")


def symbols():
    syms = [hanging_symbol(n) for n in range(1, 11)]
    syms.append(line_symbol("whiteLine", WHITE_ROPE, range(1, 6), "the first washing line with places d1-d5"))
    syms.append(line_symbol("colorLine", COLOR_ROPE, range(6, 11), "the second washing line with places d6-d10"))
    syms += [toy_symbol(n) for n in range(11, 17)]
    for n in range(1, 17):
        syms.append(symbol("wetPiece%d" % n, [
            layer("shadow", kf(1, shapes=[shadow(80, 46), backing(n, PIECE_SCALE)])),
            layer("garment", kf(1, placements=[place("garment%d" % n, None, 0, 0, scale=PIECE_SCALE, tint=WET)]))],
            comment="wet garment %d lying on the grass, ready to hang" % n))
    syms += sun_symbols() + tree_symbols() + drip_symbols() + steam_symbol() + edge_symbols()
    syms.append(rack_symbol())
    syms.append(symbol("wetPuddle", [layer("water", kf(1, shapes=[
        ellipse(-80, -16, 160, 32, "sky", alpha=0.55), ellipse(-40, -8, 50, 10, "white", alpha=0.5)]))],
        comment="a puddle under the wet washing"))
    syms.append(tutorial())
    syms.append(symbol("anipanel4", [
        layer("card", kf(1, placements=[place("helpPanelBack")])),
        layer("ani", kf(1, placements=[place("fgbvht_826", "ani", 340, 230)])),
    ], comment="help panel of the drying line"))

    items = [place("wetPiece%d" % n, "item%d" % n, *item_place(n)) for n in range(1, 17)]
    toys = [place("rackPiece%d" % n, "d%d" % n, x, y, alpha=0) for n, (x, y) in TOY_SPOTS.items()]
    layers = [
        layer("sky", kf(1, shapes=scene_back())),
        layer("sun", kf(1, placements=[place("bgbh_747", "sun", 800, 140)])),
        layer("hills", kf(1, shapes=scene_hills())),
        layer("far trees", kf(1, placements=[place("idleTree", "tree3", 720, 440, scale=0.55),
                                             place("idleTree", "tree4", 880, 446, scale=0.5)])),
        layer("trees", kf(1, placements=[place("windTree", "tree1", 70, 470), place("windTree", "tree2", 1205, 470)])),
        layer("poles", kf(1, shapes=poles())),
        layer("puddles", kf(1, placements=[place("wetPuddle", "di1", 400, 470), place("wetPuddle", "di2", 810, 490),
                                           place("wetPuddle", "di3", 470, 520, scale=0.6)])),
        layer("lines", kf(1, placements=[place("whiteLine", "white"), place("colorLine", "color")])),
        layer("steam", kf(1, placements=[place("dryingSteam", "dis1", 410, 300), place("dryingSteam", "dis2", 800, 330),
                                         place("dryingSteam", "dis3", 170, 480)])),
        layer("rack", kf(1, placements=[place("dryRack", "toyhit", *RACK)] + toys)),
        layer("edges", kf(1, placements=[place("edgeZoneV", "dh1", 0, 0), place("edgeZoneV", "dh2", 1264, 0),
                                         place("edgeZoneH", "dh3", 0, 0), place("edgeZoneH", "dh4", 0, 752)])),
        layer("items", kf(1, placements=items)),
        layer("buttons", kf(1, placements=[place("skipButton", "skip_bt", 1140, 900),
                                           place("nextButton", "next_bt", 1116, 900)])),
        layer("black", kf(1, placements=[place("blackOverlay", "black")])),
        layer("help", kf(1, placements=[place("helpButton", "help_bt", 345, 98, scale=0)])),
        layer("panel", kf(1, placements=[place("anipanel4", "anipanel", 493, -600)])),
        layer("hands", kf(1, placements=[place("pointerHand", "hand_mc", -100, 100, rotation=90, visible=False)])),
    ]
    syms.append(symbol("level4", layers, frames=1, comment="drying line scene"))
    return syms
