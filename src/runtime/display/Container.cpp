/*
 * Keeps the ordered child list and each child's parent pointer in step, and tells children when
 * they enter or leave the stage. Adding and removing dispatch events whose listeners may rearrange
 * the tree, so positions and parents are looked up again after each dispatch. Adding a child that
 * has another parent first removes it there, with the events that brings. Name lookup, bounds and
 * dragging build on the same tree, and drag state lives on the stage rather than in the container.
 */
#include "runtime/display/Container.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"

namespace rt {

Container::Container() = default;

Container::~Container() {
    // Children may outlive the container through other owners, so their raw parent pointers are
    // cleared. No removal events are sent here.
    for (auto& c : children_) c->setParent(nullptr);
}

void Container::attach(NodePtr child, int index) {
    if (!child) {
        log::rt("display", "addChild: no child given to '" + name() + "'");
        return;
    }
    // Putting a container inside its own descendant would make a cycle, and the parent walk in
    // contains would never end.
    if (child.get() == this || (dynamic_cast<Container*>(child.get()) &&
                                static_cast<Container*>(child.get())->contains(this))) {
        log::rt("display", "addChild: '" + child->name() + "' cannot be added inside itself");
        return;
    }
    bool wasOnStage = child->onStage();
    if (child->parent() == this) {
        // Re-adding moves the child to the new depth.
        auto it = std::find(children_.begin(), children_.end(), child);
        int old = static_cast<int>(it - children_.begin());
        children_.erase(it);
        // The index counts positions before the child was taken out. In [A, B, C], adding A at 2
        // gives [B, A, C], and adding A at the top turns 3 into 2 and gives [B, C, A].
        if (index > old) --index;
        index = std::clamp(index, 0, numChildren());
        children_.insert(children_.begin() + index, child);
        return;
    }
    // A "removed" listener may move the child on to yet another parent: take it from there too.
    for (int tries = 0; child->parent() && tries < 8; ++tries) child->parent()->removeChild(child.get());
    if (child->parent()) {
        log::rt("display", "addChild: '" + child->name() + "' keeps moving to other parents; not added to '" +
                               name() + "'");
        return;
    }
    if (child.get() == this || (dynamic_cast<Container*>(child.get()) &&
                                static_cast<Container*>(child.get())->contains(this))) {
        // A listener put this container inside the child meanwhile.
        log::rt("display", "addChild: '" + child->name() + "' cannot be added inside itself");
        return;
    }
    // Read again because the removals above may have taken the child off the stage, in which case
    // it must be told that it enters again.
    wasOnStage = child->onStage();
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // The list and the parent pointer are both set before the event, so listeners find the child
    // in place.
    child->setParent(this);
    Event added(events::ADDED, true);
    child->dispatchEvent(added);
    if (!wasOnStage && onStage()) child->notifyStage(true);
}

NodePtr Container::addChild(NodePtr child) {
    attach(child, numChildren());
    return child;
}

NodePtr Container::addChildAt(NodePtr child, int index) {
    attach(child, index);
    return child;
}

NodePtr Container::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        log::rt("display", "removeChild: '" + (child ? child->name() : std::string("null")) +
                               "' is not a child of '" + name() + "'");
        return nullptr;
    }
    // Owns the child through the callbacks and the erase, which could otherwise free it; it is
    // also the return value.
    NodePtr keep = *it;
    Event removed(events::REMOVED, true);
    // Sent while the child is still attached, so listeners can see the parent it is leaving.
    keep->dispatchEvent(removed);
    bool wasOnStage = keep->onStage();
    // A listener may have moved it meanwhile.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it == children_.end()) return keep;
    if (wasOnStage) keep->notifyStage(false);
    // Stage handlers can change the list as well, so the old iterator can't be trusted. If the
    // child has already left, its new parent pointer must not be cleared.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) {
        children_.erase(it);
        keep->setParent(nullptr);
    }
    return keep;
}

NodePtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        log::rt("display", "removeChildAt: index " + std::to_string(index) + " out of range in '" + name() + "'");
        return nullptr;
    }
    return removeChild(children_[static_cast<size_t>(index)].get());
}

