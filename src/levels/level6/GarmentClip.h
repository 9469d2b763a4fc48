#pragma once
// The ten garments that lie on the ironing board, one clip class driven by a table: garment k is
// the board's child `dd` on the board's frame k + 1. A clip shows the garment creased or smooth,
// has one frame per fold tap and ends on the folded garment `obj<k>`, which the player carries to
// the pile.
//
// A garment to iron (N frames) waits on frame 1 without taps (its crease overlay `sh` fades while
// the scene irons it); the scene sends it to frame 2, which calls the scene's `ironFun` and arms
// the tap; frames 3 to N - 1 arm the tap; frame N calls `clothfun`. A garment that is only folded
// (3 frames) arms the tap on frames 1 and 2 and calls `clothfun` on frame 3. Arming the tap means:
// `hit1` shows the hand cursor and a press on it moves the clip one frame on and stops there; each
// frame that arms it arms it anew, so a tap moves the clip exactly one frame.
#include <array>
#include <string>

#include "runtime/art/Link.h"
#include "levels/common/SceneClip.h"

namespace levels::level6 {

struct GarmentKind {
    int garment;         // 1..10
    const char* symbol;  // the clip's symbol
    bool toIron;         // carries `sh` and calls ironFun on frame 2
    int frames;          // the last frame calls clothfun
};

class GarmentClip : public common::SceneClip {
public:
    explicit GarmentClip(const GarmentKind& kind);
    ~GarmentClip() override;

    // The family in garment order.
    static const std::array<GarmentKind, 10>& family();
    // The garment's entry, none for a number outside 1..10.
    static const GarmentKind* kindOf(int garment);
    // Links the ten symbols to this class, each with its contract.
    static void linkAll();
    static rt::art::Contract<GarmentClip> contractFor(const GarmentKind& kind);

    const GarmentKind& kind() const { return kind_; }
    // Taps from the first armed frame to the folded garment.
    static int foldTaps(const GarmentKind& kind) { return kind.toIron ? kind.frames - 2 : kind.frames - 1; }

private:
    void armTap();
    void disarmTap();

    GarmentKind kind_;
    rt::Connection tap_;
};

}  // namespace levels::level6
