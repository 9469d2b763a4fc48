#pragma once
// Rubs, strokes and swipes count pointer-move events, not distance or time: every move event that
// reaches the source is one move, so a pointer that reports more events finishes sooner.
//
// over(node, ...) hears the moves over a node (its children's bubble up to it), anywhere(...) those
// anywhere on the stage. For each move, onMove(n) gets the number of moves heard so far (1 for the
// rub's first, counted or not); then, unless `counts` says no, onCounted(k) gets the number of
// counted moves. A handler may stop or restart the listening; the rest of that move is then
// dropped. The listening is the scene's own time: it ends when the scene is taken down.
#include <functional>
#include <memory>

#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Node.h"

namespace levels::common {

class LevelBase;

class PointerMoves {
public:
    struct Handlers {
        std::function<void(int move)> onMove = {};
        std::function<bool()> counts = {};  // none: every move counts
        std::function<void(int counted)> onCounted = {};
    };

    explicit PointerMoves(LevelBase& scene);
    ~PointerMoves();
    PointerMoves(const PointerMoves&) = delete;
    PointerMoves& operator=(const PointerMoves&) = delete;

    // Listens to the moves over `source` (replacing any earlier listening); counts start at 0.
    void over(const std::shared_ptr<rt::Node>& source, Handlers handlers);
    // Listens to the moves anywhere on the stage.
    void anywhere(Handlers handlers);
    void stop();

    bool active() const { return conn_.connected(); }
    int moves() const { return moves_; }
    int counted() const { return counted_; }

private:
    void reset(Handlers handlers);
    void heard();

    LevelBase& scene_;
    rt::Connection conn_;
    Handlers handlers_;
    int moves_ = 0;
    int counted_ = 0;
    unsigned generation_ = 0;
};

}  // namespace levels::common
