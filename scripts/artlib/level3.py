"""Scene 3, the washing machine: the machine with its door and detergent drawers, the zoom panel, the
baskets, bottles and holders, the drag proxies, the intro curtains and the help animation.

Scene coordinates (1280 x 768). The machine stands with its door centre at (840, 560); its drawer
is at (925, 451). The zoom panel grows from (931, 474) to scale 4 at (491, 368), where its drawer sits
at (499, 360) and its start button at (267, 300). The drawer art is drawn small (a drawer unit is a
quarter pixel on the zoomed panel), so its outlines are thin here and 4-5 px when zoomed.
"""
import math

from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)

# The garment of each load and its colour; bottle N, compartment N and basket N share the colour.
LOAD_GARMENT = {1: 1, 2: 6, 3: 4}
LOAD_COLOUR = {1: "coral", 2: "sun", 3: "lavender"}

MACHINE = (840, 560)
BASKET_HOMES = {1: (297, 686), 2: (430.35, 637), 3: (560.85, 598)}
BASKET_SCALES = {1: 1.0, 2: 0.92, 3: 0.85}
CLEAR = {"type": "solid", "color": "white", "alpha": 0}
THIN = {"color": "ink", "width": 1.2}


def stopped(sym, stops):
    sym["stops"] = stops
    return sym


def clear_rect(x, y, w, h):
    return {"type": "rect", "x": x, "y": y, "width": w, "height": h, "fill": CLEAR}


def clear_circle(r):
    return {"type": "circle", "cx": 0, "cy": 0, "r": r, "fill": CLEAR}


# ---- garments in their three states ----

def stains(seed):
    spots = [(-24, -10, 11), (18, 14, 9), (-6, 30, 8), (26, -22, 6)]
    out = []
    for i, (x, y, r) in enumerate(spots):
        if (i + seed) % 4 == 3:
            continue
        out.append(circle(x, y, r, "cocoa", alpha=0.85))
        out.append(circle(x + r * 0.7, y + r * 0.5, r * 0.45, "cocoa", alpha=0.85))
    return out


def drops():
    return [path("M %g %g q 6 10 0 14 q -6 -4 0 -14 Z" % (x, y), "sky", stroke={"color": "ink", "width": 2})
            for x, y in [(-46, 40), (40, 50), (-6, 62)]]


def sparkles():
    return [path("M %g %g l 3 8 l 8 3 l -8 3 l -3 8 l -3 -8 l -8 -3 l 8 -3 Z" % (x, y), "white",
                 stroke={"color": "ink", "width": 2}) for x, y in [(-48, -52), (44, -40)]]


def load_symbols():
    syms = []
    for n, g in LOAD_GARMENT.items():
        dirty_name = "objja3" if n == 3 else "objj%d" % n
        syms.append(symbol(dirty_name, [
            layer("cloth", kf(1, placements=[place("garment%d" % g, None, 0, 0, scale=0.85)])),
            layer("dirt", kf(1, shapes=stains(n))),
        ], comment="dirty garment %d (garment%d with mud stains): basket and drag proxy" % (n, g)))
        syms.append(symbol("addw%d" % n, [
            layer("cloth", kf(1, placements=[place("garment%d" % g, None, 0, 0, scale=0.85,
                                                   tint={"color": "sea", "amount": 0.3})])),
            layer("drops", kf(1, shapes=drops())),
        ], comment="clean wet garment %d: out of the washer, into the dryer" % n))
        syms.append(symbol("vddc%d" % n, [
            layer("cloth", kf(1, placements=[place("garment%d" % g, None, 0, 0, scale=0.85)])),
            layer("shine", kf(1, shapes=sparkles())),
        ], comment="dry garment %d: out of the dryer" % n))
    return syms


# ---- baskets ----

def basket_shapes(colour):
    back = [ellipse(-92, -52, 184, 34, "cocoa")]
    front = [
        path("M -96 -36 L 96 -36 L 82 52 Q 0 64 -82 52 Z", "wood"),
        path("M -70 -16 L 70 -16 M -64 14 L 64 14", CLEAR, stroke={"color": "cocoa", "width": 4}),
        rect(-60, 22, 120, 22, colour, radius=10, stroke={"color": "ink", "width": 3}),
    ]
    return back, front


