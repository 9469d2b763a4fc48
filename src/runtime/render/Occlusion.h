#pragma once
// Which parts of the stage's draw order cannot show in the output: their every pixel is painted
// over later, in the same draw, by opaque rectangles (a curtain over the scene being built behind
// it, a full-screen panel over the screen it hides). Those are not drawn at all; the pixels come out
// the same, since an opaque pixel painted with full coverage does not depend on what lay under it.
//
// Opaque rectangles are the solid, fully opaque fills of rect items (the inner cross of a rounded
// one) under an axis-aligned transform, with no alpha or colour transform taking opacity away and
// not inside a filtered or masked node; only the pixels they cover wholly count.
#include <unordered_set>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {
class Container;
class Node;
class Graphics;
class Stage;
}  // namespace rt

namespace rt::render {

class Occlusion {
public:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels [x0, x1) x [y0, y1)
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // Finds what of the stage, drawn through `stageToDevice` onto a target whose drawable pixels
    // are `target`, is hidden. `masks` are the nodes that mask others (not drawn where they stand).
    void find(const Stage& stage, const Matrix& stageToDevice, const Box& target,
              const std::unordered_set<const Node*>& masks);
    void clear();
    // A node whose whole subtree is hidden (only nodes drawn straight into the output are named).
    bool hidden(const Node& n) const { return !nodes_.empty() && nodes_.count(&n); }
    // A container's own graphics that are hidden (its children may not be).
    bool hidden(const Graphics& g) const { return !graphics_.empty() && graphics_.count(&g); }
    size_t hiddenCount() const { return nodes_.size() + graphics_.size(); }

private:
    struct Entry {
        const Node* node = nullptr;        // a subtree or leaf
        const Graphics* graphics = nullptr;  // or a container's own graphics
        Box box;                           // every pixel it may touch
        int first = 0, last = 0;           // its draws in the draw order
    };
    struct Cover {
        int order;  // its place in the draw order
        Box box;
    };
    void visit(const Node& n, const Matrix& parentM, const ColorTransform& parentCt, int depth);
    void visitChildren(const Container& c, const Matrix& m, const ColorTransform& ct, int depth);
    // The pixels g may touch; its opaque rectangles become covers.
    Box addGraphics(const Graphics& g, const Matrix& m, const ColorTransform& ct);
    // Whether every pixel of b is covered by what is drawn after the draw numbered `after`.
    bool covered(const Box& b, int after) const;

    const std::unordered_set<const Node*>* masks_ = nullptr;
    Box output_;
    double scaleX_ = 1, scaleY_ = 1;
    int order_ = 0;
    ColorTransform ct_;
    std::vector<Entry> entries_;
    std::vector<Cover> covers_;
    std::unordered_set<const Node*> nodes_;
    std::unordered_set<const Graphics*> graphics_;
};

}  // namespace rt::render