// Works from the top down through removeChild, so every child gets its events and no other child
// shifts position.
void Container::removeChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

NodePtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Container::getChildIndex(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(Node* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) {
        log::rt("display", "setChildIndex: not a child of '" + name() + "'");
        return;
    }
    NodePtr keep = children_[static_cast<size_t>(old)];
    children_.erase(children_.begin() + old);
    // Unlike addChildAt, the index is the final position after the removal: moving A to 2 in [A,
    // B, C] gives [B, C, A]. No events are sent, as the parent stays the same.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
}

// A node that isn't a child gives -1, which the range check in swapChildrenAt rejects.
void Container::swapChildren(Node* a, Node* b) { swapChildrenAt(getChildIndex(a), getChildIndex(b)); }

void Container::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        log::rt("display", "swapChildren: index out of range in '" + name() + "'");
        return;
    }
    std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
}

bool Container::contains(const Node* n) const {
    for (const Node* p = n; p; p = p->parent())
        if (p == this) return true;
    return false;
}

NodePtr Container::getChildByName(std::string_view nm) const {
    for (auto& c : children_)
        if (c->name() == nm) return c;
    return nullptr;
}

NodePtr Container::find(std::string_view path) const {
    const Container* cur = this;
    NodePtr found;
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        // The previous part named a node that isn't a container, so nothing can lie below it. The
        // last part may name any kind of node.
        if (!cur) return nullptr;
        found = cur->getChildByName(part);
        if (!found) return nullptr;
        cur = dynamic_cast<const Container*>(found.get());
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    return found;
}

Rect Container::contentBounds() const {
    BoundsBuilder bb;
    Rect g = graphics.bounds();
    // An empty box would still add the origin as a point and stretch the result.
    if (!graphics.empty() && (g.width > 0 || g.height > 0)) bb.add(g);
    for (auto& c : children_) {
        if (!c->visible()) continue;
        Rect cb = c->contentBounds();
        // An empty child placed at (100, 100) would otherwise stretch a 10 by 10 box at the origin
        // to 100 by 100. A line with only one zero side still counts.
        if (cb.width == 0 && cb.height == 0) continue;  // nothing drawn
        bb.add(c->localMatrix().apply(cb));
    }
    return bb.rect();
}

bool Container::ownContentContains(Point local) const {
    // Children aren't asked here; the test covers this container's own hit box or graphics.
    if (hitArea) return hitArea->contains(local.x, local.y);
    return graphics.containsPoint(local.x, local.y);
}

void Container::beginDrag(bool lockCenter, std::optional<Rect> bounds) {
    Stage* s = stage();
    if (!s) {
        log::rt("input", "beginDrag: '" + name() + "' is not on the stage");
        return;
    }
    // The stage has one drag slot, so a new drag replaces the one before it. shared_from_this
    // needs the container to be owned by a shared pointer.
    s->drag.target = std::static_pointer_cast<Container>(shared_from_this());
    s->drag.lockCenter = lockCenter;
    s->drag.bounds = bounds;
    Point inParent = parent() ? parent()->globalToLocal(s->pointer) : s->pointer;
    // With the origin at x = 50 and the pointer at 60 in the parent's space, the offset is -10,
    // which keeps the grabbed spot under the pointer.
    s->drag.offset = lockCenter ? Point{0, 0} : Point{x() - inParent.x, y() - inParent.y};
}

void Container::endDrag() {
    Stage* s = stage();
    if (!s) return;
    auto t = s->drag.target.lock();
    // Another container's drag is left running.
    if (t.get() == this) s->drag.target.reset();
}

bool Container::dragging() const {
    Stage* s = stage();
    return s && s->drag.target.lock().get() == this;
}

void Container::stageChanged(bool added) {
    // Handlers may add or remove children during the loop. The copy keeps the iteration valid and
    // the nodes alive, and the parent check skips those that have left.
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent() == this) c->notifyStage(added);
}

}  // namespace rt
