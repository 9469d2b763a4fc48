#pragma once
// One of the sorting scene's three baskets: it holds a copy (`obN`) of each piece of its group and
// the opening `hit`. It rests on frame 1 (shut, the look before play); the scene sends it to frame
// 30 when play starts, where it stops, hides its copies and stays open for the whole of play. Only
// an open basket takes a piece.
#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace levels::level5 {

class SortingBasket : public rt::Clip {
public:
    static constexpr int kOpenFrame = 30;

    SortingBasket(int first, int last) : first_(first), last_(last) {}
    // Pieces first..last belong here.
    bool holds(int piece) const { return piece >= first_ && piece <= last_; }
    bool isOpen() const { return currentFrame() == kOpenFrame; }
    int first() const { return first_; }
    int last() const { return last_; }

    static rt::art::Contract<SortingBasket> contractFor(int first, int last);

private:
    void hideCopies();

    int first_;
    int last_;
};

}  // namespace levels::level5
