"""Scene 8, mum's hairstyle: the style panel with five styles (long waves, ponytail, bun, braids,
curly bob), the four tools (spray bottle, comb, the styling brush on its stand, the finishing
accessory of the chosen style) and mum's clip cvxhg_1270. In its common part (frames 1-43) the spray
wets her messy hair and three combs smooth it; in the section of each style the stroke of the
styling brush dries the straight hair into the style, and the swipes after the accessory bring it
into place until it shines on the section's last frame."""
from artlib.common import progress_bar, progress_fill
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib.mum import CLEAR, line

MOM = (613, 385)
LAST = 629
WET = {"color": "night", "amount": 0.35}
DRY = {"color": "night", "amount": 0.0}
EASE = "sineInOut"

# style: (first frame S, rest frame R, swipe stops, last frame E), as the scene's code has them.
SECTIONS = {
    1: (44, 123, [125, 132, 136, 142, 149, 156], 164),
    2: (165, 243, [245, 252, 256, 261, 269, 275], 283),
    3: (284, 361, [363, 370, 374, 379], 400),
    4: (401, 477, [479, 486, 490, 495, 503, 508], 516),
    5: (517, 592, [594, 601, 605, 613, 617, 625], 629),
}
COMMON_SWIPES = [2, 6, 15, 20, 29, 34]
# Where each style's accessory sits on her head, and how large it is drawn on tool 4.
ACCESSORY_AT = {1: (84, -72), 2: (98, -62), 3: (34, -156), 4: (0, 128), 5: (0, 0)}
ACCESSORY_ON_TOOL = {1: 1.0, 2: 0.9, 3: 1.0, 4: 0.5, 5: 0.55}
COMBS = [(6, 10, 11), (20, 24, 25), (34, 38, 39)]


def hit_box(w, h):
    return rect(-w / 2, -h / 2, w, h, "white", alpha=0)


def hair(d, extra=None):
    return [path(d, "cocoa")] + (extra or [])


# ---- the five styles, around the centre of her head ----

def style_shapes(k):
    light = {"color": "wood", "width": 5}
    cap = "M -94 6 Q -104 -108 0 -110 Q 104 -108 94 6 Q 80 -52 0 -58 Q -80 -52 -94 6 Z"
    if k == 1:  # long waves
        return hair("M -100 -20 Q -122 -112 0 -114 Q 122 -112 100 -20 Q 132 40 106 92 Q 138 142 102 192 "
                    "Q 72 212 52 184 L -52 184 Q -72 212 -102 192 Q -138 142 -106 92 Q -132 40 -100 -20 Z",
                    [path("M -112 40 Q -96 70 -114 100 Q -96 130 -112 160", CLEAR, stroke=light),
                     path("M 112 40 Q 96 70 114 100 Q 96 130 112 160", CLEAR, stroke=light)])
    if k == 2:  # ponytail
        return hair(cap, [path("M 76 -78 Q 176 -76 166 30 Q 156 120 112 160 Q 132 70 96 -6 Q 88 -40 76 -78 Z", "cocoa"),
                          path("M 120 -40 Q 150 20 130 90", CLEAR, stroke=light)])
    if k == 3:  # bun
        return hair(cap, [circle(0, -132, 54, "cocoa", stroke=INK),
                          path("M -30 -140 Q 0 -170 30 -140 Q 10 -120 -10 -132", CLEAR, stroke=light)])
    if k == 4:  # braids
        plait = []
        for side in (-1, 1):
            for i in range(5):
                plait.append(ellipse(side * 100 - 22, -10 + i * 28, 44, 34, "cocoa", stroke=INK))
        return hair(cap, plait)
    # curly bob
    curls = [(-96, -40), (-104, 4), (-92, 46), (-60, 74), (96, -40), (104, 4), (92, 46), (60, 74),
             (-70, -92), (-26, -116), (26, -116), (70, -92)]
    return [circle(x, y, 32, "cocoa", stroke=INK) for x, y in curls] + \
        [path("M %d %d q 10 -12 20 0" % (x - 10, y), CLEAR, stroke=light) for x, y in curls[::2]]


