"""The dryer: its body with the turning drum, the door twin, the start button, the indicator drawer and
the baskets of wet and dry laundry. It stands on frame 3 of the washing machine scene at (800, 510);
positions here are in the dryer's own space."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)
from artlib import level3

DOOR = (40, 50)
BASKET_HOMES = {1: (-436, 85), 2: (-342, 50), 3: (-250, 22)}


def symbols():
    syms = [
        level3.door_symbol("ghhvht_682", "cream", "sky", lambda n: "addw%d" % n, lambda n: "vddc%d" % n,
                           lambda n: "vddc%d" % n, "the dryer's door: the washing machine's door with dry loads"),
        level3.start_button("dryerStart", 46, 4),
    ]
    for n in (1, 2, 3):
        zone = {1: "pi", 2: "pi1", 3: "pi2"}[n]
        syms.append(level3.basket_symbol("dryBasket%d" % n, n, "addw%d" % n, "vddc%d" % n, zone,
                                         "dryer basket %d: frame 1 wet laundry, frame 2 dry" % n))
    body = [shadow(400, 190),
            rect(-160, -210, 380, 396, "white", radius=28, stroke=INK),
            rect(-148, -198, 356, 120, "cream", radius=20),
            rect(150, -170, 50, 8, "steel", radius=4), rect(150, -150, 50, 8, "steel", radius=4),
            rect(-130, 158, 320, 16, "night", radius=8, alpha=0.15)]
    baskets = [place("dryBasket%d" % n, "item%d" % n, *BASKET_HOMES[n], scale=level3.BASKET_SCALES[n])
               for n in (3, 2, 1)]
    syms.append(level3.stopped(symbol("dryclothh", [
        layer("body", kf(1, 6, shapes=body)),
        layer("door", kf(1, 6, placements=[place("ghhvht_682", "openDoor", *DOOR)])),
        layer("drum", *level3.turning_drum((4, 5, 6), DOOR[0], DOOR[1], "sun")),
        layer("controls", kf(1, 6, placements=[place("dryerStart", "but", 15, -110),
                                                place("cvf_495", "liquid", 130, -125, scale=1.1)])),
        layer("baskets", kf(1, 6, placements=baskets)),
    ], frames=6, comment="the dryer: frame 1 at rest, frames 4-6 the drum turning"), [1]))
    return syms
