"""Scene 6, ironing: two baskets, the board with the ten garment clips, the iron, the pile, the
cupboard, and on frame 3 the wardrobe picture. The help animation `dfdcopy9_210` lives in the
shell's help panel, so make-art-shell writes it (tutorial_symbols) with pieces drawn here."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib.garments import GARMENTS, SHAPES, pattern

CLEAR = {"type": "solid", "color": "white", "alpha": 0}
THIN = {"color": "ink", "width": 3}

# Scene coordinates the code names (kept exactly) and where the art rests.
BASKET = (1114, 349)
BASKET_AWAY = (1500, 349)
GARMENT_IN_BASKET = (1114, 300)
BOARD = (515, 530)
ON_BOARD = (0, -10)            # the garment clip `dd` inside the board
FOLDED_ON_BOARD = (6, 67)      # `obj<k>` inside `dd`: scene (521, 587), where its copy starts
BOARD_GARMENT_SCALE = 1.6
IRON_HOME = (867, 584)
PILE = (255, 600)
PILE_BASE = (3, -16)           # `dr1`/`dr2` inside the pile: scene (258, 584), where its copy starts
CUPBOARD = (742, 285)
CUP_SLOTS = ((-72, 75), (72, 75))
GAUGE = (350, 218)
CUE = (515, 520)

# Garment clips: garment -> (symbol, to iron, frames).
FAMILY = {
    1: ("fgvtcopy_936", True, 5), 2: ("fgvtcopy11_940", False, 3), 3: ("fgvtcopy3_942", True, 5),
    4: ("gfcopy8_946", False, 3), 5: ("fgvtcopy4_948", True, 7), 6: ("fgvtcopy9_952", True, 5),
    7: ("fgvtcopy15_956", False, 3), 8: ("fgvtcopy16_958", True, 6), 9: ("fgvtcopy17_963", False, 3),
    10: ("fgvtcopy18_966", True, 5),
}

# The wardrobe (picture coordinates): the zoom point, the places and where the items wait.
ZOOM_POINT = (420, 360)
WARDROBE = (350, 390)
PLACES = {11: (300, 325), 12: (400, 325), 13: (300, 395), 14: (400, 395), 15: (300, 465), 16: (400, 465)}
ITEMS = {11: (595, 460), 12: (525, 310), 13: (595, 385), 14: (525, 460), 15: (595, 310), 16: (525, 385)}
ITEM_SCALE = 0.45


def with_stops(sym, stops):
    sym["stops"] = stops
    return sym


# ---------------------------------------------------------------- pieces (also used by the tutorial)

def garment_shapes(n, creased=False):
    shape, main, kind, pcol, area = GARMENTS[n]
    out = [path(SHAPES[shape], main)] + pattern(kind, pcol, area)
    out.append(path(SHAPES[shape], CLEAR))
    return out


def crease_shapes():
    """Ink crease lines at low alpha over a garment lying on the board."""
    lines = "M -40 -30 Q -10 -20 10 -34 M -30 4 Q 0 16 36 0 M -20 32 Q 6 22 30 38 M 18 -12 Q 30 -4 44 -16"
    return [path(lines, CLEAR, stroke={"color": "ink", "width": 3}),
            path("M -46 -6 Q -34 -2 -24 -10 M 4 44 Q 14 40 22 46", CLEAR, stroke={"color": "ink", "width": 2})]


def folded_shapes(n):
    shape, main, kind, pcol, area = GARMENTS[n]
    return [
        rect(-52, -26, 104, 52, main, radius=14, stroke=INK),
        rect(-52, -4, 104, 10, pcol, radius=4),
        path("M -44 -12 L 44 -12", CLEAR, stroke={"color": "ink", "width": 2}),
        circle(34, 14, 7, pcol, stroke={"color": "ink", "width": 2}),
    ]


def board_shapes():
    top = "M -175 -50 Q -175 -70 -150 -70 L 170 -70 Q 240 -60 240 5 Q 240 70 170 80 L -150 80 Q -175 80 -175 60 Z"
    return [
        path("M -110 80 L 90 230 M 90 80 L -110 230", CLEAR, stroke={"color": "steel", "width": 12}),
        path("M -110 80 L 90 230 M 90 80 L -110 230", CLEAR, stroke={"color": "ink", "width": 3}),
        path(top, "sky"),
        path("M -150 -48 L 160 -48 Q 214 -40 216 5", CLEAR, stroke={"color": "white", "width": 6}),
        rect(-170, 58, 30, 14, "steel", radius=6),
    ]


def iron_shapes():
    return [
        ellipse(-70, 36, 140, 18, "night", alpha=0.2),
        path("M -80 30 Q -70 -20 -10 -28 L 70 -28 Q 80 -28 80 -16 L 80 30 Z", "steel"),
        path("M -80 30 L 80 30 L 80 40 L -84 40 Z", "white"),
        path("M -30 -28 Q -28 -62 0 -62 L 52 -62 Q 64 -62 64 -50 L 64 -28", CLEAR, stroke={"color": "ink", "width": 12}),
        path("M -30 -28 Q -28 -62 0 -62 L 52 -62 Q 64 -62 64 -50 L 64 -28", CLEAR, stroke={"color": "sea", "width": 6}),
        circle(30, 2, 9, "coral", stroke={"color": "ink", "width": 2}),
    ]


def basket_shapes():
    return [
        shadow(230, 84),
        ellipse(-115, -62, 230, 40, "cocoa", stroke=INK),
        path("M -115 -42 L 115 -42 L 98 78 Q 0 92 -98 78 Z", "wood"),
        path("M -100 -4 L 100 -4 M -96 34 L 96 34", CLEAR, stroke={"color": "cocoa", "width": 5}),
    ]


def basket_rim_shapes():
    return [
        path("M -115 -20 L 115 -20 L 98 78 Q 0 92 -98 78 Z", "wood"),
        path("M -115 -20 L 115 -20", CLEAR, stroke={"color": "cocoa", "width": 8}),
        path("M -104 14 L 104 14 M -98 48 L 98 48", CLEAR, stroke={"color": "cocoa", "width": 5}),
    ]


def basket_liner_shapes(colour):
    return [path("M -108 -40 Q -60 -70 0 -56 Q 60 -70 108 -40 L 108 -20 L -108 -20 Z", colour, stroke=THIN)]


# ---------------------------------------------------------------- garments on the board

def garment_clip(n):
    name, to_iron, frames = FAMILY[n]
    s = BOARD_GARMENT_SCALE
    layers = []
    # The garment itself, smooth, creased or part folded; frame N shows the folded picture.
    flat = symbol_name_flat(n)
    pic = []
    first_fold = 2 if to_iron else 1
    steps = frames - first_fold  # fold frames before the last
    for f in range(1, frames):
        if f < first_fold or f == first_fold:
            pic.append(kf(f, placements=[place(flat, "g", 0, 0, scale=s)]))
        else:
            t = (f - first_fold) / float(steps)
            pic.append(kf(f, placements=[place(fold_name(n), "g", 0, 8 * t, scaleX=s * (1 - 0.45 * t),
                                               scaleY=s * (1 - 0.3 * t))]))
    pic.append(kf(frames, placements=[place("drc%d" % n, "obj%d" % n, FOLDED_ON_BOARD[0], FOLDED_ON_BOARD[1])]))
    layers.append(layer("garment", *pic))
    if to_iron:
        layers.append(layer("creases", kf(1, placements=[place("l6Creases", "sh", 0, 0, scale=s)])))
    layers.append(layer("tap", kf(1, frames - 1, placements=[place("l6TapArea", "hit1", 0, 0)])))
    kind = "to iron" if to_iron else "fold only"
    return with_stops(symbol(name, layers, frames=frames,
                             comment="garment %d on the board (%s): %d frames, the folded garment obj%d on the last"
                                     % (n, kind, frames, n)), [1])


def symbol_name_flat(n):
    return "l6Flat%d" % n


def fold_name(n):
    return "l6Fold%d" % n


def garment_pieces():
    syms = [
        symbol("l6Creases", [layer("lines", kf(1, shapes=crease_shapes()))],
               comment="crease overlay `sh`: ink lines; the scene fades it while ironing"),
        symbol("l6TapArea", [layer("zone", kf(1, shapes=[rect(-130, -110, 260, 220, "white", alpha=0)]))],
               comment="the fold tap area over the garment on the board"),
    ]
    for n in range(1, 11):
        syms.append(symbol(symbol_name_flat(n), [layer("cloth", kf(1, shapes=garment_shapes(n)))],
                           comment="garment %d lying on the board" % n))
        shape, main, kind, pcol, area = GARMENTS[n]
        syms.append(symbol(fold_name(n), [layer("cloth", kf(1, shapes=[
            path(SHAPES[shape], main),
            path("M -60 -6 L 60 -6", CLEAR, stroke={"color": "ink", "width": 3}),
            path("M 0 -56 L 0 56", CLEAR, stroke={"color": pcol, "width": 6}),
            path(SHAPES[shape], CLEAR)]))], comment="garment %d part folded (the fold lines show)" % n))
        syms.append(symbol("drc%d" % n, [layer("folded", kf(1, shapes=folded_shapes(n)))],
                           comment="garment %d folded: obj%d on the board and its drag copy drs%d" % (n, n, n)))
    for pile, garments in ((1, range(1, 6)), (2, range(6, 11))):
        syms.append(symbol("drcc%d" % pile, [layer("stack", kf(1, placements=stack(garments)))],
                           comment="pile %d: the folded garments %d-%d" % (pile, garments[0], garments[-1])))
    syms += [garment_clip(n) for n in range(1, 11)]
    return syms


def stack(garments, base=(0, 0)):
    return [place("drc%d" % g, None, base[0], base[1] + 40 - 18 * i) for i, g in enumerate(garments)]


# ---------------------------------------------------------------- the ironing frame

def board_symbol():
    frames = [kf(1, 11, shapes=board_shapes())]
    garment = [kf(n + 1, placements=[place(FAMILY[n][0], "dd", ON_BOARD[0], ON_BOARD[1])]) for n in range(1, 11)]
    return with_stops(symbol("l6Board", [layer("board", *frames), layer("garment", *garment)], frames=11,
                             comment="the ironing board `place`: frame k + 1 holds garment k as `dd`"), [1])


def pile_symbol():
    table = [rect(-80, -100, 160, 166, "white", alpha=0),  # where the pile grows: the drop area
             rect(-90, 66, 180, 22, "wood", radius=8, stroke=INK),
             rect(-78, 88, 14, 72, "wood", stroke=THIN), rect(64, 88, 14, 72, "wood", stroke=THIN),
             shadow(190, 166)]
    keys = [kf(1, shapes=[ellipse(-60, 50, 120, 16, "night", alpha=0.15)])]
    for f in range(2, 12):
        if f == 6:
            keys.append(kf(f, placements=[place("drcc1", "dr1", PILE_BASE[0], PILE_BASE[1])]))
        elif f == 11:
            keys.append(kf(f, placements=[place("drcc2", "dr2", PILE_BASE[0], PILE_BASE[1])]))
        else:
            first = 1 if f < 6 else 6
            count = f - 1 if f < 6 else f - 6
            keys.append(kf(f, placements=stack(range(first, first + count), PILE_BASE)))
    return with_stops(symbol("l6Pile", [layer("table", kf(1, 11, shapes=table)), layer("pile", *keys)], frames=11,
                             comment="the pile `dress`: one frame on per folded garment; dr1 on 6, dr2 on 11"), [1])


def cupboard_symbol():
    body = [
        shadow(320, 150),
        rect(-150, -140, 300, 290, "wood", radius=18, stroke=INK),
        rect(-140, -90, 135, 230, "cream", radius=10, stroke=THIN),
        rect(5, -90, 135, 230, "cream", radius=10, stroke=THIN),
        rect(-150, -140, 300, 40, "cocoa", radius=14, stroke=INK),
        path("M -138 142 L -138 -88 M 138 142 L 138 -88", CLEAR, stroke={"color": "cocoa", "width": 4}),
    ]
    left = place("drcc1", None, CUP_SLOTS[0][0], CUP_SLOTS[0][1], scale=0.9)
    right = place("drcc2", None, CUP_SLOTS[1][0], CUP_SLOTS[1][1], scale=0.9)
    return with_stops(symbol("l6Cupboard", [
        layer("body", kf(1, 3, shapes=body)),
        layer("piles", kf(2, placements=[left]), kf(3, placements=[left, right])),
    ], frames=3, comment="the cupboard `cup`: frame 2 one pile stored, frame 3 both"), [1])


def iron_symbols():
    steam = []
    for i, f in enumerate(range(2, 14, 3)):
        steam.append(kf(f, 3, shapes=[
            circle(-70 - 4 * i, 20 - 16 * i, 10 + 3 * i, "white", alpha=0.8 - 0.15 * i, stroke={"color": "sky", "width": 2}),
            circle(-50 - 6 * i, 8 - 18 * i, 7 + 2 * i, "white", alpha=0.7 - 0.12 * i)]))
    return [
        with_stops(symbol("l6Steam", [layer("puff", *steam)], frames=14,
                          comment="steam `a1`: still on frame 1, puffs from frame 2 to the end"), [1]),
        symbol("l6Iron", [layer("iron", kf(1, shapes=iron_shapes())), layer("steam", kf(1, placements=[
            place("l6Steam", "a1", 0, 0)]))], comment="the iron `irn` with its steam `a1`"),
        symbol("l6IronBox", [layer("iron", kf(1, placements=[place("l6Iron", "irn", 0, 0)]))],
               comment="`ironbox`: the iron, dragged by its centre"),
    ]


def gauge_symbol():
    keys = []
    for f in range(1, 52):
        fill = 292 * (f - 1) / 50.0
        shapes = [rect(-150, -18, 300, 36, "cream", radius=18, stroke=INK)]
        if fill > 0:
            shapes.append(rect(-146, -14, max(fill, 14), 28, "sun" if f < 51 else "mint", radius=14))
        shapes.append(path("M -172 -10 L -156 -10 M -172 0 L -156 0 M -172 10 L -156 10", CLEAR,
                           stroke={"color": "sky", "width": 4}))
        keys.append(kf(f, shapes=shapes))
    return with_stops(symbol("l6Gauge", [layer("bar", *keys)], frames=51,
                             comment="the ironing gauge `loader`: frame k + 1 after k strokes"), [1])


def cue_symbol():
    ring = rect(-150, -120, 300, 240, CLEAR, radius=30)
    return with_stops(symbol("l6BoardCue", [
        layer("fold", kf(1, shapes=[dict(ring, stroke={"color": "mint", "width": 6}),
                                    circle(-150, -120, 22, "mint", stroke=THIN),
                                    circle(-150, -120, 8, "white")])),
        layer("iron", kf(2, shapes=[dict(ring, stroke={"color": "sun", "width": 6}),
                                    circle(-150, -120, 22, "sun", stroke=THIN),
                                    path("M -164 -112 Q -160 -130 -146 -132 L -134 -132 L -134 -112 Z", "steel")])),
    ], frames=2, comment="board cue `hitboxx`: frame 1 fold me (mint), frame 2 iron me (sun)"), [1])


def tap_hand_symbol():
    return symbol("l6TapHand", [layer("glove",
                                      kf(1, 6, placements=[place("glove", "glove", -24, 0, tween="sineInOut")]),
                                      kf(7, 6, placements=[place("glove", "glove", 0, 0, tween="sineInOut")]),
                                      kf(13, placements=[place("glove", "glove", -24, 0)]))],
                  frames=13, comment="the tap hint: a glove tapping towards its tip")


def zone_symbol():
    return symbol("l6Zone", [layer("zone", kf(1, shapes=[rect(0, 0, 100, 100, "white", alpha=0)]))],
                  comment="an invisible 100 x 100 return zone for the iron")


def room_shapes():
    return [
        rect(0, 0, 1280, 768, "cream"),
        rect(0, 470, 1280, 298, "wood", alpha=0.5),
        path("M 0 470 L 1280 470", CLEAR, stroke={"color": "cocoa", "width": 4}),
        rect(60, 150, 150, 170, "sky", radius=12, stroke=INK),
        path("M 135 150 L 135 320 M 60 235 L 210 235", CLEAR, stroke=INK),
    ]


def scene_symbol():
    items1 = [place("garment%d" % k, "item%d" % k, GARMENT_IN_BASKET[0] + dx, GARMENT_IN_BASKET[1] + dy,
                    rotation=rot) for k, dx, dy, rot in
              reversed([(1, 0, 0, -4), (2, -14, -6, 6), (3, 12, -8, -8), (4, -8, -12, 4), (5, 10, -14, -2)])]
    items2 = [place("garment%d" % k, "item%d" % k, GARMENT_IN_BASKET[0] + dx, GARMENT_IN_BASKET[1] + dy,
                    rotation=rot) for k, dx, dy, rot in
              reversed([(6, 0, 0, 4), (7, -12, -8, -6), (8, 12, -6, 6), (9, -10, -12, -4), (10, 8, -14, 2)])]
    frame1 = [
        layer("room", kf(1, shapes=room_shapes())),
        layer("cupboard", kf(1, placements=[place("l6Cupboard", "cup", CUPBOARD[0], CUPBOARD[1])])),
        layer("pile", kf(1, placements=[place("l6Pile", "dress", PILE[0], PILE[1])])),
        layer("board", kf(1, placements=[place("l6Board", "place", BOARD[0], BOARD[1])])),
        layer("cue", kf(1, placements=[place("l6BoardCue", "hitboxx", CUE[0], CUE[1])])),
        layer("gauge", kf(1, placements=[place("l6Gauge", "loader", GAUGE[0], GAUGE[1])])),
        layer("baskets", kf(1, placements=[
            place("l6Basket", "pa1", BASKET_AWAY[0], BASKET_AWAY[1]),
            place("l6Basket", "pa2", BASKET_AWAY[0], BASKET_AWAY[1])])),
        layer("liners", kf(1, placements=[
            place("l6Liner1", "pa3", BASKET[0], BASKET[1]),
            place("l6Liner2", "pa4", BASKET[0], BASKET[1])])),
        layer("garments 6-10", kf(1, placements=items2)),
        layer("garments 1-5", kf(1, placements=items1)),
        layer("rims", kf(1, placements=[
            place("l6BasketRim", "di1", BASKET[0], BASKET[1]),
            place("l6BasketRim", "di2", BASKET[0], BASKET[1])])),
        layer("iron", kf(1, placements=[place("l6IronBox", "ironbox", IRON_HOME[0], IRON_HOME[1])])),
        layer("zones", kf(1, placements=[
            place("l6Zone", "ah1", 0, 150, scaleX=3.0, scaleY=6.18),
            place("l6Zone", "ah2", 1000, 150, scaleX=2.8, scaleY=6.18)])),
        layer("tap hint", kf(1, placements=[place("l6TapHand", "taphand", 509, 483, rotation=90, visible=False)])),
        layer("hand", kf(1, placements=[place("pointerHand", "hand_mcc", 1113, 268, rotation=90, visible=False)])),
    ]
    frame3 = [
        layer("wardrobe", kf(3, placements=[place("l6WardrobePicture", "baseImage", 0, 0)])),
        layer("zoom", kf(3, placements=[place("l6ZoomLens", "hit1", ZOOM_POINT[0], ZOOM_POINT[1])])),
        layer("back", kf(3, placements=[place("backButton", "back_btn", 1180, 520)])),
    ]
    buttons = layer("buttons", kf(1, 3, placements=[place("skipButton", "skip_bt", 1500, 704),
                                                     place("nextButton", "next_bt", 1500, 609)]))
    return symbol("level6", frame1 + frame3 + [buttons], frames=3, labels={"bg1": 1, "bg2": 3},
                  comment="ironing scene: frame 1 the ironing, frame 2 never shown, frame 3 the wardrobe")


# ---------------------------------------------------------------- the wardrobe (frame 3)

def wardrobe_symbols():
    syms = []
    wx, wy = WARDROBE
    boc_shapes = [
        shadow(240, 122),
        rect(-110, -115, 220, 235, "cocoa", radius=16, stroke=INK),
    ] + [rect(x, y, 98, 68, "cream", radius=8, stroke=THIN) for y in (-100, -30, 40) for x in (-104, 6)] + [
        rect(-116, -128, 232, 22, "wood", radius=10, stroke=INK),
    ]
    places = []
    for k, (px, py) in PLACES.items():
        syms.append(symbol("l6Place%d" % k, [layer("item", kf(1, placements=[
            place("garment%d" % k, None, 0, 0, scale=ITEM_SCALE)]))], comment="item %d in its place" % k))
        places.append(place("l6Place%d" % k, "d%d" % k, px - wx, py - wy, alpha=0.3))
    syms.append(symbol("l6Wardrobe", [layer("body", kf(1, shapes=boc_shapes)), layer("places", kf(1, placements=places))],
                       comment="the wardrobe `boc` with its places d11-d16 (faint until filled)"))
    syms.append(symbol("l6Marker", [layer("star", kf(1, shapes=[
        path("M 0 -11 L 3 -4 L 11 -3 L 5 2 L 7 10 L 0 6 L -7 10 L -5 2 L -11 -3 L -3 -4 Z", "sun",
             stroke={"color": "ink", "width": 2})]))], comment="a place's marker"))
    room = [
        rect(0, 0, 1280, 768, "lavender", alpha=0.35),
        rect(0, 540, 1280, 228, "wood", alpha=0.5),
        path("M 0 540 L 1280 540", CLEAR, stroke={"color": "cocoa", "width": 4}),
        ellipse(200, 600, 420, 100, "rose", alpha=0.5),
        rect(760, 200, 300, 230, "sky", radius=14, stroke=INK),
        path("M 910 200 L 910 430 M 760 315 L 1060 315", CLEAR, stroke=INK),
        circle(1000, 250, 26, "sun", alpha=0.8),
        rect(490, 270, 140, 230, "white", radius=16, alpha=0.45),
    ]
    layers = [
        layer("room", kf(1, shapes=room)),
        layer("wardrobe", kf(1, placements=[place("l6Wardrobe", "boc", wx, wy)])),
        layer("markers", kf(1, placements=[place("l6Marker", "ddd%d" % k, px - 36, py - 22, scale=0.8) for k, (px, py) in PLACES.items()])),
        layer("items", kf(1, placements=[place("garment%d" % k, "item%d" % k, ix, iy, scale=ITEM_SCALE)
                                         for k, (ix, iy) in ITEMS.items()])),
        layer("hand", kf(1, placements=[place("pointerHand", "hand_mcc", 1161, 136, rotation=90, scale=0.6)])),
    ]
    syms.append(symbol("l6WardrobePicture", layers,
                       comment="the wardrobe picture `baseImage`: zoomed as a whole (top-left origin)"))
    syms.append(symbol("l6ZoomLens", [layer("lens", kf(1, shapes=[
        circle(0, 230, 56, "sea", stroke=INK),
        circle(-8, 222, 24, "white", stroke={"color": "ink", "width": 5}),
        path("M 10 240 L 30 260", CLEAR, stroke={"color": "ink", "width": 9}),
        path("M -20 222 L 4 222 M -8 210 L -8 234", CLEAR, stroke={"color": "sea", "width": 5})]))],
        comment="zoom button `hit1`: its origin is the point the picture zooms on, the lens below it"))
    return syms


# ---------------------------------------------------------------- the help animation

def tutorial_symbols(prefix, glove):
    """The help animation `dfdcopy9_210` (67 frames) and its pieces, named with `prefix`, for the
    shell's help panel; `glove` is the shell's pointing glove (finger up)."""
    P = prefix
    syms = [
        symbol(P + "Board", [layer("board", kf(1, shapes=board_shapes()))], comment="small ironing board"),
        symbol(P + "Basket", [layer("basket", kf(1, shapes=basket_shapes() + basket_liner_shapes("coral")))],
               comment="small basket"),
        symbol(P + "Rim", [layer("rim", kf(1, shapes=basket_rim_shapes()))], comment="small basket rim"),
        symbol(P + "Iron", [layer("iron", kf(1, shapes=iron_shapes()))], comment="small iron"),
        symbol(P + "Garment", [layer("cloth", kf(1, shapes=garment_shapes(1)))], comment="garment 1"),
        symbol(P + "Creases", [layer("lines", kf(1, shapes=crease_shapes()))], comment="creases"),
        symbol(P + "Folded", [layer("folded", kf(1, shapes=folded_shapes(1)))], comment="garment 1 folded"),
    ]
    S = 0.42
    board = (-90, -5)
    basket = (190, 10)
    home = (75, 40)
    lay = (board[0], board[1] - 8)
    on_board = 0.63

    def tw(p, on):
        if on:
            p["tween"] = "sineInOut"
        return p

    def g(x, y, scale=0.4, on=False):
        return tw(place(P + "Garment", "g", x, y, scale=scale), on)

    def hand(x, y, on=True):
        return tw(place(glove, "hand_mc", x, y, scale=0.7), on)

    def iron(x, y, on=True):
        return tw(place(P + "Iron", "ironbox", x, y, scale=S * 0.9), on)

    def creases(alpha, on=True):
        return tw(place(P + "Creases", "sh", lay[0], lay[1], scale=on_board, alpha=alpha), on)

    strokes = [(26, -55), (32, 55), (38, -55), (44, 55), (50, -25)]
    taps = [(56, 4, 40), (60, 2, 26), (62, 2, 40), (64, 2, 26)]
    layers = [
        layer("board", kf(1, 67, placements=[place(P + "Board", "place", board[0], board[1], scale=S)])),
        layer("basket", kf(1, 67, placements=[place(P + "Basket", "pa3", basket[0], basket[1], scale=S)])),
        layer("garment",
              kf(1, placements=[g(basket[0], basket[1] - 18)]),
              kf(2, 19, placements=[g(basket[0], basket[1] - 18, on=True)]),
              kf(21, 43, placements=[g(lay[0], lay[1], on_board)]),
              kf(64, 4, placements=[place(P + "Folded", "g", lay[0] + 2, lay[1] + 8, scale=0.65)])),
        layer("creases", kf(21, 10, placements=[creases(1)]), kf(31, 24, placements=[creases(0.5)]),
              kf(55, placements=[creases(0, on=False)])),
        layer("rim", kf(1, 67, placements=[place(P + "Rim", "di1", basket[0], basket[1], scale=S)])),
        layer("iron", kf(1, 25, placements=[iron(home[0], home[1])]),
              *[kf(f, 6, placements=[iron(lay[0] + dx, lay[1] + 4)]) for f, dx in strokes],
              kf(56, 12, placements=[iron(home[0], home[1], on=False)])),
        layer("hand", kf(1, 6, placements=[hand(basket[0] + 20, basket[1] + 30)]),
              kf(7, 14, placements=[hand(basket[0], basket[1] + 6)]),
              kf(21, 5, placements=[hand(lay[0], lay[1] + 24)]),
              *[kf(f, 6, placements=[hand(lay[0] + dx, lay[1] + 28)]) for f, dx in strokes],
              *[kf(f, d, placements=[hand(lay[0] + 10, lay[1] + dy)]) for f, d, dy in taps],
              kf(66, 2, placements=[hand(lay[0] + 10, lay[1] + 40, on=False)])),
    ]
    syms.append(symbol("dfdcopy9_210", layers, frames=67,
                       comment="ironing help: take a garment to the board, iron it, fold it by taps"))
    return syms


# ---------------------------------------------------------------- all

def symbols():
    syms = garment_pieces()
    syms.append(board_symbol())
    syms.append(pile_symbol())
    syms.append(cupboard_symbol())
    syms += iron_symbols()
    syms.append(gauge_symbol())
    syms.append(cue_symbol())
    syms.append(tap_hand_symbol())
    syms.append(zone_symbol())
    syms.append(symbol("l6Basket", [layer("basket", kf(1, shapes=basket_shapes()))], comment="a basket `pa1`/`pa2`"))
    syms.append(symbol("l6BasketRim", [layer("rim", kf(1, shapes=basket_rim_shapes()))],
                       comment="a basket's front `di1`/`di2`, over its garments"))
    syms.append(symbol("l6Liner1", [layer("liner", kf(1, shapes=basket_liner_shapes("coral")))],
                       comment="the first basket's liner `pa3`"))
    syms.append(symbol("l6Liner2", [layer("liner", kf(1, shapes=basket_liner_shapes("sea")))],
                       comment="the second basket's liner `pa4`"))
    syms += wardrobe_symbols()
    syms.append(scene_symbol())
    return syms
