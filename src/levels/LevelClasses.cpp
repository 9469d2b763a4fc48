#include "levels/LevelClasses.h"

#include "levels/level1/level1.h"
#include "levels/level1/zgtfcgujhhk_289.h"
#include "levels/level2/gfgbf_389.h"
#include "levels/level2/level2.h"
#include "levels/level7/cxhhgg_1254.h"
#include "levels/level7/cxzfgg_1204.h"
#include "levels/level7/level7.h"
#include "levels/level8/Symbol32_1328.h"
#include "levels/level8/cvxhg_1270.h"
#include "levels/level8/cxgg_1314.h"
#include "levels/level8/level8.h"
#include "runtime/art/Link.h"

namespace levels {

void registerLevelClasses() {
    rt::art::link<level1::level1>("level1");
    rt::art::link<level1::zgtfcgujhhk_289>("zgtfcgujhhk_289");
    rt::art::link<level2::level2>("level2");
    rt::art::link<level2::gfgbf_389>("gfgbf_389");
    rt::art::link<level7::level7>("level7");
    rt::art::link<level7::cxzfgg_1204>("cxzfgg_1204");
    rt::art::link<level7::cxhhgg_1254>("cxhhgg_1254");
    rt::art::link<level8::level8>("level8");
    rt::art::link<level8::cvxhg_1270>("cvxhg_1270");
    rt::art::link<level8::cxgg_1314>("cxgg_1314");
    rt::art::link<level8::Symbol32_1328>("Symbol32_1328");
}

}  // namespace levels
