// Popup scripts: parsed by a popup interpreter on a stage with the popup art, tapped in the middle,
// run for two frames, then closed with goto=game, as the consent gate would run a script from the
// maker's server. Checks that the flow can always end, that stored values keep the type of their
// prefix, that the name rule's two forms agree and that the consent report keeps one pair per
// value whatever the values hold.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "com/privacy/CtrlEU.h"
#include "com/privacy/PopupScript.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/art/Library.h"
#include "runtime/testing/Harness.h"

namespace {

// Made once and never destroyed: the run's singletons go with the process.
rt::testing::Harness* harness = nullptr;
int formsClosed = 0;

std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// A value read under its prefix has that prefix's type, or none.
bool typedAsItsPrefix(const std::string& name, const rt::Value& v) {
    if (v.isNone()) return true;
    auto prefix = privacy::script::prefixOf(name);
    if (!prefix) return false;
    if (*prefix == "int") return v.isInt();
    if (*prefix == "num") return v.isNumber();
    if (*prefix == "str") return v.isText();
    if (*prefix == "bol") return v.isBool();
    return false;
}

size_t count(const std::string& s, char c) {
    size_t n = 0;
    for (char x : s) n += x == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    o.settings.year = 2025;
    // Stores on a memory file system where there is one: every goto=game commits the table.
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) {
        std::string dir = "/dev/shm/washday-fuzz-popups-XXXXXX";
        if (mkdtemp(dir.data())) o.dataDir = dir;
    }
    std::string art = repositoryRoot() + "/assets/art/privacy/popups.json";
    o.boot = [art](rt::Stage&) { rt::art::library().loadFile(art); };
    harness = new rt::testing::Harness(std::move(o));
    if (!harness->ok()) fuzz::fail("the harness does not start");
    fuzz::quiet();
    privacy::PrivacyPolicy::INS()->allFormsClosedFun = [] { ++formsClosed; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string script = fuzz::text(data, size);
    auto ctrl = std::make_shared<privacy::CtrlEU>(false);
    harness->stage().addChild(ctrl);
    ctrl->setPosition(640, 384);
    ctrl->parse(script);
    FUZZ_CHECK(ctrl->element("this") == ctrl->curPopUp);
    // A tap on the popup's middle, then two frames.
    harness->tap(640, 420);
    harness->tick(2);
    int before = formsClosed;
    ctrl->gotoPopup("game");
    FUZZ_CHECK(formsClosed == before + 1);
    FUZZ_CHECK(!ctrl->frameLoopRunning());
    FUZZ_CHECK(ctrl->curPopUp->numChildren() == 0);

    size_t reported = 0;
    for (const auto& [name, value] : ctrl->values().entries()) {
        FUZZ_CHECK(typedAsItsPrefix(name, ctrl->getVal(name)));
        reported += name != "int_from_menu";
    }
    std::string query = ctrl->values().reportQuery();
    FUZZ_CHECK(reported == 0 ? query.empty() : count(query, '&') + 1 == reported && count(query, '=') == reported);

    auto top = privacy::script::split(script).top;
    if (top.size() <= 4096) {
        auto pairs = privacy::script::quotedPairs(top);
        size_t k = 0, open = std::string::npos;
        for (size_t i = 0; i < top.size(); ++i) {
            if (top[i] != '\'') continue;
            if (open == std::string::npos) {
                open = i;
            } else {
                FUZZ_CHECK(k < pairs.size() && pairs[k++].name == privacy::script::nameBefore(top, open));
                open = std::string::npos;
            }
        }
    }
    ctrl->removeFromParent();
    rt::log::clear();
    return 0;
}
