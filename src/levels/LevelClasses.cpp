#include "levels/LevelClasses.h"

#include "levels/level1/level1.h"
#include "levels/level1/zgtfcgujhhk_289.h"
#include "levels/level2/gfgbf_389.h"
#include "levels/level2/level2.h"
#include "levels/level6/GarmentClip.h"
#include "levels/level6/dfdcopy9_210.h"
#include "levels/level6/level6.h"
#include "runtime/art/Link.h"

namespace levels {

void registerLevelClasses() {
    rt::art::link<level1::level1>("level1");
    rt::art::link<level1::zgtfcgujhhk_289>("zgtfcgujhhk_289");
    rt::art::link<level2::level2>("level2");
    rt::art::link<level2::gfgbf_389>("gfgbf_389");
    rt::art::link<level6::level6>("level6");
    rt::art::link<level6::dfdcopy9_210>("dfdcopy9_210");
    level6::GarmentClip::linkAll();
}

}  // namespace levels
