"""Pieces every scene shares: the pointer hand, help, Next, Skip and Back buttons, the help panel."""
from artlib.draw import *  # noqa: F401,F403 (the drawing vocabulary)


def symbols():
    glove = [
        rect(-118, -20, 34, 40, "sky", radius=8, stroke=INK),                       # cuff
        path("M -88 -26 Q -60 -40 -40 -22 L -4 -16 Q 10 -14 10 -2 Q 10 10 -4 10 L -30 10 "
             "Q -26 30 -48 32 L -70 32 Q -88 30 -88 10 Z", "white"),               # hand, index pointing right
        path("M -52 -30 Q -44 -48 -30 -40 L -34 -22", "white"),                      # thumb
        path("M -44 10 L -44 20 M -56 12 L -56 24", {"type": "solid", "color": "white", "alpha": 0},
             stroke={"color": "ink", "width": 3}),
    ]
    syms = [
        symbol("glove", [layer("glove", kf(1, shapes=glove))],
               comment="white glove pointing right; the fingertip is at the origin"),
        symbol("pointerHand", [layer("glove",
                                     kf(1, 10, placements=[place("glove", "glove", 0, 0, tween="sineInOut")]),
                                     kf(11, 9, placements=[place("glove", "glove", -14, 0, tween="sineInOut")]),
                                     kf(20, placements=[place("glove", "glove", 0, 0)]))],
               frames=20, comment="the one pointer hand of every scene and tutorial, bobbing towards its tip"),
        symbol("emptyClip", [], frames=1, comment="an empty container"),
        symbol("blackOverlay", [layer("dark", kf(1, shapes=[rect(0, 0, 1280, 768, "night", alpha=0.6)]))],
               comment="holds play back until the help has been seen"),
        symbol("helpFace", [layer("face", kf(1, shapes=[
            circle(0, 0, 85, "sea", stroke=INK), circle(-22, -26, 14, "white", alpha=0.35)],
            texts=[{"name": "q", "x": -60, "y": -62, "width": 120, "height": 120, "size": 72, "bold": True,
                    "color": "white", "align": "center", "text": "?"}]))],
               comment="the pressable face of the help button"),
        symbol("helpButton", [layer("face", kf(1, placements=[place("helpFace", "hp")] +
                                               caption("vbgcopy6_233", 0, 112)))],
               comment="help button; its child hp takes the press"),
        symbol("nextButton", [layer("face", kf(1, shapes=[
            rect(-100, -55, 200, 110, "sun", radius=24, stroke=INK),
            path("M -72 -24 L -30 0 L -72 24 Z M -40 -24 L 2 0 L -40 24 Z", "white")],
            placements=caption("hnhb_1268", 40, 0)))], comment="Next: sun with a forward arrow"),
        symbol("skipButton", [layer("face", kf(1, shapes=[
            rect(-100, -55, 200, 110, "sea", radius=24, stroke=INK),
            path("M -76 -24 L -44 0 L -76 24 Z M -48 -24 L -16 0 L -48 24 Z", "white"),
            rect(-16, -24, 8, 48, "white", radius=3)],
            placements=caption("vgtyh_368", 40, 0)))], comment="Skip: sea with a jump-to-end arrow"),
        symbol("backButton", [layer("face", kf(1, shapes=[
            circle(0, 0, 60, "coral", stroke=INK),
            path("M 28 -8 L -6 -8 L -6 -28 L -38 0 L -6 28 L -6 8 L 28 8 Z", "white")]))],
               comment="back to the first room"),
        symbol("helpPanelBack", [layer("panel", kf(1, shapes=[
            rect(0, 0, 680, 460, "cream", radius=24, stroke=INK),
            rect(20, 20, 640, 420, "sky", radius=18, alpha=0.35)]))], comment="help panel card, top-left origin"),
    ]
    return syms




def progress_bar(name, frames, icon, fill="sea", comment=None):
    """A bar of `frames` frames: frame 1 empty, then filling evenly to full on the last frame; `icon`
    (shapes around (-150, 0)) says what it measures. Origin at the bar's centre."""
    return symbol(name, [
        layer("back", kf(1, frames, shapes=[rect(-124, -24, 248, 48, "cream", radius=24, stroke=INK)])),
        layer("fill", kf(2, frames - 2, placements=[place(name + "Fill", None, -114, 0, scaleX=1.0 / (frames - 1),
                                                          tween=True)]),
              kf(frames, placements=[place(name + "Fill", None, -114, 0)])),
        layer("icon", kf(1, frames, shapes=icon)),
    ], frames=frames, stops=[1], comment=comment or "a progress bar of %d frames; it rests on frame 1" % frames)


def progress_fill(name, fill="sea"):
    """The fill of progress_bar(name): 228 x 30, its origin on its left edge."""
    return symbol(name + "Fill", [layer("fill", kf(1, shapes=[rect(0, -15, 228, 30, fill, radius=15)]))])