def basket_symbol(name, n, load_symbol, done_symbol, zone, comment):
    back, front = basket_shapes(LOAD_COLOUR[n])
    return stopped(symbol(name, [
        layer("shadow", kf(1, 2, shapes=[shadow(200, 60)])),
        layer("back", kf(1, 2, shapes=back)),
        layer("load", kf(1, placements=[place(load_symbol, "obj%d" % n, 0, -62, scale=0.8)]),
              kf(2, placements=[place(done_symbol, None, 0, -62, scale=0.8)])),
        layer("front", kf(1, 2, shapes=front)),
        layer("zone", kf(1, placements=[place("basketZone", zone, 0, -40)])),
    ], frames=2, comment=comment), [1, 2])


# ---- the door and drum (the dryer's door is drawn by the same function) ----

def door_symbol(name, ring, glass, in_drum, offered, after_wash, comment):
    """in_drum(n): the symbol of load n going in; offered(n): the load offered on frames 6, 11, 16;
    after_wash(n): the load seen through the glass after the wash or spin."""
    shut = [circle(0, 0, 92, ring, stroke=INK), circle(0, 0, 70, glass, alpha=0.75, stroke=INK)]
    shine = [path("M -44 -30 Q -30 -50 -8 -56", CLEAR, stroke={"color": "white", "width": 6})]
    handle = [rect(78, -26, 22, 52, "steel", radius=10, stroke=INK)]
    opening = [circle(0, 0, 80, "night", alpha=0.85, stroke=INK)] + [
        circle(x, y, 6, "steel", alpha=0.5) for x, y in [(-40, -30), (36, -34), (0, 46), (-46, 24), (44, 22)]]
    leaf = [ellipse(-196, -96, 112, 190, ring, stroke=INK), ellipse(-182, -74, 84, 146, glass, alpha=0.75, stroke=INK)]

    shut_frames = [1, 4, 5, 9, 10, 14, 15]
    open_frames = [2, 3, 6, 7, 8, 11, 12, 13, 16, 18]
    body = layer("door", *[kf(f, shapes=shut + handle) for f in shut_frames] +
                 [kf(f, shapes=opening + leaf) for f in open_frames])
    inside = []
    for n, (going_in, shut_in, washed) in {1: (3, 4, 5), 2: (8, 9, 10), 3: (13, 14, 15)}.items():
        inside.append(kf(going_in, placements=[place(in_drum(n), None, 0, 6, scale=0.8)]))
        inside.append(kf(shut_in, placements=[place(in_drum(n), None, 0, 4, scale=0.6, alpha=0.8)]))
        inside.append(kf(washed, placements=[place(after_wash(n), None, 0, 4, scale=0.6, alpha=0.85)]))
    inside.sort(key=lambda k: k["start"])
    glass_shine = layer("shine", *[kf(f, shapes=shine) for f in shut_frames])
    loads = layer("loads", *[kf(f, placements=[place(offered(n), "obj%d" % n, 0, 6, scale=0.8)])
                             for n, f in ((1, 6), (2, 11), (3, 16))])
    zones = layer("zones", *[kf(f, placements=[place("drumZone", "f%d" % n, 0, 0)])
                             for n, f in ((1, 2), (2, 7), (3, 12))])
    taps = []
    for area, f, kind in [("click1", 1, "doorTapShut"), ("click2", 3, "doorTapOpen"), ("click5", 5, "doorTapShut"),
                          ("click6", 8, "doorTapOpen"), ("click10", 10, "doorTapShut"),
                          ("click11", 13, "doorTapOpen"), ("click18", 15, "doorTapShut")]:
        taps.append(kf(f, placements=[place(kind, area, 0, 0)]))
    return symbol(name, [body, layer("inside", *inside), glass_shine, zones, loads, layer("taps", *taps)],
                  frames=18, comment=comment)


# ---- detergent drawers ----

WELLS = {1: -37, 2: -10, 3: 17}       # left edges of the wells (drawer units)
SPOUT = (-17, -11)                     # where the tilted bottle pours


