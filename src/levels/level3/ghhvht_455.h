#pragma once
// The washing machine's door and drum (`openDoor` of the machine). Its frames are the states of a
// load: shut and empty (1), open for load 1, 2, 3 (2, 7, 12), a dirty garment in the drum (3, 8, 13),
// shut over a load (4, 9, 14), shut on a washed load (5, 10, 15), open on the clean garment (6, 11,
// 16) and open and empty at the end (18). A tap area works on its own frame only and moves the door
// one frame on with the door's sound:
//
//   click1 on 1 -> 2 "dooropen"    click2 on 3 -> 4 "doorclose"   click5 on 5 -> 6 "dooropen"
//   click6 on 8 -> 9 "doorclose"   click10 on 10 -> 11 "dooropen" click11 on 13 -> 14 "doorclose"
//   click18 on 15 -> 16 "dooropen"
//
// Marked frames call the running scene: 2 hides its hint hand and calls `handFun`, 4, 9 and 14
// `liqhandFun`, 6, 11 and 16 `clothgiven`. The drum zones `f1`-`f3` (frames 2, 7, 12) and the clean
// garments `obj1`-`obj3` (frames 6, 11, 16) are the scene's to test and arm. The dryer's door is a
// twin that reports to its dryer instead (ghhvht_682).
#include "levels/common/Controls.h"
#include "levels/common/SceneClip.h"
#include "runtime/art/Link.h"
#include "runtime/display/Geometry.h"

namespace levels::level3 {

// Where the hint hand points at the door, in the space of the scene that shows it (the washing
// machine's and the dryer's doors stand at the same place).
namespace doorHint {
constexpr rt::Point shut{840, 540};         // the shut door
constexpr rt::Point opening{842, 560};      // the drum, while a load is carried in
constexpr rt::Point openLeaf{707, 504};     // the open door, to shut it
constexpr rt::Point loadOffered{842, 500};  // the load the open door offers
constexpr rt::Point parked{-600, 564};      // off the stage while the drum turns
}  // namespace doorHint

class ghhvht_455 : public common::SceneClip {
public:
    ghhvht_455();
    ~ghhvht_455() override;
    static rt::art::Contract<ghhvht_455> contract();

protected:
    // Frame 2: the door is open for load 1.
    virtual void opened();
    // Frames 4, 9, 14: the door is shut over a load.
    virtual void shutOverLoad();
    // Frames 6, 11, 16: the door is open on a washed load.
    virtual void loadOffered();

private:
    // Arms the tap area `name` of this frame: a tap while the door shows `frame` sounds and steps on.
    void armTap(const std::string& name, int frame, const std::string& sound);

    common::Controls taps_;
};

}  // namespace levels::level3
