/*
 * Ties C++ classes to symbol names, so that a clip made by name gets the class with its behaviour.
 * One function makes a flat run of link calls, grouped by scene: the scene's own class first, then
 * the clips that belong to it. No call passes a result to another. In the direct calls the symbol
 * string repeats the class name without its namespace, so the two have to be changed together.
 */
#include "levels/LevelClasses.h"

#include "levels/dryclothh/dryclothh.h"
#include "levels/dryclothh/ghhvht_682.h"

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
#include "levels/level3/cvf_434.h"
#include "levels/level3/cvf_495.h"
#include "levels/level3/cvfcopy3_623.h"
#include "levels/level3/cvfcopy_583.h"
#include "levels/level3/ed6y5r_617.h"
#include "levels/level3/gfgvff_615.h"
#include "levels/level3/ghhvht_455.h"
#include "levels/level3/level3.h"
#include "levels/level3/qrs3e6y_419.h"
#include "levels/level3/tgfdcyhgtyijk_536.h"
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
#include "levels/level7/cxhhgg_1254.h"
#include "levels/level7/cxzfgg_1204.h"
#include "levels/level7/level7.h"
#include "levels/level8/Symbol32_1328.h"
#include "levels/level8/cvxhg_1270.h"
#include "levels/level8/cxgg_1314.h"
#include "levels/level8/level8.h"
#include "runtime/art/Link.h"

namespace levels {

// A new clip class needs its header included above and a line here. The compiler checks the class
// but not the string, so a mistyped symbol name still builds and the class is then linked to the
// wrong name.
void registerLevelClasses() {
    rt::art::link<level1::level1>("level1");
    // The number is part of the symbol name, not a version to tidy away: the string has to match
    // the name under which the art is asked for.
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
    // The one entry that does not list its symbols here: GarmentClip makes its own links in
    // linkAll(), so a change to the garments' symbols belongs in that class.
    level6::GarmentClip::linkAll();
    rt::art::link<level3::level3>("level3");
    rt::art::link<level3::tgfdcyhgtyijk_536>("tgfdcyhgtyijk_536");
    rt::art::link<level3::ghhvht_455>("ghhvht_455");
    // Four of this scene's symbols begin with `cvf` and differ in the `copy` part and the number,
    // so compare the whole string when editing one.
    rt::art::link<level3::cvf_495>("cvf_495");
    rt::art::link<level3::cvfcopy3_623>("cvfcopy3_623");
    rt::art::link<level3::cvf_434>("cvf_434");
    rt::art::link<level3::cvfcopy_583>("cvfcopy_583");
    rt::art::link<level3::gfgvff_615>("gfgvff_615");
    rt::art::link<level3::ed6y5r_617>("ed6y5r_617");
    rt::art::link<level3::qrs3e6y_419>("qrs3e6y_419");
    rt::art::link<dryclothh::dryclothh>("dryclothh");
    // Shares its prefix with level3::ghhvht_455; the number alone keeps the two symbol strings
    // apart.
    rt::art::link<dryclothh::ghhvht_682>("ghhvht_682");
    rt::art::link<level9::level9>("level9");
    rt::art::link<level9::dsyhfujhcopy_1491>("dsyhfujhcopy_1491");
    // Built by no level choice (lev never becomes 71), but there for whoever asks for it by name.
    rt::art::link<level71::level71>("level71");
    rt::art::link<level71::dsyhfujh_1081>("dsyhfujh_1081");
    rt::art::link<level71::gdbfcjm_1084>("gdbfcjm_1084");
    rt::art::link<level71::xbhvkmj_1094>("xbhvkmj_1094");
    rt::art::link<level71::xhfbgvjm_1102>("xhfbgvjm_1102");
    rt::art::link<level71::xsdgbcfvjm_1128>("xsdgbcfvjm_1128");
    // Two underscores stand before the number, in the class name and in the string alike.
    rt::art::link<level71::zdgbcfvkjh__1111>("zdgbcfvkjh__1111");
    rt::art::link<level71::zgvfcjn_1144>("zgvfcjn_1144");
    rt::art::link<level7::level7>("level7");
    rt::art::link<level7::cxzfgg_1204>("cxzfgg_1204");
    rt::art::link<level7::cxhhgg_1254>("cxhhgg_1254");
    rt::art::link<level8::level8>("level8");
    rt::art::link<level8::cvxhg_1270>("cvxhg_1270");
    rt::art::link<level8::cxgg_1314>("cxgg_1314");
    rt::art::link<level8::Symbol32_1328>("Symbol32_1328");
}

}  // namespace levels
