#include "levels/LevelClasses.h"

#include "levels/level1/level1.h"
#include "levels/level1/zgtfcgujhhk_289.h"
#include "levels/level2/gfgbf_389.h"
#include "levels/level2/level2.h"
#include "levels/level4/bgbh_747.h"
#include "levels/level4/dripFall.h"
#include "levels/level4/fgbvht_826.h"
#include "levels/level4/level4.h"
#include "levels/level5/gttg_884.h"
#include "levels/level5/hggyjh_899.h"
#include "levels/level5/hgjny_892.h"
#include "levels/level5/level5.h"
#include "levels/level5/srfgsxg_911.h"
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
    rt::art::link<level4::level4>("level4");
    rt::art::link<level4::fgbvht_826>("fgbvht_826");
    rt::art::link<level4::bgbh_747>("bgbh_747");
    rt::art::link<level4::dripFall>("dripFall");
    rt::art::link<level5::level5>("level5");
    rt::art::link<level5::srfgsxg_911>("srfgsxg_911");
    rt::art::link<level5::gttg_884>("gttg_884");
    rt::art::link<level5::hgjny_892>("hgjny_892");
    rt::art::link<level5::hggyjh_899>("hggyjh_899");
    rt::art::link<level6::level6>("level6");
    rt::art::link<level6::dfdcopy9_210>("dfdcopy9_210");
    level6::GarmentClip::linkAll();
}

}  // namespace levels
