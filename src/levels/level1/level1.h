#pragma once
// Scene 1, gathering: sixteen pieces of laundry in two rooms (frame "bg1": pieces 1-7 and the
// passage `bgg`; frame "bg2": pieces 8-16 and the back control `backb`) are dragged into the box.
// Idle hints point at a piece still to be gathered in the room shown; when room 1 is cleared its
// door glows and the hand points at the passage. Next leads behind the curtain into scene 2.
#include <array>
#include <memory>
#include <vector>

#include "runtime/art/Link.h"
#include "levels/common/DragDrop.h"
#include "levels/common/LevelBase.h"

namespace levels::level1 {

class level1 : public common::LevelBase {
public:
    level1();
    ~level1() override;

    // The tutorial's close: closes the panel; the first close starts play.
    void addevent() override;

    // Instance names the class uses, for the art check.
    static rt::art::Contract<level1> contract();
    // "count" (garments placed) for tools and drive scripts, else the clip's own properties.
    bool getProperty(std::string_view prop, rt::Value& out) const override;

    // ---- scene state ----
    int count = 0;
    // frv[n], n 1..16: piece n is in the box; frv[17]: the door glow of cleared room 1 was shown.
    std::array<bool, 18> frv{};
    bool helpvar1 = false;
    std::vector<int> genArray2;  // blank (0) at position 0, then the pieces not yet in the box
    std::vector<int32_t> genArray1;
    bool oneVar = false;
    rt::TimerId sid = 0, sid1 = 0, sid2 = 0;
    common::DragDrop drag;

private:
    void frame1();
    void frame2();
    bool inRoomShown(int piece) const;
    std::vector<std::shared_ptr<rt::Clip>> roomItems() const;
    void armRoom();
    void clearRoomGlows();
    void cancelHints();
    void scheduleHint(double ms);
    void hintFun();
    void onPickup(const std::shared_ptr<rt::Clip>& item);
    void onAccept(const std::shared_ptr<rt::Clip>& item);
    void onLanded(const std::shared_ptr<rt::Clip>& item, int piece);
    void onReturned(const std::shared_ptr<rt::Clip>& item);
    void complete();

    rt::Connection bggPress_;
    rt::Connection backPress_;
};

}  // namespace levels::level1
