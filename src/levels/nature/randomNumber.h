#pragma once
// The scenes' shuffle: every integer of a range once, in a random order that favours the middle of
// what is left at each pick (the callers' choices carry that bias on purpose).
#include <cstdint>
#include <vector>

namespace levels::nature {

class randomNumber {
public:
    randomNumber() = delete;
    // Each integer from startIndex to endIndex once (empty when endIndex < startIndex). Each pick
    // takes the element at floor(u * (n - 1) + 0.5) of the n left, u from rt::random().
    static std::vector<int32_t> generateRandom(int32_t startIndex, int32_t endIndex);
};

}  // namespace levels::nature
