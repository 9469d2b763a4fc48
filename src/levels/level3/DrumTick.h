#pragma once
// One tick of a turning drum, the body of the 75 ms interval of a wash (washing machine) and of a
// spin (dryer): it raises `count` and shows the machine's next drum frame (4, 5, 6, then 4 again).
// On the last tick `count` goes back to 0 and `count1` (turns done) rises; the tick still turns the
// drum, and the caller stops its interval and schedules its stop step.
#include <cstdint>

#include "runtime/display/Clip.h"

namespace levels::level3 {

constexpr double kDrumTickMs = 75;
constexpr int kDrumTicks = 20;  // 1.5 s

// True on the last tick.
inline bool drumTick(rt::Clip* machine, int32_t& count, int32_t& count1) {
    bool last = ++count == kDrumTicks;
    if (last) {
        count = 0;
        ++count1;
    }
    if (machine) machine->goTo(machine->currentFrame() >= 6 ? 4 : machine->currentFrame() + 1);
    return last;
}

}  // namespace levels::level3
