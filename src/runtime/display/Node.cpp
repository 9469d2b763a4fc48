#include "runtime/display/Node.h"

#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"

namespace rt {

Node::Node() = default;
Node::~Node() = default;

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
    if (!(c.width > 0)) return;
    // Like the usual runtimes: the scale is set so the unrotated drawn width matches.
    scaleX_ = w / c.width;
}

void Node::setHeight(double h) {
    Rect c = contentBounds();
    if (!(c.height > 0)) return;
    scaleY_ = h / c.height;
}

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
        m = n->localMatrix() * m;
    }
    return m;
}

Rect Node::contentBounds() const { return {}; }

Rect Node::getBounds(const Node* space) const {
    Rect local = contentBounds();
    Matrix toStage = concatenatedMatrix();
    Matrix m = space ? space->concatenatedMatrix().inverted() * toStage : toStage;
    if (local.width == 0 && local.height == 0 && local.x == 0 && local.y == 0) {
        Point p = m.apply(Point{0, 0});
        return {p.x, p.y, 0, 0};
    }
    return m.apply(local);
}

bool Node::overlaps(const Node& other) const {
    Rect a = getBounds(nullptr), b = other.getBounds(nullptr);
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.intersects(b);
}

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
    if (!getProperty(prop, v)) return std::nan("");
    return v.toNumber();
}

bool Node::dispatchEvent(Event& e) {
    auto keep = weak_from_this().lock();
    setTarget(e, this);
    // The path from the root down to the parent, fixed before any listener runs.
    std::vector<std::shared_ptr<Node>> ancestors;
    for (Container* p = parent_; p; p = p->parent_) {
        auto sp = p->weak_from_this().lock();
        if (sp) ancestors.push_back(std::static_pointer_cast<Node>(sp));
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        (*it)->invokeListeners(e, EventPhase::Capturing);
        if (e.propagationStopped()) return !e.isDefaultPrevented();
    }
    invokeListeners(e, EventPhase::AtTarget);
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

Connection Node::onTick(std::function<void()> fn) {
    return scheduler().ticker().on(events::TICK, [fn = std::move(fn)](Event&) { fn(); }, 0, false, lifeToken());
}

TimerId Node::delay(double ms, std::function<void()> fn) { return scheduler().setTimeout(std::move(fn), ms, lifeToken()); }

void Node::setParent(Container* p) { parent_ = p; }

void Node::stageChanged(bool) {}

void Node::notifyStage(bool added) {
    Event e(added ? events::ADDED_TO_STAGE : events::REMOVED_FROM_STAGE);
    EventDispatcher::dispatchEvent(e);  // not bubbling; each node hears its own
    stageChanged(added);
}

}  // namespace rt
