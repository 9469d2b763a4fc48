/*
 * Shows or hides a node by fading its alpha or by growing or shrinking a mask over its bounds.
 * transition cancels what still runs on the node, then starts one tween; for iris and wipe each
 * update goes through drawMask, which measures the node afresh and so follows its movement. The
 * completion handler puts the node in its final state before calling onDone.
 */
#include "runtime/anim/Transition.h"

#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/core/Value.h"
#include "runtime/display/Container.h"
#include "runtime/display/Node.h"

namespace rt::anim {

namespace {
// kMaskName marks masks made here, and kProgress names the mask tween so that a later transition
// can find and kill it.
const char* const kMaskName = "transitionMask";
const char* const kProgress = "transition";
}  // namespace

Rect parentSpaceBounds(const Node& node) {
    Rect local = node.contentBounds();
    Matrix m = node.localMatrix();
    // An all-zero content rectangle counts as empty and becomes a zero-size one at the node's
    // origin in parent space.
    if (local.width == 0 && local.height == 0 && local.x == 0 && local.y == 0) {
        Point p = m.apply(Point{0, 0});
        return {p.x, p.y, 0, 0};
    }
    return m.apply(local);
}

IrisGeometry irisGeometry(const Rect& b, double q) {
    IrisGeometry g;
    g.cx = b.x + b.width / 2;
    g.cy = b.y + b.height / 2;
    // At q = 1 the circle passes through the corners and so covers the whole rectangle. For 60 by
    // 80 the diagonal is 100, so q = 0.5 gives a radius of 25.
    g.radius = std::hypot(b.width, b.height) / 2 * q;
    return g;
}

Rect wipeGeometry(const Rect& b, int startPoint, double q) {
    if (startPoint < 1 || startPoint > 9) startPoint = 1;
    // Start points number a 3 by 3 grid row by row: 1 is top left, 5 the centre, 9 bottom right.
    // Point 6 is col 2, row 1, so the height stays full; with width 100 and q = 0.25 the strip is
    // 25 wide and starts 75 in, against the right edge.
    const int col = (startPoint - 1) % 3, row = (startPoint - 1) / 3;
    // An edge middle sweeps across the full edge; corners and the centre grow on both axes.
    // One axis: its start and size, given the grid position on it and whether it runs full length.
    auto axis = [q](double start, double size, int pos, bool full, double& outStart, double& outSize) {
        outSize = full ? size : size * q;
        // pos 0 holds the near edge still, 1 the middle and 2 the far edge.
        outStart = full ? start : start + (size - outSize) * pos / 2.0;
    };
    Rect r;
    axis(b.x, b.width, col, col == 1 && row != 1, r.x, r.width);
    axis(b.y, b.height, row, row == 1 && col != 1, r.y, r.height);
    return r;
}

namespace {
void drawMask(Shape& mask, const Node& node, const TransitionSettings& settings, double q) {
    Rect b = parentSpaceBounds(node);
    mask.graphics.clear();
    mask.graphics.beginFill(0x000000);
    if (settings.type == TransitionType::Iris) {
        IrisGeometry g = irisGeometry(b, q);
        mask.graphics.drawCircle(g.cx, g.cy, g.radius);
    } else {
        Rect r = wipeGeometry(b, settings.startPoint, q);
        mask.graphics.drawRect(r.x, r.y, r.width, r.height);
    }
    mask.graphics.endFill();
}
}  // namespace

TweenPtr transition(const std::shared_ptr<Node>& node, TransitionSettings settings, std::function<void()> onDone) {
    if (!node) {
        log::rt("anim", "transition of a null node ignored");
        // Callers get a killed tween instead of null, so they can use the result unchecked; onDone
        // is not called.
        auto dead = std::make_shared<Tween>();
        dead->kill();
        return dead;
    }
    if (settings.type == TransitionType::Wipe && (settings.startPoint < 1 || settings.startPoint > 9)) {
        log::rt("anim", "wipe start point must be 1..9, not " + std::to_string(settings.startPoint) + "; using 1");
        settings.startPoint = 1;
    }
    const bool in = settings.direction == Direction::In;
    // A transition still running on the node gives way to this one.
    killTweensOf(node, {kProgress, "alpha"});
    // The mask is recognised by name, so one set by other code survives a fade.
    if (node->mask && node->mask->name() == kMaskName) node->mask.reset();
    // Showing comes at the start and hiding waits for completion, so the animation is visible both
    // ways.
    if (in) node->setVisible(true);

    TweenOptions opts;
    opts.ease = settings.ease;
    Node* raw = node.get();  // the tween calls its accessors only while the node lives

    if (settings.type == TransitionType::Fade) {
        const double before = node->alpha();
        opts.onComplete = [raw, in, before, onDone = std::move(onDone)] {
            // A node fading out from 0.6 is hidden at alpha 0 and then gets 0.6 back, so making it
            // visible later shows it as before. A fade-in ends at 1 whatever the alpha was.
            if (!in) {
                raw->setVisible(false);
                raw->setAlpha(before);
            }
            if (onDone) onDone();
        };
        Accessor a{[raw] { return raw->alpha(); }, [raw](double v) { raw->setAlpha(v); }};
        return fromToValue(node, "alpha", a, settings.duration, in ? 0.0 : before, in ? 1.0 : 0.0, std::move(opts));
    }

    auto mask = std::make_shared<Shape>();
    mask->setName(kMaskName);
    node->mask = mask;
    std::weak_ptr<Shape> weakMask = mask;
    // p runs from 0 to 1 in both directions; going out it is inverted, so p = 0.25 draws the mask
    // at q = 0.75.
    auto setQ = [raw, weakMask, settings, in](double p) {
        if (auto m = weakMask.lock()) drawMask(*m, *raw, settings, in ? p : 1 - p);
    };
    opts.onComplete = [raw, weakMask, in, onDone = std::move(onDone)] {
        auto m = weakMask.lock();
        // A mask that has since been replaced is left alone.
        if (m && raw->mask == m) raw->mask.reset();
        if (!in) raw->setVisible(false);
        if (onDone) onDone();
    };
    // The node owns the mask; the tween holds it weakly so nothing outlives the node.
    Accessor a{[] { return 0.0; }, std::move(setQ)};
    // Both ends are passed explicitly, so the getter can return a constant.
    return fromToValue(node, kProgress, a, settings.duration, 0, 1, std::move(opts));
}

}  // namespace rt::anim
