// The house interstitial's set as the server sends it and as "data.jst" holds it: the input is
// stored as the cache file, read at the start, then handed over as a set from the server and
// shown, run to its rest, tapped on its creative and shown and closed again. Checks that no cover
// or layer stays on the stage, that the game's children come back, and the files written.
#include "LumosnestRun.h"
#include "com/lumosnest/InterstitialAds.h"
#include "com/lumosnest/InterstitialAdsView.h"
#include "com/lumosnest/utils/Json.h"
#include "runtime/files/TextFile.h"

namespace {

fuzz::LumosnestRun run;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    run.start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using com::lumosnest::InterstitialAds;
    using com::lumosnest::LumosNest;
    const std::string text = fuzz::text(data, size);
    run.clean();
    rt::files::writeTextFile(rt::files::Root::Documents, InterstitialAds::DIRECTORY + "/data.jst", text);
    LumosNest::init(run.host, fuzz::kGameKey);
    LumosNest::initWithData(fuzz::kGameKey);
    auto ads = LumosNest::interstitialAds();
    FUZZ_CHECK(ads);
    if (auto set = com::lumosnest::utils::json::parse(text)) ads->newGamesListFromServer(*set, true);
    auto& stage = run.harness->stage();
    const int children = stage.numChildren();
    for (int round = 0; round < 2; ++round) {
        LumosNest::showInterstitialAds(run.host, 0);
        run.harness->tick(30);
        auto& view = ads->view();
        if (round == 0 && view.up()) {
            auto b = view.creative()->getBounds(nullptr);
            run.harness->tap(b.x + b.width / 2, b.y + b.height / 2);
        }
        view.hide();
        FUZZ_CHECK(!view.up());
        FUZZ_CHECK(stage.numChildren() == children);
        FUZZ_CHECK(run.host->visible());
    }
    FUZZ_CHECK(ads->view().bgAlphaNeed() >= 0 && ads->view().bgAlphaNeed() <= 1);
    for (const auto& [url, window] : run.links->opened) FUZZ_CHECK(rt::isOpenableLink(url));
    run.checkFiles({"corvalane/moreApps/", "corvalane/interstitialAds/", "lumosnest/interstitialAds/images/"});
    LumosNest::hide();
    rt::log::clear();
    return 0;
}