def drawer_face(y, doses_used):
    dots = [circle(-34 + 7 * i, y + 8, 2.4, LOAD_COLOUR[i + 1] if i < doses_used else "white",
                   stroke={"color": "ink", "width": 0.8}) for i in range(3)]
    return [rect(-40, y, 80, 30 if y < 0 else 18, "white", radius=5, stroke=THIN),
            rect(-14, y + (18 if y < 0 else 8), 28, 6, "steel", radius=3, stroke={"color": "ink", "width": 0.8})] + dots


def drawer_tray(highlight, filled, level=None):
    """The open drawer: three wells, `filled` holds the doses in, `highlight` the well waiting."""
    shapes = [rect(-40, 12, 80, 30, "cream", radius=4, stroke=THIN)]
    for n, x in WELLS.items():
        edge = {"color": LOAD_COLOUR[n], "width": 1.8} if n == highlight else {"color": "ink", "width": 0.8}
        shapes.append(rect(x, 18, 20, 16, "white", radius=3, stroke=edge))
        shapes.append(circle(x + 10, 38, 2.2, LOAD_COLOUR[n]))
        if n in filled:
            shapes.append(rect(x + 2, 22, 16, 10, LOAD_COLOUR[n], radius=2, alpha=0.9))
    if level is not None:
        n, part = level
        h = 10 * part
        shapes.append(rect(WELLS[n] + 2, 32 - h, 16, h, LOAD_COLOUR[n], radius=2, alpha=0.9))
    return shapes


def stream(n):
    tx = WELLS[n] + 10
    sx, sy = SPOUT
    return [path("M %g %g Q %g %g %g %g" % (sx, sy, sx - 2, 24, tx, 26), CLEAR,
                 stroke={"color": LOAD_COLOUR[n], "width": 3})]


def drawer_symbol(name, comment, with_hand=False):
    face, tray, pour, taps = [], [], [], []
    doses_before = {1: 0, 2: 1, 3: 2}
    for n, base in ((1, 2), (2, 10), (3, 18)):
        done = set(range(1, n))
        tray.append(kf(base, shapes=drawer_tray(n, done) + drawer_face(38, doses_before[n])))
        for step in range(4):  # the pour frames
            f = base + 1 + step
            tray.append(kf(f, shapes=drawer_tray(n, done, (n, 0.25 * (step + 1))) + drawer_face(38, doses_before[n])))
            pour.append(kf(f, shapes=stream(n),
                           placements=[place("lqc%d" % n, None, -2, 2, scale=0.25, rotation=-50)]))
        tray.append(kf(base + 5, shapes=drawer_tray(0, done | {n}) + drawer_face(38, n) + [
            path("M 42 50 L 48 40 L 54 50 L 50 50 L 50 56 L 46 56 L 46 50 Z", "mint",
                 stroke={"color": "ink", "width": 0.8})]))
    for f, used in ((1, 0), (8, 1), (9, 1), (16, 2), (17, 2), (24, 3)):
        face.append(kf(f, shapes=drawer_face(-14, used)))
    for area, f in (("click4", 7), ("click8", 15), ("click13", 23)):
        taps.append(kf(f, placements=[place("drawerTap", area, 0, 0)]))
    zones = layer("zones", kf(1, 24, placements=[place("compartmentZone", "l%d" % n, WELLS[n] + 10, 0)
                                                 for n in (1, 2, 3)]))
    layers = [layer("backing", kf(1, 24, shapes=[clear_rect(-42, -16, 84, 34)])),
              layer("face", *face), layer("tray", *tray), layer("pour", *pour), zones, layer("taps", *taps)]
    if with_hand:
        layers.append(layer("hand", kf(1, 24, placements=[place("pointerHand", "hand_mc", 10, -30, scale=0.3,
                                                                 rotation=90)])))
    return stopped(symbol(name, layers, frames=24, comment=comment), [1])


# ---- machines ----

def light(name, colour):
    return stopped(symbol(name, [layer("lamp", kf(1, shapes=[circle(0, 0, 12, "steel", stroke=INK)]),
                                       kf(2, shapes=[circle(0, 0, 12, colour, stroke=INK),
                                                     circle(-4, -4, 4, "white", alpha=0.7)]))],
                          frames=2, comment="a lamp: frame 2 lit"), [1])


