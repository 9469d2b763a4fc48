"""Drawing helpers of the art generators: shapes, keyframes, layers, placements and symbols of the
art format (docs/art-format.md). Standard library only; files are written by scripts/generated.py."""

INK = {"color": "ink", "width": 4}
# A fill that draws nothing: for lines drawn as open paths.
NOFILL = {"type": "solid", "color": "white", "alpha": 0}


def layer(name, *keyframes):
    return {"name": name, "keyframes": list(keyframes)}


def kf(start, duration=1, shapes=None, placements=None, texts=None):
    k = {"start": start}
    if duration != 1:
        k["duration"] = duration
    if shapes:
        k["shapes"] = shapes
    if texts:
        k["texts"] = texts
    if placements:
        k["placements"] = placements
    return k


def place(symbol, name=None, x=0, y=0, **extra):
    p = {"symbol": symbol}
    if name:
        p["name"] = name
    p["x"] = x
    p["y"] = y
    p.update({k: v for k, v in extra.items() if v is not None})
    return p


def rect(x, y, w, h, fill, radius=0, stroke=None, alpha=None):
    s = {"type": "rect", "x": x, "y": y, "width": w, "height": h, "fill": fill}
    if radius:
        s["radius"] = radius
    if stroke:
        s["stroke"] = stroke
    if alpha is not None:
        s["fill"] = {"type": "solid", "color": fill, "alpha": alpha}
    return s


def circle(cx, cy, r, fill, stroke=None, alpha=None):
    s = {"type": "circle", "cx": cx, "cy": cy, "r": r, "fill": fill}
    if stroke:
        s["stroke"] = stroke
    if alpha is not None:
        s["fill"] = {"type": "solid", "color": fill, "alpha": alpha}
    return s


def ellipse(x, y, w, h, fill, alpha=None, stroke=None):
    s = {"type": "ellipse", "x": x, "y": y, "width": w, "height": h, "fill": fill}
    if alpha is not None:
        s["fill"] = {"type": "solid", "color": fill, "alpha": alpha}
    if stroke:
        s["stroke"] = stroke
    return s


def path(d, fill, stroke=INK):
    s = {"type": "path", "d": d, "fill": fill}
    if stroke:
        s["stroke"] = stroke
    return s


def symbol(name, layers, frames=None, labels=None, comment=None, stops=None):
    s = {"name": name}
    if comment:
        s["comment"] = comment
    if frames:
        s["frames"] = frames
    if labels:
        s["labels"] = labels
    if stops:
        s["stops"] = stops
    s["layers"] = layers
    return s


def shadow(w, y):
    return ellipse(-w / 2, y - 8, w, 16, "night", alpha=0.2)


def caption(sym, x, y, scale=1.0):
    return [place(sym, "caption", x, y, scale=scale)]


def track(name, keys, end, symbol_name=None, instance=None):
    """A layer that shows one placement through a run of keyframes: `keys` is a list of
    (frame, props, ease) in frame order, where props are the placement's fields (x, y, scale, alpha,
    tint, ... and "symbol" to change what is shown; None shows nothing from that frame) and ease
    (None, True or an easing name) tweens the placement to the next key's. Each key lasts until the
    next one starts, the last until `end`."""
    kfs = []
    for i, (start, props, ease) in enumerate(keys):
        stop = keys[i + 1][0] if i + 1 < len(keys) else end + 1
        if props is None:
            continue
        fields = dict(props)
        sym = fields.pop("symbol", symbol_name)
        p = place(sym, instance, fields.pop("x", 0), fields.pop("y", 0), **fields)
        if ease and i + 1 < len(keys) and keys[i + 1][1] is not None:
            p["tween"] = ease
        kfs.append(kf(start, stop - start, placements=[p]))
    return layer(name, *kfs)
