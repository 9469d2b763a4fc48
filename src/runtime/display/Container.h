#pragma once
// A node with children in depth order (index 0 at the bottom) and optional vector content of its own.
#include <optional>

#include "runtime/display/Graphics.h"
#include "runtime/display/Node.h"

namespace rt {

class Container : public Node {
public:
    Container();
    ~Container() override;

    Graphics graphics;  // drawn below the children

    // ---- children ----
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<NodePtr>& children() const { return children_; }
    // Adds at the top; a child of another parent is moved here. Returns the child.
    NodePtr addChild(NodePtr child);
    NodePtr addChildAt(NodePtr child, int index);
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> child) {
        addChild(child);
        return child;
    }
    // Removes a child of this container; a node that is not a child is logged and ignored.
    NodePtr removeChild(Node* child);
    NodePtr removeChildAt(int index);
    void removeChildren();
    NodePtr getChildAt(int index) const;
    int getChildIndex(const Node* child) const;  // -1 when not a child
    void setChildIndex(Node* child, int index);
    void swapChildren(Node* a, Node* b);
    void swapChildrenAt(int a, int b);
    bool contains(const Node* n) const;  // n is this or a descendant

    // First child with this instance name (none when absent).
    NodePtr getChildByName(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // Dotted path of instance names below this container ("bar_content.loadbar.bar").
    NodePtr find(std::string_view path) const;
    template <class T>
    std::shared_ptr<T> findAs(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }

    // Off: the children take no pointer input of their own, the subtree answers as this container.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    // Optional box that alone decides hits on this container (replaces content hits).
    std::optional<Rect> hitArea;

    // ---- dragging ----
    // The origin follows the pointer in the parent's space. lockCenter puts the origin under the
    // pointer; otherwise the offset at the start is kept. `bounds` (parent space) limits the origin.
    void beginDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void endDrag();
    bool dragging() const;

    Rect contentBounds() const override;
    bool ownContentContains(Point local) const override;

protected:
    void stageChanged(bool added) override;

private:
    void attach(NodePtr child, int index);
    std::vector<NodePtr> children_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

// A node that only draws vector content.
class Shape : public Node {
public:
    Graphics graphics;
    Rect contentBounds() const override { return graphics.bounds(); }
    bool ownContentContains(Point local) const override { return graphics.containsPoint(local.x, local.y); }
};

}  // namespace rt
