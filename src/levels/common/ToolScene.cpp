/*
 * Holds the shared steps of a scene whose tools are pressed one at a time. The single toolPress_
 * connection keeps that rule, as arming a tool drops the listener of the one before. recordScale()
 * must run before settle(), which tweens to zm1 and zm2 and would otherwise use their starting
 * value of 1. bringNext() moves the shell's counter at once, while the scene itself ends only
 * after the press on Next.
 */
#include "levels/common/ToolScene.h"

#include "levels/common/DragDrop.h"
#include "runtime/input/Events.h"

namespace levels::common {

void ToolScene::recordScale() {
    zm1 = scaleX();
    zm2 = scaleY();
}

void ToolScene::armTool(const std::shared_ptr<rt::Clip>& tool, ToolFn onPress) {
    if (!tool) return;
    if (auto hand = clip("hand_mc")) {
        setChildIndex(hand.get(), numChildren() - 1);
        pointHand(hand, tool->x(), tool->y() - 40);
    }
    setArmed(tool, true);
    // Held weakly, so the listener does not keep its own tool alive.
    std::weak_ptr<rt::Clip> weak = tool;
    toolPress_.disconnect();
    toolPress_ = listen(tool, rt::PointerEvent::MOUSE_DOWN, [this, weak, fn = std::move(onPress)](rt::Event&) {
        auto t = weak.lock();
        if (!t) return;
        if (auto hand = clip("hand_mc")) hand->setVisible(false);
        playSound("click");
        fn(t, DragDrop::numberOf(t->name(), "item"));
    });
}

void ToolScene::disarmTool(const std::shared_ptr<rt::Clip>& tool) {
    toolPress_.disconnect();
    if (tool) tool->setButtonMode(false);
}

void ToolScene::settle() {
    tween(shared(), 0.4, {{"x", 0}, {"y", 0}, {"scaleX", zm1}, {"scaleY", zm2}});
    if (auto* h = host())
        if (auto d = h->hostArt("dis_screen1")) d->setVisible(false);
}

void ToolScene::showPrompt() {
    auto* h = host();
    auto d = h ? h->hostArt("dis_screen1") : nullptr;
    if (!d) return;
    d->setVisible(true);
    d->goTo(1);
    if (auto pl = d->child<rt::Clip>("pl")) pl->playFrom(2);
}

void ToolScene::bringNext(int selectFrom, int selectTo, int nextLev, int shareNo, Transition t) {
    if (auto next = clip("next_bt")) {
        next->setVisible(true);
        std::weak_ptr<rt::Clip> weak = next;
        armOnce(next, [this, weak, nextLev, shareNo, t] {
            if (leaving_) return;
            // Set by the first press and not cleared again, so a second bringNext() cannot make
            // the scene finish twice.
            leaving_ = true;
            if (auto n = weak.lock()) {
                n->setVisible(false);
                setArmed(n, false);
            }
            after(500, [this, nextLev, shareNo, t] { finishScene(nextLev, shareNo, t); });
        });
    }
    if (auto* h = host()) {
        // With 2 and 3 passed in, a counter of 2 becomes 3 and one of 5 stays 5, so a replay does
        // not set progress back.
        if (h->getSelectCnt1() == selectFrom) h->setSelectCnt1(selectTo);
        h->incFun1();
    }
}

}  // namespace levels::common
