"""Scene 9, the dress-up finale and end screen: the girl with her nine categories of parts, the
ten-page option panel, the category buttons and the end screen's buttons (the shared pieces are in
artlib/dressup.py, written to dressup.json)."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib import dressup as d

# The category buttons: three rows of three on the left.
ITEMS = {n: (130 + ((n - 1) % 3) * 130, 175 + ((n - 1) // 3) * 140) for n in range(1, 10)}
# Each category's picture (kind, option) and, for the hair, a head beneath it.
CATEGORY_ICONS = {1: ("Dress", 1), 2: ("Hair", 2), 3: ("Hat", 1), 4: ("Ear", 3), 5: ("Neck", 2), 6: ("Shoe", 1),
                  7: ("Shadow", 1), 8: ("Lips", 3), 9: ("Blush", 1)}
# Strips of pages 1 to 9: the kind and its options, one a frame.
STRIPS = {1: ("Dress", range(1, 12)), 2: ("Hair", range(1, 12)), 3: ("Hat", range(1, 12)), 4: ("Ear", range(1, 12)),
          5: ("Neck", range(1, 12)), 6: ("Shoe", range(1, 12)), 7: ("Shadow", range(1, 6)), 8: ("Lips", range(2, 7)),
          9: ("Blush", range(1, 6))}
# The six buttons of page 10: the picture on each.
BUTTONS = {1: [("Eye", 1), ("Shadow", 1)], 2: [("Lips", 3)], 3: [("Blush", 1)], 4: [("Eye", 1), ("Lash", 3)],
           5: [("Sparkle", 2)], 6: [("Eye", 2)]}
BUTTON_AT = {n: (-68 + ((n - 1) % 2) * 136, -110 + ((n - 1) // 2) * 125) for n in range(1, 7)}


def girl_parts():
    last = {f: f for f in range(1, 12)}
    with_none = {**last, 12: None}
    return [
        d.part("dressOutfit9", "Dress", last, "outfit: option k on frame k"),
        d.part("dressHair9", "Hair", last, "hair: option k on frame k; frames 1 to 5 follow the hairstyle scene"),
        d.part("dressHat9", "Hat", with_none, "hat: option k on frame k, nothing on frame 12"),
        d.part("dressEarring9", "Ear", with_none, "one earring: option k on frame k, nothing on frame 12"),
        d.part("dressNecklace9", "Neck", with_none, "necklace: option k on frame k, nothing on frame 12"),
        d.part("dressShoes9", "Shoe", {f: f for f in range(1, 13)}, "shoes: option k on frame k, socks on frame 12"),
        d.part("dressLips9", "Lips", {f: f for f in range(1, 7)}, "mouth: a smile on frame 1, then lip colours"),
        d.part("dressBlush9", "Blush", {f: f for f in range(1, 7)},
               "one cheek: blush, a heart, a star, freckles; the plain cheek on frame 6"),
        d.part("dressShadow9", "Shadow", {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: None},
               "eye shadow: five colours, none on frame 6"),
        d.part("dressIris9", "Eye", {f: f for f in range(1, 6)}, "the eye's colour"),
        d.part("dressLash9", "Lash", {f: f for f in range(1, 6)}, "lashes: none on frame 1, then four kinds"),
        d.part("dressSparkle9", "Sparkle", {f: f for f in range(1, 6)},
               "a sticker beside the eye: none on frame 1, then four kinds"),
        symbol("dressEye9", [
            layer("design71", kf(1, placements=[place("dressShadow9", "design71")])),
            layer("design72", kf(1, placements=[place("dressIris9", "design72")])),
            layer("design73", kf(1, placements=[place("dressLash9", "design73")])),
            layer("design74", kf(1, placements=[place("dressSparkle9", "design74")])),
        ], comment="one eye with its four make-up parts; its centre is the origin"),
    ]


def girl():
    return symbol("dressGirl9", [
        layer("body", kf(1, shapes=d.body_shapes())),
        layer("design6", kf(1, placements=[place("dressShoes9", "design6")])),
        layer("design1", kf(1, placements=[place("dressOutfit9", "design1")])),
        layer("head", kf(1, shapes=d.head_shapes(cheeks=False))),
        layer("cheeks", kf(1, placements=[place("dressBlush9", "design91", -38, -169),
                                          place("dressBlush9", "design92", 38, -169)])),
        layer("eyes", kf(1, placements=[place("dressEye9", "eye1", -24, -192),
                                        place("dressEye9", "eye2", 24, -192, scaleX=-1)])),
        layer("design8", kf(1, placements=[place("dressLips9", "design8")])),
        layer("design2", kf(1, placements=[place("dressHair9", "design2")])),
        layer("earrings", kf(1, placements=[place("dressEarring9", "design4", -62, -170),
                                            place("dressEarring9", "design44", 62, -170)])),
        layer("design5", kf(1, placements=[place("dressNecklace9", "design5")])),
        layer("design3", kf(1, placements=[place("dressHat9", "design3")])),
    ], comment="the girl: her origin is her middle, the head's centre 190 px above it")


def panel():
    syms = [d.strip("dressStrip9_%d" % p, kind, list(ns), "page %d's option strip" % p, head=(kind == "Hair"))
            for p, (kind, ns) in STRIPS.items()]
    for n, pics in BUTTONS.items():
        ps = []
        for kind, k in pics:
            ps += d.icon(kind, k, 0.42)
        syms.append(symbol("dressMakeupBtn%d" % n, [
            layer("tile", kf(1, shapes=[rect(-60, -56, 120, 112, "white", radius=20, stroke=INK)])),
            layer("icon", kf(1, placements=ps)),
        ], comment="page 10's button obj%d" % n))
    titles = [kf(p, placements=d.page_title(*(CATEGORY_ICONS[p] if p <= 9 else ("Lips", 2)))) for p in range(1, 11)]
    options = [kf(p, placements=[place("dressStrip9_%d" % p, "obj", 0, -20)]) for p in range(1, 10)]
    options.append(kf(10, placements=[place("dressMakeupBtn%d" % n, "obj%d" % n, x, y)
                                      for n, (x, y) in BUTTON_AT.items()]))
    syms.append(d.panel_symbol("dsyhfujhcopy_1491", titles, options, 10,
                               "the option panel, one page a frame: strips on pages 1 to 9, six buttons on page 10"))
    return syms


def symbols():
    syms = girl_parts() + [girl()] + panel()
    for n, (kind, k) in CATEGORY_ICONS.items():
        syms.append(d.category_button("dressCat9_%d" % n, d.icon(kind, k, 0.36), "category button %d" % n))
    # The end buttons slide to x 992 keeping these heights.
    layers = d.scene_layers("dressGirl9", "dressCat9_", ITEMS, "dsyhfujhcopy_1491", [
        place("dressPlayAgainBtn", "play_again", d.END_X, 230, visible=False),
        place("dressMoreBtn", "more_bt", d.END_X, 400),
        place("RateUsBtn", "rateus_btn", d.END_X, 570)])
    syms.append(symbol("level9", layers, frames=1, comment="the dress-up finale and its end screen"))
    return syms
