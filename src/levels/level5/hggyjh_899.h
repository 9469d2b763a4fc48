#pragma once
// The sorting scene's third basket (`basket3`), for pieces 11-16.
#include "levels/level5/SortingBasket.h"

namespace levels::level5 {

class hggyjh_899 : public SortingBasket {
public:
    hggyjh_899() : SortingBasket(11, 16) {}
    static rt::art::Contract<SortingBasket> contract() { return contractFor(11, 16); }
};

}  // namespace levels::level5
