/*
 * Implements the behaviour shared by display tree nodes: transforms, bounds, properties by name,
 * events, and timers, tweens and listeners tied to a node. Coordinates and events both follow the
 * parent_ chain; matrices are combined up to the Stage but without it, while events also pass
 * through it. Whatever is started through after, every, tween, transition, sequence, onTick or
 * listen is recorded in a lazily created OwnedTime. That record is stopped when the node is
 * destroyed and, unless timeOutlivesStage_ is set, when it leaves the stage.
 */
#include "runtime/display/Node.h"

#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"

namespace rt {

Node::Node() = default;
Node::~Node() { stopOwnedTime(); }

// Brings the angle into -180 to 180: 270 becomes -90 and 540 becomes 180. NaN and infinity are
// ignored, as they would spoil each matrix built from the angle.
void Node::setRotation(double deg) {
    if (!std::isfinite(deg)) return;
    deg = std::fmod(deg, 360.0);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    rotation_ = deg;
}

double Node::width() const { return localMatrix().apply(contentBounds()).width; }
double Node::height() const { return localMatrix().apply(contentBounds()).height; }

void Node::setWidth(double w) {
    Rect c = contentBounds();
    // Without a content width no scale can give the requested size, so the call does nothing; the
    // negated test also catches NaN. Otherwise a width of 200 on content 50 wide sets scaleX_ to
    // 4, replacing any earlier scale and its sign.
    if (!(c.width > 0)) return;
    // Like the usual runtimes: the scale is set so the unrotated drawn width matches.
    scaleX_ = w / c.width;
}

void Node::setHeight(double h) {
    Rect c = contentBounds();
    if (!(c.height > 0)) return;
    scaleY_ = h / c.height;
}

Node* Node::parentNode() const { return parent_; }

// Null when the topmost ancestor is not a Stage, which is how a detached tree shows itself.
Stage* Node::stage() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Stage*>(const_cast<Node*>(n));
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Joins the names from the top down with dots and leaves the Stage out, as in "menu.play.label".
std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n && !dynamic_cast<const Stage*>(n); n = n->parent_) chain.push_back(n);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!p.empty()) p += '.';
        p += (*it)->name_;
    }
    return p;
}

Matrix Node::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const Node* n = parent_; n; n = n->parent_) {
        if (dynamic_cast<const Stage*>(n)) break;
        // The parent goes on the left so that the child's own transform is applied first; swapping
        // the factors would give a wrong position under a scaled or rotated parent.
        m = n->localMatrix() * m;
    }
    return m;
}

Rect Node::contentBounds() const { return {}; }

Rect Node::getBounds(const Node* space) const {
    Rect local = contentBounds();
    Matrix toStage = concatenatedMatrix();
    // Goes from local to stage space and then back down into the other node's space; a null space
    // means stage coordinates.
    Matrix m = space ? space->concatenatedMatrix().inverted() * toStage : toStage;
    // A node without content still has a position, so its origin is returned as a box of zero
    // size.
    if (local.width == 0 && local.height == 0 && local.x == 0 && local.y == 0) {
        Point p = m.apply(Point{0, 0});
        return {p.x, p.y, 0, 0};
    }
    return m.apply(local);
}

// Compares upright boxes in stage space, so rotated nodes can overlap here although their drawings
// do not touch.
bool Node::overlaps(const Node& other) const {
    Rect a = getBounds(nullptr), b = other.getBounds(nullptr);
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.intersects(b);
}

// Takes stage coordinates in both modes. With shapeFlag set, it tests the node's own content and
// then visible children, passing sx, sy on unchanged because each child inverts its own full
// matrix.
bool Node::containsPoint(double sx, double sy, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(sx, sy);
    Matrix inv = concatenatedMatrix().inverted();
    Point l = inv.apply(Point{sx, sy});
    if (ownContentContains(l)) return true;
    if (auto* c = dynamic_cast<const Container*>(this)) {
        for (auto& ch : c->children())
            if (ch->visible() && ch->containsPoint(sx, sy, true)) return true;
    }
    return false;
}

bool Node::ownContentContains(Point) const { return false; }

