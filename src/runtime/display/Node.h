#pragma once
// Every displayed thing. Held by std::shared_ptr; a parent owns its children.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/Sequence.h"
#include "runtime/anim/Transition.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Scheduler.h"
#include "runtime/display/Geometry.h"

namespace rt {

class Container;
class Stage;

// Display-list notices.
namespace events {
inline const std::string ADDED = "added";
inline const std::string REMOVED = "removed";
inline const std::string ADDED_TO_STAGE = "addedToStage";
inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
inline const std::string TICK = "tick";
inline const std::string TICK_END = "tickEnd";
}  // namespace events

class Node : public EventDispatcher {
public:
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- placement ----
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double px, double py) { x_ = px; y_ = py; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    double rotation() const { return rotation_; }
    // Degrees, kept in -180..180.
    void setRotation(double deg);
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Drawn size in the parent's space; setting it scales against the drawn bounds.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    std::vector<Filter> filters;
    ColorTransform colorTransform;
    // When set, this node is drawn only where the mask's drawn shape is (the mask node itself is not
    // drawn; it may live anywhere in the tree or nowhere, its stage transform is used).
    std::shared_ptr<Node> mask;
    // Drawn as a cached bitmap when the renderer finds it useful (a hint only).
    bool cacheAsBitmap = false;

    // ---- pointer input ----
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    // ---- tree ----
    Container* parent() const { return parent_; }
    // The parent as a plain node (for code that sees Container only as declared).
    Node* parentNode() const;
    Stage* stage() const;
    // The topmost ancestor (the stage when on stage).
    Node* root();
    bool onStage() const { return stage() != nullptr; }
    void removeFromParent();
    std::shared_ptr<Node> shared() { return std::static_pointer_cast<Node>(shared_from_this()); }
    // Path of instance names from the stage's children down ("main.bar_content.loadbar").
    std::string path() const;

    // ---- geometry ----
    Matrix localMatrix() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
    // Local to stage (or to the topmost ancestor when off stage).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }
    // Box of the own content and all children, in local space (invisible children excluded).
    virtual Rect contentBounds() const;
    // Drawn bounds in the space of `space` (nullptr: stage space).
    Rect getBounds(const Node* space) const;
    // Axis-aligned box overlap in stage space (children at alpha 0 count).
    bool overlaps(const Node& other) const;
    // Stage point test: against the box, or with shapeFlag against the drawn shape.
    bool containsPoint(double stageX, double stageY, bool shapeFlag = false) const;
    // Whether the own drawn content (not children) contains the local point.
    virtual bool ownContentContains(Point local) const;

    // ---- properties by name (tweens, tools) ----
    virtual bool getProperty(std::string_view prop, Value& out) const;
    virtual bool setProperty(std::string_view prop, const Value& v);
    double getNumber(std::string_view prop) const;

    // ---- events: capture, target and bubble phases through the display tree ----
    bool dispatchEvent(Event& e) override;
    bool willTrigger(const std::string& type) const override;

    // ---- time owned by this node ----
    // Delays, intervals, tweens, chains, tick listeners and listeners made here stop when the node
    // leaves the stage (after having been on it) or is destroyed, so nothing calls into a node that
    // has been taken away. Time made before the node first joins the stage runs meanwhile.
    TimerId after(double ms, std::function<void()> fn);
    TimerId every(double ms, std::function<void()> fn);
    // Cancels the timer and sets the id to 0.
    static void cancel(TimerId& id);
    // A tween of `target` (this node or another) that stops with this node's time.
    anim::TweenPtr tween(const std::shared_ptr<Node>& target, double seconds, const anim::Props& props,
                         anim::TweenOptions opts = {});
    anim::TweenPtr tween(const std::shared_ptr<Node>& target, double seconds, const anim::Props& props,
                         std::function<void()> onComplete);
    // A transition of `target` (see anim::transition: iris, wipe, fade) that stops with this node's
    // time, left where it stands then.
    anim::TweenPtr transition(const std::shared_ptr<Node>& target, const anim::TransitionSettings& settings,
                              std::function<void()> onDone = {});
    // A chain of steps (see anim::Sequence) that stops with this node's time.
    anim::SequencePtr sequence();
    // Every frame tick (phase 4).
    Connection onTick(std::function<void()> fn);
    // A listener on any dispatcher (a child, the stage, the application) owned by this node.
    Connection listen(EventDispatcher& source, const std::string& type, EventDispatcher::Handler fn,
                      int priority = 0);
    template <class T>
    Connection listen(const std::shared_ptr<T>& source, const std::string& type, EventDispatcher::Handler fn,
                      int priority = 0) {
        if (!source) return {};
        return listen(static_cast<EventDispatcher&>(*source), type, std::move(fn), priority);
    }
    // Stops everything above now.
    void stopOwnedTime();
    // Off by default. On: the node's time survives leaving the stage and stops only with the node
    // (an object that works while off stage, such as a dialog waiting for its key).
    void setTimeOutlivesStage(bool v) { timeOutlivesStage_ = v; }
    // Owned items still running (tests and tools).
    size_t ownedTimeCount() const;

protected:
    friend class Container;
    virtual void setParent(Container* p);
    // Called when this node joins or leaves the stage (after the event has been dispatched).
    virtual void stageChanged(bool added);
    // Sends addedToStage/removedFromStage through this subtree.
    void notifyStage(bool added);

private:
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    std::string name_;
    Container* parent_ = nullptr;
    struct OwnedTime;
    std::unique_ptr<OwnedTime> owned_;
    bool timeOutlivesStage_ = false;
    OwnedTime& owned();
};

using NodePtr = std::shared_ptr<Node>;

// The nearest of `node` and its ancestors that is a T (a class or an interface), or none.
template <class T>
T* nearestOf(const Node* node) {
    for (const Node* n = node; n; n = n->parentNode())
        if (auto* t = dynamic_cast<const T*>(n)) return const_cast<T*>(t);
    return nullptr;
}

}  // namespace rt
