/*
 * Turns a symbol's layers of keyframes into the children of a clip, one frame at a time. link()
 * has to run before build(), and again after the layers change: it numbers the runs, notes the
 * frames each one spans and finds the tween targets. build() then compares the wanted runs with
 * the slots of the clip, removes what ended, keeps what goes on, creates the rest and lastly moves
 * the kept placements. stateAt() supplies the values for a frame, shaped by the named easing
 * curves. The symbol stays unchanged while building; what differs between clips lives in
 * timelineSlots(), keyed by run number.
 */
#include "runtime/art/Symbol.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/display/Container.h"

namespace rt::art {

namespace {

struct Easing {
    const char* name;
    double (*fn)(double);
};

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between the touches.
// The first reaches 1 at t = 1 / 2.75, about 0.364. At t = 1 the last piece gives 7.5625 *
// 0.04545² + 0.984375 = 1, so the curve ends exactly on the target.
double bounceOut(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Searched in order by easingExists() and applyEasing(), so a new curve needs only an entry here.
// Each takes t from 0 to 1 and should give 0 and 1 at the ends, or a tween would jump where it
// meets a keyframe. Values between may pass 1: backOut gives about 1.088 at t = 0.5, so a move
// from 0 to 100 is at about 108.8 there.
const Easing kEasings[] = {
    {"linear", [](double t) { return t; }},
    {"quadIn", [](double t) { return t * t; }},
    {"quadOut", [](double t) { return t * (2 - t); }},
    {"quadInOut", [](double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
    {"cubicIn", [](double t) { return t * t * t; }},
    {"cubicOut", [](double t) { double u = t - 1; return u * u * u + 1; }},
    {"cubicInOut", [](double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }},
    {"sineIn", [](double t) { return 1 - std::cos(t * M_PI / 2); }},
    {"sineOut", [](double t) { return std::sin(t * M_PI / 2); }},
    {"sineInOut", [](double t) { return -(std::cos(M_PI * t) - 1) / 2; }},
    {"backOut", [](double t) { const double s = 1.70158; double u = t - 1; return u * u * ((s + 1) * u + s) + 1; }},
    {"bounceOut", bounceOut},
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Rotation is blended as a plain number like the rest, so going from 170 to -170 turns back
// through 0. A field added to PlacementState has to be added here and in applyState() too, or it
// stays at its default during tweens.
PlacementState lerpState(const PlacementState& a, const PlacementState& b, double t) {
    PlacementState r;
    r.x = lerp(a.x, b.x, t);
    r.y = lerp(a.y, b.y, t);
    r.scaleX = lerp(a.scaleX, b.scaleX, t);
    r.scaleY = lerp(a.scaleY, b.scaleY, t);
    r.rotation = lerp(a.rotation, b.rotation, t);
    r.alpha = lerp(a.alpha, b.alpha, t);
    // Every multiplier and offset of the tint moves the same way.
    double ColorTransform::*fields[] = {
        &ColorTransform::redMultiplier, &ColorTransform::greenMultiplier, &ColorTransform::blueMultiplier,
        &ColorTransform::alphaMultiplier, &ColorTransform::redOffset, &ColorTransform::greenOffset,
        &ColorTransform::blueOffset, &ColorTransform::alphaOffset};
    for (auto f : fields) r.tint.*f = lerp(a.tint.*f, b.tint.*f, t);
    return r;
}

// Sets the values of `now` on `n`; with `before`, only those that changed since then (so that
// changes made by code to a kept child survive frames where the timeline does not move it).
void applyState(Node& n, const PlacementState& now, const PlacementState* before) {
    // Exact comparison works because stateAt() gives the same doubles for the same inputs. If x is
    // 10 in both states, a child that code moved to 50 stays at 50; once the timeline says 12, it
    // goes to 12.
    if (!before || before->x != now.x) n.setX(now.x);
    if (!before || before->y != now.y) n.setY(now.y);
    if (!before || before->scaleX != now.scaleX) n.setScaleX(now.scaleX);
    if (!before || before->scaleY != now.scaleY) n.setScaleY(now.scaleY);
    if (!before || before->rotation != now.rotation) n.setRotation(now.rotation);
    if (!before || before->alpha != now.alpha) n.setAlpha(now.alpha);
    if (!before || !(before->tint == now.tint)) n.colorTransform = now.tint;
}

// build() calls this only when the run of the text is entered from outside. It leaves a continuing
// field alone, so text written by code is not overwritten while the run lasts.
NodePtr buildText(const TextDef& t) {
    auto f = std::make_shared<TextField>();
    f->setName(t.name);
    f->setPosition(t.x, t.y);
    f->setBox(t.width, t.height);
    f->multiline = t.multiline;
    f->wordWrap = t.wordWrap;
    f->setDefaultTextFormat(t.format);
    f->setText(t.text);
    return f;
}

}  // namespace

bool easingExists(const std::string& name) {
    return std::any_of(std::begin(kEasings), std::end(kEasings), [&](const Easing& e) { return name == e.name; });
}

// An unknown name falls through to the clamped t and so acts as linear.
double applyEasing(const std::string& name, double t) {
    t = std::clamp(t, 0.0, 1.0);
    for (auto& e : kEasings)
        if (name == e.name) return e.fn(t);
    return t;
}

int Layer::keyframeAt(int frame) const {
    // Keyframes are sorted and do not overlap: the last one starting at or before `frame`.
    auto it = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                               [](int f, const Keyframe& k) { return f < k.start; });
    // With keyframes on frames 1-5 and 10-12, frame 7 finds the first one, which does not cover
    // it, and gives -1. Frame 0 lies before every keyframe and gives -1 here.
    if (it == keyframes.begin()) return -1;
    --it;
    return it->covers(frame) ? static_cast<int>(it - keyframes.begin()) : -1;
}

std::vector<std::string> Symbol::link() {
    std::vector<std::string> errors;
    // Numbers run on across all layers, so a run number is unique in the symbol and can key the
    // slots of a clip by itself. 0 is kept for "no run".
    uint64_t next = 1;
    spans_.assign(layers.size(), {});
    for (size_t li = 0; li < layers.size(); ++li) {
        auto& kfs = layers[li].keyframes;
        std::map<uint64_t, std::pair<int, int>> spans;
        // Opens the span of a run at its first keyframe and moves its last frame on with each
        // later one. A run over keyframes 1-5 and 6-10 ends up as {1, 10}.
        auto extend = [&](uint64_t run, const Keyframe& k) {
            auto [it, fresh] = spans.try_emplace(run, k.start, k.end());
            if (!fresh) it->second.second = std::max(it->second.second, k.end());
        };
        for (size_t ki = 0; ki < kfs.size(); ++ki) {
            auto& k = kfs[ki];
            // Null after a gap as well as for the first keyframe, so an object that disappears for
            // even one frame comes back under a new run and is built anew.
            const Keyframe* prev = ki > 0 && kfs[ki - 1].end() + 1 == k.start ? &kfs[ki - 1] : nullptr;
            k.shapeRun = k.shapes.empty() ? 0 : next++;
            if (k.shapeRun) extend(k.shapeRun, k);
            std::vector<bool> used(prev ? prev->placements.size() : 0, false);
            for (auto& p : k.placements) {
                p.run = 0;
                for (size_t j = 0; prev && j < prev->placements.size() && !p.run; ++j) {
                    auto& q = prev->placements[j];
                    // Each earlier placement can be claimed once. Two unnamed placements of the
                    // same symbol therefore pair up in list order instead of sharing one run,
                    // which would put both in the same slot.
                    if (!used[j] && q.symbol == p.symbol && q.name == p.name) {
                        used[j] = true;
                        p.run = q.run;
                    }
                }
                if (!p.run) p.run = next++;
                extend(p.run, k);
            }
            std::vector<bool> usedText(prev ? prev->texts.size() : 0, false);
            for (auto& t : k.texts) {
                t.run = 0;
                for (size_t j = 0; prev && j < prev->texts.size() && !t.run; ++j) {
                    if (!usedText[j] && prev->texts[j].name == t.name) {
                        usedText[j] = true;
                        t.run = prev->texts[j].run;
                    }
                }
                if (!t.run) t.run = next++;
                extend(t.run, k);
            }
        }
        // A tween runs to the same object in the next keyframe, which must follow without a gap.
        for (size_t ki = 0; ki < kfs.size(); ++ki) {
            auto& k = kfs[ki];
            for (size_t pi = 0; pi < k.placements.size(); ++pi) {
                auto& p = k.placements[pi];
                p.tweenTo = -1;
                if (p.tween.empty()) continue;
                const Keyframe* nextKf = ki + 1 < kfs.size() && kfs[ki + 1].start == k.end() + 1 ? &kfs[ki + 1] : nullptr;
                for (size_t j = 0; nextKf && j < nextKf->placements.size(); ++j)
                    if (nextKf->placements[j].run == p.run) p.tweenTo = static_cast<int>(j);
                // The problem is reported but linking goes on. With tweenTo left at -1, stateAt()
                // holds the placement at its own state for the whole keyframe.
                if (p.tweenTo < 0)
                    errors.push_back(file + ": symbol '" + name + "' frame " + std::to_string(k.start) + " layer '" +
                                     layers[li].name + "' placement " + std::to_string(pi + 1) +
                                     ": field 'tween': the next keyframe of the layer does not go on with '" +
                                     p.symbol + "'" + (p.name.empty() ? "" : " named '" + p.name + "'") +
                                     " right after frame " + std::to_string(k.end()));
            }
        }
        // The map hands its entries over sorted by run number, which the binary search in
        // runSpan() depends on.
        spans_[li].assign(spans.begin(), spans.end());
    }
    return errors;
}

// The {0, 0} for an unknown run contains no valid frame, as frames count from 1, so build() never
// takes such a run as continuing.
std::pair<int, int> Symbol::runSpan(int layer, uint64_t run) const {
    if (layer < 0 || layer >= static_cast<int>(spans_.size())) return {0, 0};
    auto& v = spans_[layer];
    auto it = std::lower_bound(v.begin(), v.end(), run, [](auto& e, uint64_t r) { return e.first < r; });
    return it != v.end() && it->first == run ? it->second : std::pair<int, int>{0, 0};
}

PlacementState Symbol::stateAt(int layer, int keyframe, int placement, int frame) const {
    auto& k = layers[layer].keyframes[keyframe];
    auto& p = k.placements[placement];
    if (p.tweenTo < 0 || keyframe + 1 >= static_cast<int>(layers[layer].keyframes.size())) return p.state;
    auto& target = layers[layer].keyframes[keyframe + 1].placements[p.tweenTo].state;
    // t stays below 1 inside the keyframe: with start 1 and duration 10, frame 1 gives 0 and frame
    // 10 gives 0.9. The target itself is reached on frame 11, where the next keyframe takes over
    // with its own state.
    double t = static_cast<double>(frame - k.start) / k.duration;
    return lerpState(p.state, target, applyEasing(p.tween, t));
}

void Symbol::build(Clip& clip, int frame, int previous) const {
    enum class Kind { Shape, Text, Placement };
    // One child the frame calls for; layer, keyframe and index lead back to its definition. node
    // holds a new child alive until it is added, since the slots keep only weak references. It
    // stays null when code removed the child or it could not be created. fresh marks nodes made in
    // this call.
    struct Want {
        uint64_t run;
        Kind kind;
        int layer, keyframe, index;
        NodePtr node;
        bool fresh = false;
    };
    // Filled from bottom to top: layers in order and, within a layer, the shape, then texts, then
    // placements. The insertion step below relies on this order.
    std::vector<Want> wants;
    for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
        int ki = layers[li].keyframeAt(frame);
        if (ki < 0) continue;
        auto& k = layers[li].keyframes[ki];
        if (k.shapeRun) wants.push_back({k.shapeRun, Kind::Shape, li, ki, 0, nullptr});
        for (int i = 0; i < static_cast<int>(k.texts.size()); ++i)
            wants.push_back({k.texts[i].run, Kind::Text, li, ki, i, nullptr});
        for (int i = 0; i < static_cast<int>(k.placements.size()); ++i)
            wants.push_back({k.placements[i].run, Kind::Placement, li, ki, i, nullptr});
    }

    auto& slots = clip.timelineSlots();
    std::set<uint64_t> wanted;
    for (auto& w : wants) wanted.insert(w.run);
    // Children that end leave first.
    for (auto it = slots.begin(); it != slots.end();) {
        if (wanted.count(it->first)) { ++it; continue; }
        // A child that code has moved to another parent is left there; only its slot is dropped.
        if (auto n = it->second.lock(); n && n->parent() == &clip) clip.removeChild(n.get());
        it = slots.erase(it);
    }

    for (auto& w : wants) {
        auto span = runSpan(w.layer, w.run);
        // Tells staying in a run from entering it. For a run on frames 5-10, going from 7 to 9
        // keeps the node, while coming from 3, or from 0 when there is no previous frame, builds a
        // new one.
        bool continuing = previous > 0 && previous >= span.first && previous <= span.second;
        auto it = slots.find(w.run);
        NodePtr existing = it != slots.end() ? it->second.lock() : nullptr;
        if (existing && existing->parent() != &clip) existing = nullptr;
        if (continuing) {
            // Kept across the run; a child that code took away stays away until the run ends.
            w.node = existing;
            continue;
        }
        if (existing) clip.removeChild(existing.get());
        auto& k = layers[w.layer].keyframes[w.keyframe];
        switch (w.kind) {
            case Kind::Shape: {
                auto s = std::make_shared<Shape>();
                for (auto& item : k.shapes) s->graphics.add(item);
                w.node = s;
                break;
            }
            case Kind::Text:
                w.node = buildText(k.texts[w.index]);
                break;
            case Kind::Placement: {
                auto& p = k.placements[w.index];
                w.node = create(p.symbol);
                // The failure is logged once on entering the run: later frames of it count as
                // continuing, find no slot and do not try again.
                if (!w.node) {
                    log::rt("art", "build: symbol '" + name + "' frame " + std::to_string(frame) + " cannot place '" +
                                       p.symbol + "'");
                    break;
                }
                w.node->setName(p.name);
                // Placed in its drawn state before it joins the clip, so that its "added" and
                // "addedToStage" listeners see the frame's position, scale and alpha.
                applyState(*w.node, stateAt(w.layer, w.keyframe, w.index, frame), nullptr);
                w.node->filters = p.filters;
                w.node->setVisible(p.visible);
                break;
            }
        }
        w.fresh = w.node != nullptr;
        if (w.node) slots[w.run] = w.node;
        else slots.erase(w.run);
    }

    // New children go right above the timeline child below them (or under the one above them), so
    // timeline children keep their layer order and code-added children keep their places.
    for (size_t i = 0; i < wants.size(); ++i) {
        auto& w = wants[i];
        if (!w.fresh) continue;
        int index = 0;
        bool placed = false;
        // Going upwards through wants means that new nodes below this one are already in the clip
        // and can serve as neighbours. With children A, X, C, where X was added by code, a new B
        // wanted between A and C gets index 1, right above A.
        for (size_t j = i; j-- > 0 && !placed;) {
            if (wants[j].node && wants[j].node->parent() == &clip) {
                index = clip.getChildIndex(wants[j].node.get()) + 1;
                placed = true;
            }
        }
        for (size_t j = i + 1; j < wants.size() && !placed; ++j) {
            // New nodes above are skipped because they have not been added yet. If no neighbour is
            // found on either side, the child goes to index 0, the bottom.
            if (wants[j].node && !wants[j].fresh && wants[j].node->parent() == &clip) {
                index = clip.getChildIndex(wants[j].node.get());
                placed = true;
            }
        }
        clip.addChildAt(w.node, index);
    }

    // Placement values for the frame on kept children: what changed since the previous frame.
    for (auto& w : wants) {
        if (w.kind != Kind::Placement || !w.node) continue;
        auto& layer = layers[w.layer];
        auto& p = layer.keyframes[w.keyframe].placements[w.index];
        if (w.fresh) continue;  // set before it was added
        PlacementState now = stateAt(w.layer, w.keyframe, w.index, frame);
        // The previous frame may lie in an earlier keyframe of the same run, where the placement
        // can have another index, so it is looked up by run number.
        int pk = layer.keyframeAt(previous);
        const PlacementDef* before = nullptr;
        int beforeIndex = -1;
        if (pk >= 0) {
            auto& pl = layer.keyframes[pk].placements;
            for (size_t j = 0; j < pl.size(); ++j)
                if (pl[j].run == w.run) { before = &pl[j]; beforeIndex = static_cast<int>(j); }
        }
        // Without an earlier placement there is nothing to compare with, so the full state is set.
        if (!before) {
            applyState(*w.node, now, nullptr);
            continue;
        }
        // Taken at the previous frame, not at the start of its keyframe, so that during a tween
        // the difference is exactly what the timeline moved since the last build.
        PlacementState then = stateAt(w.layer, pk, beforeIndex, previous);
        applyState(*w.node, now, &then);
        if (before->filters != p.filters) w.node->filters = p.filters;
        if (before->visible != p.visible) w.node->setVisible(p.visible);
    }
}

bool Symbol::stopsAt(int frame) const {
    return std::find(stopFrames.begin(), stopFrames.end(), frame) != stopFrames.end();
}

}  // namespace rt::art
