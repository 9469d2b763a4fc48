#pragma once
// What the cross-promotion fuzz targets share: a run with the more-games art, advertising
// consent that lets the library store and send, a recording link opener, and the checks that hold
// whatever the library was given.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "com/lumosnest/GameInfo.h"
#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/LumosnestClasses.h"
#include "com/lumosnest/MoreGamesApp.h"
#include "com/privacy/AdvertConsent.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/art/Library.h"
#include "runtime/device/LinkOpener.h"
#include "runtime/files/Roots.h"
#include "runtime/net/Net.h"
#include "runtime/testing/Harness.h"

namespace fuzz {

inline const std::string kGameKey = "0123456789abcdef0123456789abcdef";

// The input cut at each "\xff\xff" (the files and texts of one case).
inline std::vector<std::string> parts(const std::string& in) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t cut = in.find("\xff\xff", start);
        out.push_back(in.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) return out;
        start = cut + 2;
    }
}


struct LumosnestRun {
    rt::testing::Harness* harness = nullptr;  // made once, never destroyed
    std::shared_ptr<rt::Container> host;
    std::shared_ptr<rt::FakeLinkOpener> links = std::make_shared<rt::FakeLinkOpener>();

    void start() {
        quiet();
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.settings.gameKey = kGameKey;
        o.settings.crossPromoServer = "http://promo.test/";
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) {
            std::string dir = "/dev/shm/washday-fuzz-lumosnest-XXXXXX";
            if (mkdtemp(dir.data())) o.dataDir = dir;
        }
        std::string art = (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                           "assets/art/lumosnest/moregames.json")
                              .string();
        o.boot = [this, art](rt::Stage& stage) {
            rt::art::library().loadFile(art);
            com::lumosnest::registerLumosnestClasses();
            privacy::PrivacyPolicy::INS()->DEBUG_POPUP_ALWAYS_ASK_AGE = 1;
            privacy::PrivacyPolicy::INS()->init(std::make_shared<rt::Container>(), 1280, 768);
            privacy::AdvertConsent::init()->setTrackingId(std::string("fuzz-tracking-id"));
            host = std::make_shared<rt::Container>();
            stage.addChild(host);
        };
        harness = new rt::testing::Harness(std::move(o));
        if (!harness->ok()) fail("the harness does not start");
        rt::setLinkOpener(links);
        // Nothing leaves the process: a target that gives no answers of its own answers 404.
        rt::net::setTransport([](const rt::net::Request&, std::function<void(rt::net::Response)> done) {
            rt::net::Response r;
            r.status = 404;
            done(std::move(r));
        });
        quiet();
    }

    // Back to no library state and an empty cache.
    void clean() {
        com::lumosnest::LumosNest::reset();
        std::error_code ec;
        std::filesystem::remove_all(rt::files::roots().rootPath(rt::files::Root::Documents), ec);
        links->opened.clear();
    }

    // Every file of the run lies in app storage, in the installed-games folders of the documents and
    // the user folder, or in one of the library's folders of the documents (`allowed`, relative to
    // the documents), and no path climbs.
    static void checkFiles(std::initializer_list<const char*> allowed) {
        const auto data = rt::files::dataDirectory();
        for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
            if (!e.is_regular_file()) continue;
            std::string rel = std::filesystem::relative(e.path(), data).string();
            FUZZ_CHECK(rel.find("..") == std::string::npos);
            bool inPlace = rel.rfind("app-storage/", 0) == 0 || rel.rfind("user/corvalane/installedList/", 0) == 0 ||
                           rel.rfind("documents/corvalane/installedList/", 0) == 0;
            for (const char* a : allowed) inPlace = inPlace || rel.rfind(std::string("documents/") + a, 0) == 0;
            FUZZ_CHECK(inPlace);
        }
    }

    // The display list names each game once, under the key of its record; every link opened is a
    // web or store link; every file of the run lies in the store's folder or in the cache folder.
    void check(const com::lumosnest::MoreGamesApp& more) const {
        const auto& keys = more.viewList();
        for (size_t i = 0; i < keys.size(); ++i) {
            auto record = more.record(keys[i]);
            FUZZ_CHECK(record && record->key() == keys[i]);
            for (size_t j = 0; j < i; ++j) FUZZ_CHECK(keys[j] != keys[i]);
        }
        for (const auto& [url, window] : links->opened) FUZZ_CHECK(rt::isOpenableLink(url));
        checkFiles({"corvalane/moreApps/", "corvalane/interstitialAds/"});
    }
};

}  // namespace fuzz
