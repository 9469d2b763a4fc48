#pragma once
// A fresh headless run for string-table tests: empty stage, its own data directory (so its own
// language store), the picker art loaded and the data files read from tests/fixtures/strings.
#include <memory>
#include <string>

#include "com/lumosnest/localization/LocLUMOSNEST.h"
#include "localization/LocalizationGAMETITLE.h"
#include "localization/Registry.h"
#include "runtime/core/RunScope.h"
#include "localization/StringResources.h"
#include "runtime/art/Library.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"

namespace loctest {

inline rt::testing::HarnessOptions options(const std::string& osLanguage) {
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    o.settings.language = osLanguage;
    return o;
}

struct LocRun {
    explicit LocRun(const std::string& osLanguage = "de") : h(options(osLanguage)) {
        localization::setStringDirectory(WASHDAY_FIXTURE_DIR "/strings");
        rt::run::resetAll();
        auto& lib = rt::art::library();
        lib.clear();
        auto res = lib.loadDirectory(rt::assetDirectory() + "/art/localization");
        artError = res.text();
        rt::log::clear();
    }
    ~LocRun() {
        rt::run::resetAll();
        localization::setStringDirectory("");
    }
    // A later start of the game on the same data directory (the singletons are made afresh).
    void restart() {
        rt::run::resetAll();
        h.restart();
    }
    static std::string stored(const std::string& key = "loc") {
        auto v = rt::store::Store::open("localization").get(key);
        return v && v->isText() ? v->asText() : std::string("<none>");
    }
    static void store(const std::string& key, rt::store::StoreValue v) {
        auto s = rt::store::Store::open("localization");
        s.set(key, std::move(v));
        s.flush();
    }

    rt::testing::Harness h;
    std::string artError;
};

// A text field of the given box and text size placed at (x, y) on the stage.
inline std::shared_ptr<rt::TextField> field(rt::Container& parent, double x, double y, double w, double h,
                                            double size = 20) {
    auto tf = std::make_shared<rt::TextField>();
    tf->setBox(w, h);
    tf->setPosition(x, y);
    rt::TextFormat f;
    f.size = size;
    tf->setDefaultTextFormat(f);
    parent.addChild(tf);
    return tf;
}

inline double sizeOf(const rt::TextField& tf) { return tf.getTextFormat().size.value_or(-1); }

}  // namespace loctest
