"""Scene 71, the six-category dress-up finale: the girl with six parts, the six-page panel whose
strips are the six pattern clips, the category buttons and the end screen's two buttons (the shared
pieces are in artlib/dressup.py)."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib import dressup as d

# The category buttons: three rows of two on the left.
ITEMS = {n: (170 + ((n - 1) % 2) * 150, 190 + ((n - 1) // 2) * 140) for n in range(1, 7)}
# Page N: its pattern clip and the kind of option it offers (options 1 to 6 of that kind).
PAGES = {1: ("gdbfcjm_1084", "Dress"), 2: ("xbhvkmj_1094", "Hair"), 3: ("xhfbgvjm_1102", "Hat"),
         4: ("xsdgbcfvjm_1128", "Ear"), 5: ("zdgbcfvkjh__1111", "Neck"), 6: ("zgvfcjn_1144", "Shoe")}
OPTIONS = range(1, 7)


def girl_parts():
    same = {k: k for k in OPTIONS}
    later = {1: None, **{k + 1: k for k in OPTIONS}}
    ears = {1: []}
    for k in OPTIONS:
        ears[k + 1] = [place(d.opt("Ear", k), None, -62, -170), place(d.opt("Ear", k), None, 62, -170)]
    return [
        d.part("dressOutfit71", "Dress", same, "outfit: option k on frame k"),
        d.part("dressHair71", "Hair", same, "hair: option k on frame k"),
        d.part("dressHat71", "Hat", later, "hat: nothing on frame 1, option k on frame k + 1"),
        d.state_clip("dressEarrings71", ears, "both earrings: none on frame 1, option k on frame k + 1", 7),
        d.part("dressNecklace71", "Neck", later, "necklace: nothing on frame 1, option k on frame k + 1"),
        d.part("dressShoes71", "Shoe", same, "shoes: option k on frame k"),
    ]


def girl():
    return symbol("dressGirl71", [
        layer("body", kf(1, shapes=d.body_shapes())),
        layer("design6", kf(1, placements=[place("dressShoes71", "design6")])),
        layer("design1", kf(1, placements=[place("dressOutfit71", "design1")])),
        layer("face", kf(1, shapes=d.head_shapes() + d.plain_eyes() + d.smile())),
        layer("design2", kf(1, placements=[place("dressHair71", "design2")])),
        layer("design4", kf(1, placements=[place("dressEarrings71", "design4")])),
        layer("design5", kf(1, placements=[place("dressNecklace71", "design5")])),
        layer("design3", kf(1, placements=[place("dressHat71", "design3")])),
    ], comment="the girl of the six-category finale: her origin is her middle")


def panel():
    syms = [d.strip(name, kind, list(OPTIONS), "pattern clip: page %d's strip, picture l<k> on frame k" % p,
                    head=(kind == "Hair"), scripted=True)
            for p, (name, kind) in PAGES.items()]
    titles = [kf(p, placements=d.page_title(kind, 1)) for p, (_, kind) in PAGES.items()]
    options = [kf(p, placements=[place(name, "obj", 0, -20)]) for p, (name, _) in PAGES.items()]
    syms.append(d.panel_symbol("dsyhfujh_1081", titles, options, 6,
                               "the six-page option panel: a pattern clip on each page"))
    return syms


def symbols():
    syms = girl_parts() + [girl()] + panel()
    for n, (_, kind) in PAGES.items():
        syms.append(d.category_button("dressCat71_%d" % n, d.icon(kind, 2 if kind == "Hair" else 1, 0.36),
                                      "category button %d" % n))
    # Play again slides to (992, 256), More games to (992, 565).
    layers = d.scene_layers("dressGirl71", "dressCat71_", ITEMS, "dsyhfujh_1081", [
        place("dressPlayAgainBtn", "play_again", d.END_X, 256, visible=False),
        place("dressMoreBtn", "more_bt", d.END_X, 565)])
    syms.append(symbol("level71", layers, frames=1, comment="the six-category dress-up finale"))
    return syms