bool Node::getProperty(std::string_view p, Value& out) const {
    if (p == "x") out = x_;
    else if (p == "y") out = y_;
    else if (p == "scaleX") out = scaleX_;
    else if (p == "scaleY") out = scaleY_;
    else if (p == "rotation") out = rotation_;
    else if (p == "alpha") out = alpha_;
    else if (p == "visible") out = visible_;
    else if (p == "name") out = name_;
    else if (p == "width") out = width();
    else if (p == "height") out = height();
    else if (p == "mouseEnabled") out = mouseEnabled_;
    else return false;
    return true;
}

// Rotation, width and height go through their setters and so follow the limits there; the other
// numbers are stored as converted. Returns false for an unknown name and changes nothing.
bool Node::setProperty(std::string_view p, const Value& v) {
    if (p == "x") x_ = v.toNumber();
    else if (p == "y") y_ = v.toNumber();
    else if (p == "scaleX") scaleX_ = v.toNumber();
    else if (p == "scaleY") scaleY_ = v.toNumber();
    else if (p == "scale") scaleX_ = scaleY_ = v.toNumber();
    else if (p == "rotation") setRotation(v.toNumber());
    else if (p == "alpha") alpha_ = v.toNumber();
    else if (p == "visible") visible_ = v.truthy();
    else if (p == "name") name_ = v.toText();
    else if (p == "width") setWidth(v.toNumber());
    else if (p == "height") setHeight(v.toNumber());
    else if (p == "mouseEnabled") mouseEnabled_ = v.truthy();
    else return false;
    return true;
}

double Node::getNumber(std::string_view prop) const {
    Value v;
    // NaN marks an unknown property, which a caller can tell from a real 0.
    if (!getProperty(prop, v)) return std::nan("");
    return v.toNumber();
}

// Runs capture from the root down, then the target, then bubbling back up. Returns false only if a
// listener prevented the default action.
bool Node::dispatchEvent(Event& e) {
    // Holds a shared reference so a listener that drops the last other one cannot destroy the node
    // during dispatch.
    auto keep = weak_from_this().lock();
    setTarget(e, this);
    // The path from the root down to the parent, fixed before any listener runs.
    std::vector<std::shared_ptr<Node>> ancestors;
    for (Container* p = parent_; p; p = p->parent_) {
        // Strong references keep the route alive even if a listener removes or moves nodes on the
        // way.
        auto sp = p->weak_from_this().lock();
        if (sp) ancestors.push_back(std::static_pointer_cast<Node>(sp));
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        (*it)->invokeListeners(e, EventPhase::Capturing);
        if (e.propagationStopped()) return !e.isDefaultPrevented();
    }
    invokeListeners(e, EventPhase::AtTarget);
    // Capturing has run by now even for events that do not bubble; only the way back up depends on
    // bubbles().
    if (e.propagationStopped() || !e.bubbles()) return !e.isDefaultPrevented();
    for (auto& a : ancestors) {
        a->invokeListeners(e, EventPhase::Bubbling);
        if (e.propagationStopped()) break;
    }
    return !e.isDefaultPrevented();
}

bool Node::willTrigger(const std::string& type) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->hasEventListener(type)) return true;
    return false;
}

// ---- owned time ----

struct Node::OwnedTime {
    std::vector<TimerId> timers;
    // Weak, so the record does not keep a tween alive after its other owners let go.
    std::vector<std::weak_ptr<anim::Tween>> tweens;
    std::vector<std::weak_ptr<anim::Sequence>> sequences;
    std::vector<Connection> connections;

    // Drops entries that have ended, so a long-lived node's lists stay short.
    void prune() {
        auto& s = scheduler();
        std::erase_if(timers, [&s](TimerId t) { return !s.pending(t); });
        std::erase_if(tweens, [](const std::weak_ptr<anim::Tween>& w) {
            auto t = w.lock();
            return !t || !t->isActive();
        });
        std::erase_if(sequences, [](const std::weak_ptr<anim::Sequence>& w) {
            auto q = w.lock();
            return !q || !q->isActive();
        });
        std::erase_if(connections, [](const Connection& c) { return !c.connected(); });
    }
    size_t size() const { return timers.size() + tweens.size() + sequences.size() + connections.size(); }
    template <class V, class T>
    void keep(V& list, T item) {
        list.push_back(std::move(item));
        // Prunes only at sizes 48, 64, 80 and so on, so the cost of a scan is spread over many
        // additions.
        if (list.size() > 32 && (list.size() & 15) == 0) prune();
    }

