/*
 * Shrinks a list of pieces to nothing, then queues one tween per piece on the owner's sequence, so
 * that they grow back in list order.
 */
#include "levels/common/GrowIn.h"

namespace levels::common {

std::vector<std::pair<double, double>> growInTurn(rt::Node& owner, const std::vector<std::shared_ptr<rt::Node>>& pieces,
                                                  double delaySecs, double eachSecs, std::function<void()> then) {
    std::vector<std::pair<double, double>> scales;
    auto chain = owner.sequence();
    if (delaySecs > 0) chain->wait(delaySecs);
    for (auto& p : pieces) {
        // A null piece keeps its place in the result as (1, 1) but takes no time in the chain.
        if (!p) {
            scales.emplace_back(1, 1);
            continue;
        }
        scales.emplace_back(p->scaleX(), p->scaleY());
        p->setScale(0);
        chain->to(p, eachSecs, {{"scaleX", scales.back().first}, {"scaleY", scales.back().second}});
    }
    if (then) chain->call(std::move(then));
    return scales;
}

}  // namespace levels::common