def start_button(name, r, stroke_width):
    ink = {"color": "ink", "width": stroke_width}
    play = "M %g %g L %g %g L %g %g Z" % (-r * 0.3, -r * 0.45, r * 0.5, 0, -r * 0.3, r * 0.45)
    return stopped(symbol(name, [layer("face", kf(1, shapes=[circle(0, 0, r, "mint", stroke=ink), path(play, "white", stroke=ink)]),
                                       kf(2, shapes=[circle(0, 0, r, "leaf", stroke=ink), path(play, "sun", stroke=ink)]))],
                          frames=2, comment="a start button: frame 2 its running look"), [1])


def turning_drum(frames, cx, cy, water):
    """Keyframes of a drum turning behind a door's glass at (cx, cy): suds or fluff a third of a turn on
    at each frame."""
    out = []
    for i, f in enumerate(frames):
        spots = []
        for k in range(3):
            a = math.radians(120 * k + 40 * i)
            spots.append(circle(cx + 38 * math.cos(a), cy + 38 * math.sin(a), 13, "white", alpha=0.85))
        wave = path("M %g %g Q %g %g %g %g" % (cx - 52, cy + 14, cx, cy + 14 + (18 if i % 2 else -18), cx + 52, cy + 14),
                    CLEAR, stroke={"color": "white", "width": 6})
        out.append(kf(f, shapes=[circle(cx, cy, 70, water, alpha=0.6)] + spots + [wave]))
    return out


def machine_symbol():
    body = [shadow(380, 188),
            rect(-178, -205, 356, 390, "steel", radius=26, stroke=INK),
            rect(-166, -192, 332, 98, "white", radius=18, alpha=0.55),
            rect(-150, 150, 300, 20, "night", radius=8, alpha=0.15)]
    drum = turning_drum((4, 5, 6), 0, 0, "sea")
    return stopped(symbol("gfgvff_615", [
        layer("body", kf(1, 6, shapes=body)),
        layer("door", kf(1, 6, placements=[place("ghhvht_455", "openDoor", 0, 0)])),
        layer("drum", *drum),
        layer("controls", kf(1, 6, placements=[place("machineStart", "but", -110, -145),
                                                place("greenLight", "green", -40, -165),
                                                place("redLight", "red", -40, -125),
                                                place("cvf_434", "liquid", 85, -109, scale=1.3)])),
    ], frames=6, comment="the washing machine: frame 1 at rest, frames 4-6 the drum turning"), [1])


def zoom_front():
    strip = [rect(-92, -46, 220, 52, "steel", radius=8, stroke=THIN),
             rect(-88, -42, 212, 44, "white", radius=6, alpha=0.5),
             rect(-92, 6, 220, 54, "steel", stroke=THIN),
             path("M -60 60 Q 40 10 120 52", CLEAR, stroke={"color": "ink", "width": 1.2}),
             path("M -48 60 Q 40 22 112 60", CLEAR, stroke={"color": "white", "width": 2.4})]
    return stopped(symbol("ed6y5r_617", [
        layer("front", kf(1, shapes=strip)),
        layer("controls", kf(1, placements=[place("zoomStart", "but", -56, -17),
                                            place("zoomRedLight", "red", -30, -34),
                                            place("cvfcopy3_623", "liquid", 2, -2)])),
    ], comment="the machine's front as the zoom panel shows it"), [1])


def small_front():
    return stopped(symbol("qrs3e6y_419", [
        layer("front", kf(1, shapes=[rect(-120, -60, 240, 120, "steel", radius=16, stroke=INK),
                                     circle(40, 20, 30, "sky", alpha=0.7, stroke=INK)])),
        layer("controls", kf(1, placements=[place("machineStart", "but", -80, -20, scale=0.5),
                                            place("greenLight", "green", -40, -30, scale=0.8),
                                            place("redLight", "red", -40, 0, scale=0.8),
                                            place("cvfcopy_583", "liquid", 60, -30, scale=0.9),
                                            place("doorTapShut", "click1", 40, 20, scale=0.3)])),
    ], comment="a small machine front on the intro curtain; nothing on it answers"), [1])


# ---- the help animation ----

