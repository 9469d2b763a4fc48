#pragma once
// Scene 7, caring for mum: five tools in a fixed order, each pressed, carried on the pointer and
// rubbed over the mother (`mom`, a cxzfgg_1204), whose frames move on by a fixed number of single
// steps for every pointer move that counts:
//
//   1 cream   tool 1 dipped into the pot (`cream`), dropped on mum, then moves over her: +2 to 105
//   2 wash    tool 2 dropped on mum, moves over her: +1 to 125 ("wat1"); 1 s later tool 2 comes back
//             on the pointer for moves over itself while it touches `mom.hitt`: 4 x (bar +1, mum +1)
//             until 172, then mum to 175 ("wat1" again)
//   3 scrub   tool 3 dropped on mum, who plays to 193 and hands back (`handmovefun`): +1 to 240
//   4 rinse   tool 4 carried, moves over it touching `hitt`: 2 x (bar +1, mum +1) to 290 ("wat1")
//   5 dry     tool 5 the same, 1 x to 340 ("dryy")
//
// The hint hand points at the tool to take; the shell's rub prompt shows during the rubs of steps
// 1 to 3. After step 5 Next comes up (`selectCnt1` 1 -> 2, stored); its press leads 500 ms later
// behind the curtain into scene 8. A carried tool let go away from its target stays on the pointer.
#include <memory>
#include <string>

#include "levels/common/PointerMoves.h"
#include "levels/common/ToolScene.h"
#include "runtime/art/Link.h"

namespace levels::level7 {

class level7 : public common::ToolScene {
public:
    level7();
    ~level7() override;

    static rt::art::Contract<level7> contract();
    // handmovefun (the mother's frame 193) and autovisiblefun1 (the pot's frame 10).
    bool callOperation(const std::string& op) override;
    // "nxtVar", "str" and "mys1" for tools and drive scripts, else the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- called by the scene's clips and timers ----
    void handmovefun();
    void autovisiblefun1();
    void tweenfun();
    void startFun();
    void visiblefun();

    // The rub under way.
    enum class Rub { none, cream, wash, wash2, scrub, rinse, dry };
    Rub rubbing() const { return rub_; }

    // ---- scene state ----
    int32_t nxtVar = 1;
    int32_t str = 0;
    std::shared_ptr<rt::Clip> dummy_mc;
    bool mys1 = false;

private:
    std::shared_ptr<rt::Clip> tool(int n) const;
    std::shared_ptr<rt::Clip> mom() const { return clip("mom"); }
    std::shared_ptr<rt::Node> node(std::string_view path) const { return find(path); }
    void itemfun1(const std::shared_ptr<rt::Clip>& item, int n);
    void itemfuns1();
    void dropOn(const std::shared_ptr<rt::Clip>& item, bool rubAfter);
    void startRub(Rub rub, const std::shared_ptr<rt::Node>& source);
    void itemmovefuns(int move);
    void counted();
    void endRub();
    void autohandfun();
    void comFun();
    void awaitDrop();

    common::PointerMoves moves_;
    Rub rub_ = Rub::none;
    rt::Connection release_;
};

}  // namespace levels::level7
