/*
 * Holds the current set of promoted games and passes showing and hiding on to the view. The
 * constructor picks a storage place, measures the screen and loads the stored set; a later set
 * from the server replaces DATA, is written to the same place and may be laid out at once. The
 * view reads DATA, PIC and the screen ratio through its reference to this object, so these must be
 * ready before a redraw.
 */
#include "com/lumosnest/InterstitialAds.h"

#include <cmath>
#include <limits>

#include "com/lumosnest/InterstitialAdsView.h"
#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/MoreGamesApp.h"
#include "com/lumosnest/PicLoader.h"
#include "com/lumosnest/utils/Json.h"
#include "com/lumosnest/utils/Rights.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/files/TextFile.h"

namespace com::lumosnest {

namespace j = utils::json;
using utils::Rights;
namespace files = rt::files;

namespace {

const std::string kDataFile = InterstitialAds::DIRECTORY + "/data.jst";

void error(const std::string& what) {
    LumosNest::debugLog("\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): " + what);
}

// A set that can be shown: an object whose `games` is a non-empty list.
bool usable(const nlohmann::json& set) {
    const auto& games = j::member(set, "games");
    return games.is_array() && !games.empty();
}

}  // namespace

InterstitialAds::InterstitialAds(const std::string& key, ClickFun click) : key_(key) {
    // Documents is used only if the probe write succeeds. Without storage consent no probe is
    // written and place_ keeps its AppStorage default.
    if (Rights::storage())
        place_ = files::writeAll(files::Root::Documents, DIRECTORY + "/support.tss", "") ? files::Root::Documents
                                                                                          : files::Root::AppStorage;
    PIC = std::make_unique<PicLoader>(place_ == files::Root::Documents);
    // The stage's own shape cancels out: only the screen's shape counts.
    double w = rt::device::screenWidth(), h = rt::device::screenHeight();
    // Written as a negated test so that NaN fails it too, as well as zero and negative sizes;
    // calcRatio divides by the height.
    if (!(w > 0 && h > 0)) {
        w = rt::Stage::kDesignWidth;
        h = rt::Stage::kDesignHeight;
    }
    screenRatio_ = calcRatio(w, h);
    view_ = std::make_unique<View>(*this, std::move(click));
    if (Rights::storage()) {
        auto text = files::readTextFile(place_, kDataFile);
        if (text && !text->empty()) {
            auto doc = j::parse(*text);
            // A stored set that is not one the server could have sent is left unused.
            if (doc && usable(*doc)) DATA = std::move(*doc);
        }
    }
    // Harmless without a stored set: the view returns early when there are no games.
    view_->redraw();
}

InterstitialAds::~InterstitialAds() = default;

int InterstitialAds::calcRatio(double screenWidth, double screenHeight) {
    // A portrait screen of 1080 x 1920 has aspect 0.5625; divided by 1.3333 that is 0.4219, so the
    // result is 42.
    const double rf = screenWidth / screenHeight;
    const double r = rf / (static_cast<double>(DEFAULT_MC_WIDTH) / DEFAULT_MC_HEIGHT);
    // A hair over, so that exact shapes (16:9 is 133.33...) are not cut below their value.
    return static_cast<int>(std::floor(r * 100 + 1e-9));
}

// A null or unusable set is logged and dropped, leaving DATA and the stored file as they were.
void InterstitialAds::newGamesListFromServer(const nlohmann::json& set, bool redraw) {
    if (set.is_null()) {
        error("got NULL data!");
        return;
    }
    if (!usable(set)) {
        error("got corrupted data (!games or games total=0)!");
        return;
    }
    view_->markStale();
    DATA = set;
    if (Rights::storage()) files::writeTextFile(place_, kDataFile, DATA.dump());
    if (redraw) view_->redraw();
}

// A missing node, or one that is on no stage, also returns true although nothing is shown; false
// comes only from the view.
bool InterstitialAds::show(const std::shared_ptr<rt::Node>& dsp, int delayMilSec) {
    if (!dsp) return true;
    auto* stage = dsp->stage();
    if (!stage) return true;
    return view_->show(*stage, delayMilSec);
}

bool InterstitialAds::hide() {
    // Read before hiding, because hide() takes the interstitial off the stage.
    bool was = view_->up();
    view_->hide();
    return was;
}

std::string InterstitialAds::findNearestRatioJpg(const nlohmann::json& names, int ratio) {
    if (!names.is_array()) return {};
    std::string best;
    long long bestDistance = std::numeric_limits<long long>::max();
    // Walking backwards with a strict comparison lets the later of two equals win: for ratio 133,
    // names with 116 and 150 are both 17 away, and the one further down the list is returned.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!it->is_string()) continue;
        auto name = j::toText(*it);
        int r = 0;
        // The three digits start seven characters from the end, so "frame_150.png" yields "150". A
        // shorter name counts as ratio 0 but can still be chosen.
        if (name->size() >= 7) {
            const std::string digits = name->substr(name->size() - 7, 3);
            r = j::toInt(nlohmann::json(digits));
        }
        const long long d = std::llabs(static_cast<long long>(r) - ratio);
        if (d < bestDistance) {
            bestDistance = d;
            best = *name;
        }
    }
    return best;
}

bool InterstitialAds::isNewVersion(const std::string& newer, const std::string& stored) {
    return MoreGamesApp::isNewVersion(newer, stored);
}

}  // namespace com::lumosnest
