#pragma once
// A popup interpreter on the stage of a headless run with only the popup art loaded, in a fresh
// data directory (or a given one, to see what a later start restores).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "com/privacy/CtrlEU.h"
#include "com/privacy/PrivacyClasses.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/Runtime.h"
#include "runtime/testing/Harness.h"

namespace popuptest {

inline constexpr int kYear = 2025;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string sampleScript() {
    return readFile(std::string(WASHDAY_FIXTURE_DIR) + "/../../tools/devserver/content/consent-popups.txt");
}

struct Popups {
    std::unique_ptr<rt::testing::Harness> h;
    std::shared_ptr<privacy::CtrlEU> ctrl;

    explicit Popups(const std::string& dataDir = "", bool loadPrev = true) {
        rt::testing::HarnessOptions o;
        o.loadAssets = false;
        o.dataDir = dataDir;
        o.settings.year = kYear;
        o.boot = [](rt::Stage&) {
            rt::art::library().clear();
            auto r = rt::art::library().loadFile(rt::assetDirectory() + "/art/privacy/popups.json");
            EXPECT_TRUE(r.ok()) << r.text();
        };
        rt::run::resetAll();
        h = std::make_unique<rt::testing::Harness>(std::move(o));
        EXPECT_TRUE(h->ok()) << h->error();
        rt::log::clear();
        ctrl = std::make_shared<privacy::CtrlEU>(loadPrev);
        h->stage().addChild(ctrl);
        ctrl->setPosition(640, 384);
    }
    ~Popups() {
        if (ctrl) ctrl->removeFromParent();
        ctrl.reset();
        h.reset();
        rt::run::resetAll();
    }

    // The global value's type and text form: "int:1", "str:EU", "none" (present, no value),
    // "absent" (never written, or of no known prefix).
    std::string global(const std::string& name) const {
        if (!ctrl->values().contains(name)) return "absent";
        rt::Value v = ctrl->getVal(name);
        switch (v.type()) {
            case rt::Value::Type::None: return "none";
            case rt::Value::Type::Bool: return "bol:" + v.toText();
            case rt::Value::Type::Int: return "int:" + v.toText();
            case rt::Value::Type::Number: return "num:" + v.toText();
            case rt::Value::Type::Text: return "str:" + v.toText();
        }
        return "?";
    }
    void run(const std::string& commands) { ctrl->parseCmdList(commands); }
    template <class T = rt::Node>
    std::shared_ptr<T> el(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(ctrl->element(name));
    }
    // The stage centre of an element's child by path ("agebtns20_a.mc.b1").
    bool tap(const std::string& path) { return h->tap("ctrlEU.curPopUp." + path); }
    int faults() const {
        int n = 0;
        for (auto& line : rt::log::recent())
            if (line.rfind("[CtrlEU] ", 0) == 0 && line.find("\t") == std::string::npos) ++n;
        return n;
    }
};

}  // namespace popuptest