    void stop() {
        // The lists are moved out first, so anything registered while the old entries are being
        // stopped lands in fresh lists instead of the ones being walked.
        auto ts = std::move(timers);
        auto tw = std::move(tweens);
        auto sq = std::move(sequences);
        auto cs = std::move(connections);
        for (auto id : ts) scheduler().clear(id);
        for (auto& w : tw)
            if (auto t = w.lock()) t->kill();
        for (auto& w : sq)
            if (auto q = w.lock()) q->kill();
        for (auto& c : cs) c.disconnect();
    }
};

Node::OwnedTime& Node::owned() {
    if (!owned_) owned_ = std::make_unique<OwnedTime>();
    return *owned_;
}

TimerId Node::after(double ms, std::function<void()> fn) {
    auto id = scheduler().setTimeout(std::move(fn), ms, lifeToken());
    owned().keep(owned().timers, id);
    return id;
}

TimerId Node::every(double ms, std::function<void()> fn) {
    auto id = scheduler().setInterval(std::move(fn), ms, lifeToken());
    owned().keep(owned().timers, id);
    return id;
}

// Takes the id by reference and zeroes it, so cancelling twice is harmless.
void Node::cancel(TimerId& id) {
    if (id) scheduler().clear(id);
    id = 0;
}

anim::TweenPtr Node::tween(const std::shared_ptr<Node>& target, double seconds, const anim::Props& props,
                           anim::TweenOptions opts) {
    auto t = anim::to(target, seconds, props, std::move(opts));
    // A tween that is already inactive has nothing left to stop and is not recorded.
    if (t->isActive()) owned().keep(owned().tweens, std::weak_ptr<anim::Tween>(t));
    return t;
}

anim::TweenPtr Node::tween(const std::shared_ptr<Node>& target, double seconds, const anim::Props& props,
                           std::function<void()> onComplete) {
    anim::TweenOptions opts;
    opts.onComplete = std::move(onComplete);
    return tween(target, seconds, props, std::move(opts));
}

anim::TweenPtr Node::transition(const std::shared_ptr<Node>& target, const anim::TransitionSettings& settings,
                               std::function<void()> onDone) {
    auto t = anim::transition(target, settings, std::move(onDone));
    if (t->isActive()) owned().keep(owned().tweens, std::weak_ptr<anim::Tween>(t));
    return t;
}

anim::SequencePtr Node::sequence() {
    auto s = anim::Sequence::make(lifeToken());
    owned().keep(owned().sequences, std::weak_ptr<anim::Sequence>(s));
    return s;
}

Connection Node::onTick(std::function<void()> fn) {
    auto c = scheduler().ticker().on(events::TICK, [fn = std::move(fn)](Event&) { fn(); }, 0, false, lifeToken());
    owned().keep(owned().connections, c);
    return c;
}

// The connection is recorded with this node, not with source, so it ends with this node's owned
// time even if source lives on.
Connection Node::listen(EventDispatcher& source, const std::string& type, EventDispatcher::Handler fn, int priority) {
    auto c = source.on(type, std::move(fn), priority, false, lifeToken());
    owned().keep(owned().connections, c);
    return c;
}

void Node::stopOwnedTime() {
    if (owned_) owned_->stop();
}

size_t Node::ownedTimeCount() const {
    if (!owned_) return 0;
    // Prunes first so that only entries still running are counted; this is allowed in a const
    // method because owned_ is a pointer.
    owned_->prune();
    return owned_->size();
}

void Node::setParent(Container* p) { parent_ = p; }

void Node::stageChanged(bool) {}

void Node::notifyStage(bool added) {
    Event e(added ? events::ADDED_TO_STAGE : events::REMOVED_FROM_STAGE);
    // Calls the base version to bypass the capture and bubble route of Node::dispatchEvent.
    EventDispatcher::dispatchEvent(e);  // not bubbling; each node hears its own
    stageChanged(added);
    // Comes last, so listeners and stageChanged still find the timers running, and anything they
    // start during removal is stopped as well.
    if (!added && !timeOutlivesStage_) stopOwnedTime();
}

}  // namespace rt
