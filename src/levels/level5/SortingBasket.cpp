/*
 * Builds a basket's child names and frame scripts from its range of pieces, and hides the copies
 * when it opens.
 */
#include "levels/level5/SortingBasket.h"

#include <string>

namespace levels::level5 {

// The range here only names children; `hideCopies` uses the constructor's, so a subclass must give
// both the same numbers.
rt::art::Contract<SortingBasket> SortingBasket::contractFor(int first, int last) {
    std::vector<std::string> names = {"hit"};
    for (int n = first; n <= last; ++n) names.push_back("ob" + std::to_string(n));
    return {.children = names,
            .scripts = {{1, [](SortingBasket& b) { b.stop(); }},
                        {kOpenFrame, [](SortingBasket& b) {
                             b.stop();
                             b.hideCopies();
                         }}}};
}

void SortingBasket::hideCopies() {
    for (int n = first_; n <= last_; ++n)
        if (auto ob = getChildByName("ob" + std::to_string(n))) ob->setVisible(false);
}

}  // namespace levels::level5