def accessory_shapes(k):
    if k == 1:  # a rose flower
        return [circle(x, y, 17, "rose", stroke=INK) for x, y in [(0, -22), (21, -6), (13, 19), (-13, 19), (-21, -6)]] + \
            [circle(0, 0, 12, "sun", stroke=INK)]
    if k == 2:  # a sun bow
        return [path("M 0 0 L -46 -30 Q -56 0 -46 30 Z", "sun"), path("M 0 0 L 46 -30 Q 56 0 46 30 Z", "sun"),
                circle(0, 0, 12, "coral", stroke=INK)]
    if k == 3:  # a star pin
        return [path("M -30 30 L 10 -10 M -20 40 L 20 0", CLEAR, stroke={"color": "steel", "width": 7}),
                path("M 20 -46 l 10 22 l 24 3 l -18 16 l 6 24 l -22 -12 l -22 12 l 6 -24 l -18 -16 l 24 -3 Z", "lavender")]
    if k == 4:  # two ribbons for the braid ends
        return [s for x in (-100, 100) for s in (path("M %d 0 L %d -26 Q %d 0 %d 26 Z" % (x, x - 40, x - 48, x - 40), "mint"),
                                                 path("M %d 0 L %d -26 Q %d 0 %d 26 Z" % (x, x + 40, x + 48, x + 40), "mint"),
                                                 circle(x, 0, 10, "leaf", stroke=INK))]
    # a headband over the top of her head
    return [path("M -90 -30 Q -96 -108 0 -110 Q 96 -108 90 -30", CLEAR, stroke={"color": "ink", "width": 24}),
            path("M -90 -30 Q -96 -108 0 -110 Q 96 -108 90 -30", CLEAR, stroke={"color": "sea", "width": 16})] + \
        [circle(x, y, 5, "white") for x, y in [(-70, -80), (-36, -104), (0, -110), (36, -104), (70, -80)]]


# ---- tools ----

def spray():
    return [hit_box(100, 130), rect(-28, -36, 56, 80, "sea", radius=16, stroke=INK),
            rect(-18, -16, 36, 30, "white", radius=8, alpha=0.8), rect(-12, -60, 24, 26, "steel", radius=6, stroke=INK),
            path("M -12 -60 L -40 -60 L -40 -46 L -12 -46 Z", "steel"), rect(-4, -74, 26, 16, "coral", radius=6, stroke=INK)]


def comb():
    teeth = "".join("M %d 0 L %d 30 " % (x, x) for x in range(-52, 60, 12))
    return [hit_box(130, 100), path(teeth, CLEAR, stroke={"color": "coral", "width": 7}),
            rect(-62, -22, 124, 28, "coral", radius=12, stroke=INK)]


def styler():
    return [rect(-12, 0, 24, 72, "lavender", radius=10, stroke=INK),
            rect(-32, -76, 64, 82, "cocoa", radius=30, stroke=INK),
            path("".join("M -32 %d L 32 %d " % (y, y) for y in range(-60, 0, 14)), CLEAR,
                 stroke={"color": "white", "width": 4}),
            circle(0, 40, 6, "sun", stroke={"color": "ink", "width": 2})]


def mini_head(k, scale, y):
    return [place("hairStyle%d" % k, None, 0, y, scale=scale), place("mumHead", None, 0, y, scale=scale),
            place("mumFringe", None, 0, y, scale=scale)]


# ---- mum's clip ----

def section_keys(k):
    s, r, swipes, e = SECTIONS[k]
    return s, r, swipes, e, min(s + 76, r)


