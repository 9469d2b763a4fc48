/*
 * Counts pointer moves over one node or the whole stage and reports them to a set of handlers.
 * over() and anywhere() both start afresh through reset(), so one source is heard at a time.
 */
#include "levels/common/PointerMoves.h"

#include "levels/common/LevelBase.h"
#include "runtime/input/Events.h"

namespace levels::common {

PointerMoves::PointerMoves(LevelBase& scene) : scene_(scene) {}

PointerMoves::~PointerMoves() { conn_.disconnect(); }

void PointerMoves::reset(Handlers handlers) {
    conn_.disconnect();
    ++generation_;
    handlers_ = std::move(handlers);
    moves_ = 0;
    counted_ = 0;
}

void PointerMoves::over(const std::shared_ptr<rt::Node>& source, Handlers handlers) {
    reset(std::move(handlers));
    if (!source || scene_.takenDown()) return;
    conn_ = scene_.listen(source, rt::PointerEvent::MOUSE_MOVE, [this](rt::Event&) { heard(); });
}

void PointerMoves::anywhere(Handlers handlers) {
    reset(std::move(handlers));
    scene_.bindStage(rt::PointerEvent::MOUSE_MOVE, [this](rt::Event&) { heard(); }, conn_);
}

void PointerMoves::stop() {
    conn_.disconnect();
    ++generation_;
}

void PointerMoves::heard() {
    if (!active()) return;
    // reset() and stop() raise the generation. If onMove calls either, the numbers differ below
    // and this move is not counted against the new handlers.
    const unsigned gen = generation_;
    // The handlers may replace themselves; the ones of this move are kept until it is done.
    Handlers h = handlers_;
    ++moves_;
    if (h.onMove) h.onMove(moves_);
    if (gen != generation_) return;
    // Without a `counts` test each move that gets here is counted.
    if (h.counts && !h.counts()) return;
    ++counted_;
    if (h.onCounted) h.onCounted(counted_);
}

}  // namespace levels::common
