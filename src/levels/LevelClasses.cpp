#include "levels/LevelClasses.h"

#include "levels/level1/level1.h"
#include "levels/level1/zgtfcgujhhk_289.h"
#include "levels/level2/gfgbf_389.h"
#include "levels/level2/level2.h"
#include "levels/level71/dsyhfujh_1081.h"
#include "levels/level71/gdbfcjm_1084.h"
#include "levels/level71/level71.h"
#include "levels/level71/xbhvkmj_1094.h"
#include "levels/level71/xhfbgvjm_1102.h"
#include "levels/level71/xsdgbcfvjm_1128.h"
#include "levels/level71/zdgbcfvkjh__1111.h"
#include "levels/level71/zgvfcjn_1144.h"
#include "levels/level9/dsyhfujhcopy_1491.h"
#include "levels/level9/level9.h"
#include "runtime/art/Link.h"

namespace levels {

void registerLevelClasses() {
    rt::art::link<level1::level1>("level1");
    rt::art::link<level1::zgtfcgujhhk_289>("zgtfcgujhhk_289");
    rt::art::link<level2::level2>("level2");
    rt::art::link<level2::gfgbf_389>("gfgbf_389");
    rt::art::link<level9::level9>("level9");
    rt::art::link<level9::dsyhfujhcopy_1491>("dsyhfujhcopy_1491");
    // Built by no level choice (lev never becomes 71), but there for whoever asks for it by name.
    rt::art::link<level71::level71>("level71");
    rt::art::link<level71::dsyhfujh_1081>("dsyhfujh_1081");
    rt::art::link<level71::gdbfcjm_1084>("gdbfcjm_1084");
    rt::art::link<level71::xbhvkmj_1094>("xbhvkmj_1094");
    rt::art::link<level71::xhfbgvjm_1102>("xhfbgvjm_1102");
    rt::art::link<level71::xsdgbcfvjm_1128>("xsdgbcfvjm_1128");
    rt::art::link<level71::zdgbcfvkjh__1111>("zdgbcfvkjh__1111");
    rt::art::link<level71::zgvfcjn_1144>("zgvfcjn_1144");
}

}  // namespace levels