def mother():
    # Her own hair behind the head: dry, wet from the spray, then fading out as a style grows.
    back = [(1, {}, None), (3, {"tint": DRY}, True), (5, {"tint": WET}, None)]
    fringe = list(back)
    drops = [(1, None, None), (3, {"alpha": 0}, True), (5, {}, None)]
    style, accessory, sparkle = [(1, None, None)], [(1, None, None)], [(1, None, None)]
    for k in range(1, 6):
        s, r, swipes, e, t = section_keys(k)
        back += [(s, {"tint": WET}, True), (t, {"alpha": 0, "tint": DRY}, None), (t + 1, None, None)]
        fringe += [(s, {"tint": WET}, True), (t, {"tint": DRY}, None)]
        drops += [(s, {}, True), (t, {"alpha": 0}, None), (t + 1, None, None)]
        style += [(s, {"symbol": "hairStyle%d" % k, "alpha": 0, "scale": 0.8}, True),
                  (t, {"symbol": "hairStyle%d" % k}, None)]
        fx, fy = ACCESSORY_AT[k]
        sx, sy = (fx, fy + 110) if k == 4 else (fx + 190, fy - 120)
        stops = [r + 1] + swipes + [e]
        n = len(stops) - 1
        for i, f in enumerate(stops):
            a = i / n
            props = {"symbol": "hairAcc%d" % k, "x": sx + (fx - sx) * a, "y": sy + (fy - sy) * a,
                     "scale": 0.5 + 0.5 * a, "alpha": 0.5 + 0.5 * a, "rotation": 0 if i == n else (-12 if i % 2 else 12)}
            accessory.append((f, props, EASE if i < n else None))
        if e < LAST:
            accessory.append((e + 1, None, None))
        sparkle += [(e - 3, {"alpha": 0, "scale": 0.6}, True), (e, {}, None)]
        if e < LAST:
            sparkle.append((e + 1, None, None))
    tufts = [(1, {}, None), (7, {}, EASE), (15, {"scale": 0.8, "alpha": 0.8}, None),
             (16, {"scale": 0.8, "alpha": 0.8}, EASE), (19, {"scale": 0.7, "alpha": 0.7}, None),
             (21, {"scale": 0.7, "alpha": 0.7}, EASE), (29, {"scale": 0.5, "alpha": 0.5}, None),
             (30, {"scale": 0.5, "alpha": 0.5}, EASE), (33, {"scale": 0.4, "alpha": 0.4}, None),
             (35, {"scale": 0.4, "alpha": 0.4}, EASE), (43, {"scale": 0.2, "alpha": 0}, None), (44, None, None)]
    bottle = [(1, None, None), (2, {"x": 170, "y": -40, "rotation": -20}, None),
              (3, {"x": 170, "y": -40, "rotation": -20}, True), (5, {"x": 190, "y": -30, "alpha": 0}, None),
              (6, None, None)]
    mist = [(1, None, None), (3, {"alpha": 0.4, "scale": 0.5}, True), (4, {"scale": 1.2}, None), (5, None, None)]
    combs = [(1, None, None)]
    for top, end, gone in COMBS:
        combs += [(top, {"x": 20, "y": -150, "rotation": -8}, None), (top + 1, {"x": 20, "y": -150, "rotation": -8}, EASE),
                  (end, {"x": 20, "y": -20, "rotation": 8}, None), (gone, None, None)]
    swipe_frames = COMMON_SWIPES + [f for k in range(1, 6) for f in SECTIONS[k][2]]
    arrows = [kf(f, placements=[place("hairSwipeArrow", "arrow_mc1", 150, -80)]) for f in sorted(swipe_frames)]
    layers = [
        layer("body", kf(1, LAST, placements=[place("mumBody"), place("hairCape", None, 0, 0),
                                              place("hairCapeDots", "design2", 0, 0)])),
        track("hair", back, LAST, "mumHairBack"),
        track("style", style, LAST),
        track("tufts", tufts, LAST, "hairTufts"),
        layer("face", kf(1, LAST, placements=[place("mumHead")])),
        track("fringe", fringe, LAST, "mumFringe"),
        track("drops", drops, LAST, "hairDrops"),
        track("accessory", accessory, LAST),
        track("sparkle", sparkle, LAST, "hairSparkles"),
        track("spray", bottle, LAST, "hairSprayBottle"),
        track("mist", mist, LAST, "hairMist"),
        track("comb", combs, LAST, "hairCombVec"),
        layer("arrow", *arrows),
        layer("hitt", kf(1, LAST, placements=[place("hairMomHit", "hitt")])),
        # Shown by the scene while a tool is carried to her; gone on the last frame of each section.
        layer("target", *[kf(a, b - a + 1, placements=[place("careMarker", "target1", 0, -40, visible=False)])
                          for a, b in [(1, SECTIONS[1][3] - 1)] +
                          [(SECTIONS[k][0], SECTIONS[k][3] - 1) for k in range(2, 6)]]),
    ]
    return symbol("cvxhg_1270", layers, frames=LAST,
                  comment="mum of the hairstyle scene: common part 1-43, then one section per style")


