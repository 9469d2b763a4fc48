"""Scene 1, gathering: two rooms of laundry and the box."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)


BOX_X, BOX_Y = 321, 702
ROOM1_ITEMS = {1: (520, 560), 2: (700, 610), 3: (880, 540), 4: (600, 330), 5: (800, 320), 6: (250, 440),
               7: (980, 650)}
ROOM2_ITEMS = {8: (230, 560), 9: (430, 560), 10: (560, 650), 11: (730, 560), 12: (900, 560), 13: (1080, 620),
               14: (640, 360), 15: (1150, 420), 16: (380, 330)}


def laundry_box():
    vs = []
    for n in range(1, 17):
        col = (n - 1) % 8
        row = (n - 1) // 8
        vs.append(place("garment%d" % n, "v%d" % n, -122 + col * 35, -34 + row * 16, scale=0.32, alpha=0,
                        rotation=(-12 if n % 2 else 12)))
    return symbol("laundryBox", [
        layer("back", kf(1, shapes=[rect(-160, -40, 320, 30, "cocoa", radius=12)])),
        layer("inside", kf(1, placements=vs)),
        layer("front", kf(1, shapes=[
            rect(-170, -20, 340, 110, "wood", radius=18, stroke=INK),
            path("M -140 10 L 140 10 M -140 40 L 140 40 M -140 70 L 140 70",
                 {"type": "solid", "color": "white", "alpha": 0}, stroke={"color": "cocoa", "width": 4})])),
        layer("hit", kf(1, placements=[place("boxHit", "hit")])),
    ], comment="the laundry box; origin at the middle of its opening")


def room1_back():
    return [
        rect(0, 0, 1280, 768, "cream"),
        rect(0, 470, 1280, 298, "wood", alpha=0.45),
        rect(360, 80, 220, 170, "sky", radius=12, stroke=INK),           # window
        path("M 470 80 L 470 250 M 360 165 L 580 165", {"type": "solid", "color": "white", "alpha": 0}, stroke=INK),
        rect(480, 260, 440, 170, "lavender", radius=20, stroke=INK),      # bed
        rect(500, 230, 120, 60, "white", radius=20, stroke=INK),          # pillow
        rect(180, 380, 140, 130, "wood", radius=14, stroke=INK),          # chair
    ]


def room2_back():
    return [
        rect(0, 0, 1280, 768, "sky", alpha=0.45),
        rect(0, 470, 1280, 298, "wood", alpha=0.55),
        rect(880, 90, 260, 160, "sun", radius=12, alpha=0.5),            # picture
        rect(560, 260, 200, 40, "wood", radius=10, stroke=INK),           # shelf
    ]


def symbols():
    syms = [
        symbol("boxHit", [layer("zone", kf(1, shapes=[rect(-140, -40, 280, 70, "white", alpha=0)]))],
               comment="the box's opening: the drop zone"),
        laundry_box(),
        symbol("room1Door", [layer("door", kf(1, shapes=[
            rect(-20, -170, 70, 330, "coral", radius=10, stroke=INK), circle(30, 0, 8, "sun", stroke=INK)]))],
               comment="the open door leaf of room 1"),
        symbol("room1Passage", [layer("opening", kf(1, shapes=[
            rect(-75, -165, 150, 330, "night", radius=10, alpha=0.55),
            path("M -30 -20 L 20 -20 L 20 -45 L 60 0 L 20 45 L 20 20 L -30 20 Z", "mint")]))],
               comment="the passage to room 2: press to go"),
        symbol("sofa", [layer("sofa", kf(1, shapes=[
            rect(-160, -70, 320, 110, "mint", radius=24, stroke=INK),
            rect(-180, -40, 50, 100, "leaf", radius=18, stroke=INK),
            rect(130, -40, 50, 100, "leaf", radius=18, stroke=INK)]))], comment="room 2's sofa"),
        symbol("table", [layer("table", kf(1, shapes=[
            rect(-90, -20, 180, 26, "wood", radius=8, stroke=INK), rect(-76, 6, 18, 60, "cocoa"),
            rect(58, 6, 18, 60, "cocoa")]))], comment="a small table"),
        symbol("plant", [layer("plant", kf(1, shapes=[
            rect(-30, 10, 60, 60, "coral", radius=10, stroke=INK), circle(0, -20, 40, "leaf", stroke=INK)]))]),
        symbol("stool", [layer("stool", kf(1, shapes=[
            ellipse(-50, -20, 100, 36, "sun", stroke=INK), rect(-8, 0, 16, 60, "cocoa")]))]),
    ]
    # Tutorial: the hand takes a garment to a small box.
    mini_box = [rect(60, 70, 150, 80, "wood", radius=14, stroke=INK), rect(70, 60, 130, 20, "cocoa", radius=8)]
    garment_track = layer("garment",
                          kf(1, 8, placements=[place("garment1", "g", -150, -40, scale=0.7)]),
                          kf(9, 14, placements=[place("garment1", "g", -150, -40, scale=0.7, tween="quadInOut")]),
                          kf(23, 5, placements=[place("garment1", "g", 135, 30, scale=0.7, tween="quadIn")]),
                          kf(28, 3, placements=[place("garment1", "g", 135, 90, scale=0.5, alpha=0)]))
    hand_track = layer("hand",
                       kf(1, 8, placements=[place("pointerHand", "hand_mc", 60, -140, rotation=90, tween="quadInOut")]),
                       kf(9, 14, placements=[place("pointerHand", "hand_mc", -150, -90, rotation=90, tween="quadInOut")]),
                       kf(23, 8, placements=[place("pointerHand", "hand_mc", 135, -20, rotation=90)]))
    syms.append(symbol("zgtfcgujhhk_289", [
        layer("box", kf(1, 30, shapes=mini_box)),
        garment_track, hand_track,
    ], frames=30, comment="gathering tutorial: drag a garment into the box"))
    syms.append(symbol("anipanel1", [
        layer("card", kf(1, placements=[place("helpPanelBack")])),
        layer("ani", kf(1, placements=[place("zgtfcgujhhk_289", "ani", 340, 220)])),
    ], comment="help panel of the gathering scene"))

    def items(table):
        return [place("piece%d" % n, "item%d" % n, x, y) for n, (x, y) in table.items()]

    for n in range(1, 17):
        syms.append(symbol("piece%d" % n, [
            layer("shadow", kf(1, shapes=[rect(-70, -64, 140, 128, "white", alpha=0), shadow(110, 62)])),
            layer("garment", kf(1, placements=[place("garment%d" % n)]))],
            comment="garment %d as it lies on the floor; a clear backing takes presses anywhere in its box" % n))
    layers = [
        layer("room", kf(1, shapes=room1_back()), kf(2, shapes=room2_back())),
        layer("door", kf(1, placements=[place("room1Passage", "bgg", 1130, 360),
                                        place("room1Door", "door", 1215, 360)])),
        layer("items", kf(1, placements=items(ROOM1_ITEMS)), kf(2, placements=items(ROOM2_ITEMS))),
        layer("furniture", kf(2, placements=[place("sofa", "soba", 900, 470), place("table", "dis1", 430, 515),
                                             place("plant", "dis2", 1200, 560), place("stool", "dis3", 720, 530)])),
        layer("box", kf(1, 2, placements=[place("laundryBox", "box", BOX_X, 900)])),
        layer("back", kf(1, 2, placements=[place("backButton", "backb", 80, 420)])),
        layer("next", kf(1, 2, placements=[place("nextButton", "next_bt", 1114.25, 900)])),
        layer("black", kf(1, 2, placements=[place("blackOverlay", "black")])),
        layer("help", kf(1, 2, placements=[place("helpButton", "help_bt", -212, 106)])),
        layer("panel", kf(1, 2, placements=[place("anipanel1", "anipanel", 300, -600)])),
        layer("hands", kf(1, 2, placements=[place("pointerHand", "hand_mc", -300, 400, rotation=90),
                                            place("pointerHand", "hand_mc1", 216, 142, rotation=180,
                                                  visible=False)])),
    ]
    syms.append(symbol("level1", layers, frames=2, labels={"bg1": 1, "bg2": 2},
                       comment="gathering scene: room 1 on bg1, room 2 on bg2"))
    return syms