def tutorial():
    card = [place("helpPanelBack")]
    machine = [rect(330, 130, 230, 260, "steel", radius=20, stroke=INK), rect(340, 140, 210, 60, "white", radius=12, alpha=0.6)]
    door_shut = [circle(445, 290, 62, "white", stroke=INK), circle(445, 290, 46, "sky", alpha=0.7, stroke=INK)]
    door_open = [circle(445, 290, 52, "night", alpha=0.85, stroke=INK),
                 ellipse(330, 230, 64, 120, "white", stroke=INK)]
    basket = [ellipse(40, 330, 150, 28, "cocoa"), path("M 36 344 L 194 344 L 182 420 Q 115 430 48 420 Z", "wood")]
    g = "garment%d" % LOAD_GARMENT[1]
    return stopped(symbol("tgfdcyhgtyijk_536", [
        layer("card", kf(1, 73, placements=card)),
        layer("shadows", kf(1, 73, shapes=[ellipse(325, 382, 240, 16, "night", alpha=0.2),
                                           ellipse(35, 418, 160, 16, "night", alpha=0.2)],
                            placements=[place("emptyClip", "sh", 445, 398), place("emptyClip", "sh1", 115, 426)])),
        layer("machine", kf(1, 73, shapes=machine)),
        layer("door", kf(1, 30, shapes=door_open, placements=[place("doorTapOpen", "click2", 445, 290, scale=0.6)]),
              kf(31, 43, shapes=door_shut, placements=[place("doorTapShut", "click1", 445, 290, scale=0.6)])),
        layer("basket", kf(1, 73, shapes=basket, placements=[place("basketZone", "pi", 115, 350, scale=0.7),
                                                             place("basketZone", "pi2", 115, 390, scale=0.5,
                                                                   alpha=0)])),
        layer("garment", kf(1, 6, placements=[place(g, "obj1", 115, 330, scale=0.6, tween="quadInOut")]),
              kf(7, 18, placements=[place(g, "obj1", 115, 330, scale=0.6, tween="quadInOut")]),
              kf(25, 6, placements=[place(g, "obj1", 445, 290, scale=0.45)]),
              kf(31, 43, placements=[place(g, "obj1", 445, 290, scale=0.4, alpha=0.7)])),
        layer("controls", kf(1, 73, placements=[place("machineStart", "but", 380, 170, scale=0.5),
                                                place("greenLight", "green", 420, 160, scale=0.7),
                                                place("redLight", "red", 420, 182, scale=0.7),
                                                place("tutorialDrawer", "liquid", 500, 170)])),
        layer("bottle", kf(33, 10, placements=[place("lqc1", "obj2", 620, 120, scale=0.45, tween="quadInOut")]),
              kf(43, 12, placements=[place("lqc1", "obj2", 520, 130, scale=0.45, rotation=-50)])),
        layer("spin", kf(62, 6, placements=[place("addw1", "obj3", 445, 290, scale=0.35, tween=True)]),
              kf(68, 6, placements=[place("addw1", "obj3", 445, 290, scale=0.35, rotation=170)])),
        layer("hand", kf(1, 6, placements=[place("pointerHand", "hand_mc", 200, 300, scale=0.6, rotation=90, tween="quadInOut")]),
              kf(7, 18, placements=[place("pointerHand", "hand_mc", 115, 300, scale=0.6, rotation=90, tween="quadInOut")]),
              kf(25, 8, placements=[place("pointerHand", "hand_mc", 445, 260, scale=0.6, rotation=90, tween="quadInOut")]),
              kf(33, 10, placements=[place("pointerHand", "hand_mc", 620, 70, scale=0.6, rotation=90, tween="quadInOut")]),
              kf(43, 12, placements=[place("pointerHand", "hand_mc", 520, 80, scale=0.6, rotation=90, tween="quadInOut")]),
              kf(55, 19, placements=[place("pointerHand", "hand_mc", 380, 140, scale=0.6, rotation=90)])),
    ], frames=73, comment="help: basket to the drum, shut the door, pour the bottle, press start"), [1])


# ---- the scene ----