def tool3_animation():
    styl = [(1, {}, None), (11, {}, True), (15, {"y": -80, "alpha": 0}, None)]
    glow = [(1, None, None), (2, {"alpha": 0, "scale": 0.5}, True), (10, {"scale": 1.1}, None),
            (11, {"scale": 1.1}, True), (15, {"alpha": 0, "scale": 1.3}, None)]
    return symbol("cxgg_1314", [
        track("glow", glow, 15, "hairHeat"),
        track("styler", styl, 15, "hairStylerVec"),
    ], frames=15, comment="tool 3 warms up in its stand (2-10) and lifts off (11-15)")


def effect():
    puff = [(1, None, None), (2, {"alpha": 1, "scale": 0.4}, True), (10, {"alpha": 0, "scale": 1.3}, None)]
    return symbol("Symbol32_1328", [track("puff", puff, 10, "hairPuff")], frames=10,
                  comment="warm air from the styling brush, one puff from frame 2 to 10")


def background():
    return [
        rect(0, 0, 1280, 768, "lavender", alpha=0.35),
        path(" ".join("M %d 0 L %d 660" % (x, x) for x in range(40, 1280, 120)), CLEAR,
             stroke={"color": "white", "width": 20}),
        rect(880, 170, 300, 16, "wood", radius=8, stroke=INK),                       # shelf
        rect(900, 110, 40, 60, "mint", radius=10, stroke=INK), rect(960, 90, 40, 80, "rose", radius=10, stroke=INK),
        rect(1020, 120, 40, 50, "sun", radius=10, stroke=INK), rect(1080, 100, 40, 70, "sky", radius=10, stroke=INK),
        path("M 140 660 Q 120 560 160 520 Q 200 560 180 660 Z", "leaf"),             # plant
        path("M 160 560 Q 90 500 110 440 Q 170 470 160 560 Z", "mint"),
        path("M 160 540 Q 230 470 220 420 Q 160 450 160 540 Z", "mint"),
    ]


def counter():
    return [rect(0, 668, 1280, 100, "wood"), rect(0, 656, 1280, 22, "wood", radius=10, stroke=INK)]


