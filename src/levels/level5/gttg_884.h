#pragma once
// The sorting scene's first basket (`basket1`), for pieces 1-5.
#include "levels/level5/SortingBasket.h"

namespace levels::level5 {

class gttg_884 : public SortingBasket {
public:
    gttg_884() : SortingBasket(1, 5) {}
    static rt::art::Contract<SortingBasket> contract() { return contractFor(1, 5); }
};

}  // namespace levels::level5