def room(frame):
    tint = "sky" if frame < 3 else "lavender"
    return [rect(0, 0, 1280, 768, "cream"), rect(0, 0, 1280, 768, tint, alpha=0.15 if frame < 3 else 0.25),
            rect(0, 520, 1280, 248, "wood", alpha=0.35)] + [
        rect(x, 520, 4, 248, "wood", alpha=0.25) for x in range(80, 1280, 160)] + [
        rect(330, 120, 220, 150, "sky", radius=14, stroke=INK),               # window
        path("M 440 120 L 440 270 M 330 195 L 550 195", CLEAR, stroke=INK),
        rect(1040, 220, 200, 22, "wood", radius=8, stroke=INK),               # shelf
        circle(1080, 200, 18, "mint", stroke=INK), rect(1120, 178, 40, 42, "rose", radius=8, stroke=INK)]


def intro_curtain(name, left):
    x_closed = 0 if left else 640
    x_open = -660 if left else 1300
    face = [rect(0, 0, 640, 768, "sea"), rect(0, 0, 640, 768, "sky", alpha=0.25)] + [
        circle(cx, cy, r, "white", alpha=0.35, stroke={"color": "white", "width": 3})
        for cx, cy, r in [(120, 150, 40), (300, 420, 60), (520, 220, 30), (200, 640, 50), (560, 600, 36)]]
    face.append(rect(624 if left else 0, 0, 16, 768, "ink", alpha=0.4))
    art = symbol(name + "Face", [layer("face", kf(1, shapes=face))] + (
        [layer("machine", kf(1, placements=[place("qrs3e6y_419", "front", 380, 384, scale=1.1)]))] if left else []),
        comment="a curtain half of the washing machine's intro")
    clip = stopped(symbol(name, [layer("curtain",
                                       kf(1, placements=[place(name + "Face", None, x_closed, 0)]),
                                       kf(2, 11, placements=[place(name + "Face", None, x_closed, 0, tween="quadIn")]),
                                       kf(13, placements=[place(name + "Face", None, x_open, 0)]))],
                          frames=13, comment="intro curtain: frame 1 closed; from frame 2 it slides away"), [1, 13])
    return [art, clip]


