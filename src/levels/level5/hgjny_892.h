#pragma once
// The sorting scene's second basket (`basket2`), for pieces 6-10.
#include "levels/level5/SortingBasket.h"

namespace levels::level5 {

class hgjny_892 : public SortingBasket {
public:
    hgjny_892() : SortingBasket(6, 10) {}
    static rt::art::Contract<SortingBasket> contract() { return contractFor(6, 10); }
};

}  // namespace levels::level5