def symbols():
    syms = [symbol("hairStyle%d" % k, [layer("hair", kf(1, shapes=style_shapes(k)))],
                   comment="hairstyle %d" % k) for k in range(1, 6)]
    syms += [symbol("hairAcc%d" % k, [layer("acc", kf(1, shapes=accessory_shapes(k)))],
                    comment="the accessory of style %d" % k) for k in range(1, 6)]
    syms += [
        symbol("hairTufts", [layer("t", kf(1, shapes=[
            s for x, y in [(-70, -86), (-18, -106), (34, -104), (80, -80), (-104, -24), (104, -24)]
            for s in (circle(x, y, 22, "cocoa", stroke=INK),
                      path("M %d %d q 8 -14 16 0" % (x - 8, y + 2), CLEAR, stroke={"color": "wood", "width": 4}))]))],
               comment="messy curls sticking out of her hair"),
        symbol("hairDrops", [layer("d", kf(1, shapes=[
            path("M %d %d q 7 14 0 20 q -7 -6 0 -20 Z" % (x, y), "sky", stroke={"color": "white", "width": 2})
            for x, y in [(-96, 10), (-80, 70), (92, 20), (84, 76), (-56, -98), (48, -100)]]))],
               comment="wet hair: water drops"),
        symbol("hairSparkles", [layer("s", kf(1, shapes=[
            path("M %d %d l 6 14 l 14 6 l -14 6 l -6 14 l -6 -14 l -14 -6 l 14 -6 Z" % (x, y - 20), "sun",
                 stroke={"color": "white", "width": 2}) for x, y in [(-130, -90), (134, -70), (-86, -160), (96, -150)]]))],
               comment="shine: the style is done"),
        symbol("hairSprayBottle", [layer("t", kf(1, shapes=spray()[1:]))], comment="the spray bottle at her hair"),
        symbol("hairMist", [layer("m", kf(1, shapes=[circle(-60 - i * 14, -10 + (i % 2) * 16, 10 + i * 2, "sky", alpha=0.6)
                                                     for i in range(5)]))], comment="the spray's mist"),
        symbol("hairCombVec", [layer("t", kf(1, shapes=comb()[1:]))], comment="the comb going through her hair"),
        symbol("hairStylerVec", [layer("t", kf(1, shapes=styler()))], comment="the styling brush"),
        symbol("hairHeat", [layer("h", kf(1, shapes=[circle(0, -36, 56, "sun", alpha=0.45),
                                                     circle(0, -36, 40, "coral", alpha=0.35)]))],
               comment="the brush warming up"),
        symbol("hairPuff", [layer("p", kf(1, shapes=[
            circle(0, 0, 34, CLEAR, stroke={"color": "sun", "width": 6}),
            circle(0, 0, 20, CLEAR, stroke={"color": "white", "width": 5}),
            path("M -40 -30 l 5 10 l 10 5 l -10 5 l -5 10 l -5 -10 l -10 -5 l 10 -5 Z", "sun")]))],
               comment="a puff of warm air"),
        symbol("hairSwipeArrow", [track("arrow", [(1, {"y": -24}, EASE), (9, {"y": 24}, EASE), (16, {"y": -24}, None)],
                                        16, "hairArrowVec")], frames=16,
               comment="swipe here: an arrow bobbing down along her hair"),
        symbol("hairArrowVec", [layer("a", kf(1, shapes=[
            path("M -16 -50 L 16 -50 L 16 0 L 36 0 L 0 44 L -36 0 L -16 0 Z", "white")]))]),
        symbol("hairCape", [layer("c", kf(1, shapes=[
            path("M -60 100 Q 0 124 60 100 L 200 340 L -200 340 Z", "sea")]))], comment="the salon cape"),
        symbol("hairCapeDots", [layer("d", kf(1, shapes=[circle(x, y, 7, "white", alpha=0.8)
                                                         for x, y in [(-120, 250), (-60, 200), (0, 260), (60, 200),
                                                                      (120, 250), (-20, 170), (40, 310), (-90, 310)]]))],
               comment="the cape's dots"),
        symbol("hairMomHit", [layer("zone", kf(1, shapes=[rect(-150, -160, 300, 320, "white", alpha=0)]))],
               comment="where a tool touches mum: her head and hair"),
        mother(),
        tool3_animation(),
        effect(),
        symbol("hairTool1", [layer("t", kf(1, shapes=spray()))], comment="tool 1: the spray bottle"),
        symbol("hairTool2", [layer("t", kf(1, shapes=comb()))], comment="tool 2: the comb"),
        symbol("hairTool3", [
            layer("stand", kf(1, 5, shapes=[rect(-55, -110, 110, 150, "white", alpha=0),
                                            rect(-50, 2, 100, 36, "steel", radius=14, stroke=INK),
                                            rect(-12, -10, 24, 16, "steel", stroke=INK)])),
            layer("badge", *[kf(k, placements=mini_head(k, 0.15, 20)) for k in range(1, 6)]),
            layer("animation", kf(1, 5, placements=[place("cxgg_1314", "ob", 0, -52, scale=0.8)])),
        ], frames=5, stops=[1, 2, 3, 4, 5],
            comment="tool 3: the styling brush on its stand, with the chosen style on the stand's badge"),
        symbol("hairTool4", [
            layer("hit", kf(1, 5, shapes=[hit_box(120, 120)])),
            layer("acc", *[kf(k, placements=[place("hairAcc%d" % k, None, 0, 0, scale=ACCESSORY_ON_TOOL[k])])
                           for k in range(1, 6)]),
        ], frames=5, stops=[1, 2, 3, 4, 5], comment="tool 4: the accessory of the chosen style, one frame a style"),
        symbol("hairStylerHeld", [
            layer("hit", kf(1, shapes=[hit_box(110, 150)])),
            layer("styler", kf(1, placements=[place("hairStylerVec")])),
            layer("effect", kf(1, placements=[place("Symbol32_1328", "ob", 0, -110)])),
        ], comment="tool 3's working form, carried on the pointer, with its warm-air effect"),
    ]
    for k in range(1, 6):
        syms.append(symbol("hairStyleButton%d" % k, [
            layer("card", kf(1, shapes=[rect(-90, -125, 180, 250, "white", radius=22, stroke=INK)])),
            layer("head", kf(1, placements=mini_head(k, 0.62, -24))),
        ], comment="style button %d: mum with that style" % k))
    syms += [
        symbol("hairPanel", [
            layer("card", kf(1, shapes=[rect(-520, -170, 1040, 340, "cream", radius=30, stroke=INK)])),
            layer("buttons", kf(1, placements=[place("hairStyleButton%d" % k, "item%d" % k, -420 + (k - 1) * 210, 0)
                                               for k in range(1, 6)])),
        ], comment="the style panel with its five buttons item1-item5"),
        symbol("hairDoneButton", [layer("face", kf(1, shapes=[
            rect(-100, -55, 200, 110, "mint", radius=24, stroke=INK),
            path("M -78 0 L -56 24 L -18 -22", CLEAR, stroke={"color": "white", "width": 12})],
            placements=caption("hggh_1195", 40, 0)))], comment="Done: mint with a check mark"),
        symbol("hairSparkle", [track("star", [(1, {"scale": 0.7, "alpha": 0.6}, EASE), (13, {"scale": 1.1}, EASE),
                                              (24, {"scale": 0.7, "alpha": 0.6}, None)], 24, "hairStarVec")],
               frames=24, comment="a twinkling star on the wall"),
        symbol("hairStarVec", [layer("s", kf(1, shapes=[
            path("M 0 -40 l 10 26 l 28 2 l -22 18 l 8 28 l -24 -16 l -24 16 l 8 -28 l -22 -18 l 28 -2 Z", "sun")]))]),
        progress_fill("hairBar", "lavender"),
        progress_bar("hairBar", 77, [path("M -150 -20 l 6 14 l 14 6 l -14 6 l -6 14 l -6 -14 l -14 -6 l 14 -6 Z",
                                          "sun")], comment="the stroke bar: 77 frames, a star beside it"),
    ]
    tools = [place("hairTool1", "item1", 304, 727, visible=False), place("hairTool2", "item2", 445, 727, visible=False),
             place("hairTool4", "item4", 633, 729, visible=False), place("hairTool3", "item3", 800, 722, visible=False)]
    layers = [
        layer("salon", kf(1, shapes=background())),
        layer("star", kf(1, placements=[place("hairSparkle", "ob", 1210, 300)])),
        layer("mum", kf(1, placements=[place("cvxhg_1270", "mom", MOM[0], MOM[1])])),
        layer("counter", kf(1, shapes=counter())),
        layer("tools", kf(1, placements=tools)),
        layer("bar", kf(1, placements=[place("hairBar", "loader", 220, 70)])),
        layer("styler", kf(1, placements=[place("hairStylerHeld", "obj", 960, 560, visible=False)])),
        layer("panel", kf(1, placements=[place("hairPanel", "panel", 642, -420)])),
        layer("done", kf(1, placements=[place("hairDoneButton", "done_btn", 1149, 740)])),
        layer("hand", kf(1, placements=[place("pointerHand", "hand_mc", 304, 687, rotation=90, visible=False)])),
        layer("next", kf(1, placements=[place("nextButton", "next_bt", 1116, 682)])),
    ]
    syms.append(symbol("level8", layers, frames=1, comment="the hairstyle scene"))
    return syms