def symbols():
    syms = []
    syms += load_symbols()
    syms += [
        symbol("basketZone", [layer("zone", kf(1, shapes=[clear_rect(-80, -40, 160, 60)]))],
               comment="a basket's opening: where a garment lands"),
        symbol("drumZone", [layer("zone", kf(1, shapes=[clear_rect(-62, -62, 124, 124)]))],
               comment="the drum's opening: where a garment goes in"),
        symbol("compartmentZone", [layer("zone", kf(1, shapes=[clear_rect(-6, -30, 12, 70)]))],
               comment="above a compartment: where the bottle pours"),
        symbol("doorTapShut", [layer("tap", kf(1, shapes=[clear_circle(96)]))], comment="tap area of the shut door"),
        symbol("doorTapOpen", [layer("tap", kf(1, shapes=[clear_rect(-200, -100, 290, 200)]))],
               comment="tap area of the open door and its opening"),
        symbol("drawerTap", [layer("tap", kf(1, shapes=[clear_rect(-42, -26, 90, 84)]))],
               comment="tap area that shuts the open drawer"),
        symbol("inputBlocker", [layer("block", kf(1, shapes=[clear_rect(0, 0, 1280, 768)]))],
               comment="keeps presses away while the scene animates"),
        light("greenLight", "mint"), light("redLight", "coral"), stopped(symbol("zoomRedLight", [layer("lamp", kf(1, shapes=[circle(0, 0, 5, "coral", stroke=THIN)]))],
                        comment="the zoomed machine's red lamp"), [1]),
        start_button("machineStart", 46, 4), start_button("zoomStart", 14, 1.2),
        door_symbol("ghhvht_455", "white", "sky", lambda n: "objja3" if n == 3 else "objj%d" % n,
                    lambda n: "addw%d" % n, lambda n: "addw%d" % n,
                    "the washing machine's door and drum; frames are the states of a load"),
        drawer_symbol("cvf_495", "detergent drawer, sounding member"),
        drawer_symbol("cvfcopy3_623", "detergent drawer, sounding member with the tap sound (the zoomed drawer)"),
        drawer_symbol("cvf_434", "detergent drawer, silent member (the machine's drawer)"),
        drawer_symbol("cvfcopy_583", "detergent drawer, silent member with a hand of its own", with_hand=True),
        symbol("tutorialDrawer", [layer("face", kf(1, shapes=drawer_face(-14, 0)))], comment="a drawer picture"),
        machine_symbol(), zoom_front(), small_front(),
    ]
    for n in (1, 2, 3):
        colour = LOAD_COLOUR[n]
        g = LOAD_GARMENT[n]
        syms.append(symbol("lqc%d" % n, [
            layer("backing", kf(1, shapes=[clear_rect(-50, -92, 100, 160)])),
            layer("bottle", kf(1, shapes=[
                rect(-30, -50, 60, 112, colour, radius=16, stroke=INK),
                rect(-12, -72, 24, 26, colour, radius=4, stroke=INK),
                rect(-17, -86, 34, 16, "white", radius=5, stroke=INK),
                circle(0, 12, 22, "white", stroke={"color": "ink", "width": 3}),
                rect(-20, -44, 8, 40, "white", radius=4, alpha=0.45)],
                placements=[place("garment%d" % g, None, 0, 12, scale=0.22)])),
        ], comment="bottle %d (%s) with its garment on the label: figure and drag proxy" % (n, colour)))
        syms.append(symbol("bottleHolder%d" % n, [
            layer("stand", kf(1, shapes=[rect(-64, 64, 128, 20, "wood", radius=8, stroke=INK),
                                         rect(-52, 84, 14, 30, "cocoa"), rect(38, 84, 14, 30, "cocoa")])),
            layer("bottle", kf(1, placements=[place("lqc%d" % n, "liquid%d" % n, 0, 0)])),
        ], comment="holder %d with its bottle" % n))
        zone = {1: "pi", 2: "pi1", 3: "pi2"}[n]
        syms.append(basket_symbol("washBasket%d" % n, n, "objja3" if n == 3 else "objj%d" % n, "addw%d" % n, zone,
                                  "basket %d: frame 1 its dirty garment, frame 2 the clean one back" % n))
    syms.append(symbol("zoomPanel", [
        layer("lens", kf(1, shapes=[rect(-97, -52, 229, 116, "white", radius=14, stroke={"color": "ink", "width": 1.4}),
                                    rect(-94, -49, 223, 110, "sky", radius=12, alpha=0.3)])),
        layer("front", kf(1, placements=[place("ed6y5r_617", "washing", 0, 0)])),
    ], comment="the zoom panel: the machine's front four times as large"))
    syms.append(tutorial())
    syms += intro_curtain("introLeft", True) + intro_curtain("introRight", False)
    baskets = [place("washBasket%d" % n, "item%d" % n, *BASKET_HOMES[n], scale=BASKET_SCALES[n]) for n in (3, 2, 1)]
    layers = [
        layer("room", kf(1, 2, shapes=room(1)), kf(3, shapes=room(3))),
        layer("machine", kf(2, placements=[place("gfgvff_615", "washing", *MACHINE)])),
        layer("baskets", kf(2, placements=baskets)),
        layer("panel", kf(2, placements=[place("zoomPanel", "panel", 931, 474, scale=0)])),
        layer("holders", kf(2, placements=[place("bottleHolder%d" % n, "lp%d" % n, 1600, 340) for n in (1, 2, 3)])),
        layer("dryer", kf(3, placements=[place("dryclothh", "dryer", 800, 510)])),
        layer("intro", kf(1, 2, placements=[place("introLeft", "op1"), place("introRight", "op2")])),
        layer("black", kf(1, placements=[place("blackOverlay", "black")])),
        layer("next", kf(1, 3, placements=[place("nextButton", "next_bt", 1116, 688)])),
        layer("panelstop", kf(1, 3, placements=[place("inputBlocker", "panelstop")])),
        layer("help", kf(1, 3, placements=[place("helpButton", "help_bt", 100, 105, scale=0.7)])),
        layer("anipanel", kf(1, 3, placements=[place("tgfdcyhgtyijk_536", "anipanel", 224, 128)])),
        layer("hands", kf(1, 3, placements=[place("pointerHand", "hand_mc", -300, 400, rotation=90, visible=False),
                                            place("pointerHand", "hand_mc2", 185, 156, rotation=210,
                                                  visible=False)])),
    ]
    syms.append(stopped(symbol("level3", layers, frames=3,
                               comment="washing machine scene: 1 intro, 2 play, 3 the dryer"), [1, 2, 3]))
    return syms
