#pragma once
// What the care and hairstyle scenes share: tools used one after the other, each armed with the
// hint hand above it; a step that ends settles the scene back to its place and scale and hides the
// shell's rub prompt; after the last tool Next comes up, raises the shell's second counter
// `selectCnt1` from one value to the next (only from that one) and stores it, and its press leaves
// the scene 500 ms later.
#include <functional>
#include <memory>

#include "levels/common/LevelBase.h"

namespace levels::common {

class ToolScene : public LevelBase {
public:
    // The scene's scale, recorded when play starts.
    double zm1 = 1, zm2 = 1;

protected:
    // The pressed tool and its number (the digits after "item" in its instance name).
    using ToolFn = std::function<void(const std::shared_ptr<rt::Clip>&, int)>;

    void recordScale();
    // The hint hand `hand_mc` on top, 40 px above the tool; the tool answers one press at a time
    // (an earlier armed tool stops answering): the hand hides, "click" plays, onPress runs.
    void armTool(const std::shared_ptr<rt::Clip>& tool, ToolFn onPress);
    // The armed tool stops answering; it stays a pointer target (rubs hear moves over it).
    void disarmTool(const std::shared_ptr<rt::Clip>& tool);
    // Back to (0, 0) at the recorded scale in 0.4 s; the rub prompt `dis_screen1` hidden.
    void settle();
    // Shows the rub prompt: visible, on its frame 1, its hand `pl` playing from frame 2.
    void showPrompt();
    // Next comes up: `selectCnt1` from -> to (any other value stays), stored in every case; a press
    // hides Next and 500 ms later ends the scene (lev, share flag, transition), once.
    void bringNext(int selectFrom, int selectTo, int nextLev, int shareNo, Transition t);

private:
    rt::Connection toolPress_;
    bool leaving_ = false;
};

}  // namespace levels::common
