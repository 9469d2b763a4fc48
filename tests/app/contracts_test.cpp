// Every class linked to the art, and every symbol a class attaches to itself, against the art as
// shipped: each instance name the class uses is placed, each frame script's frame or label exists.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "runtime/art/Art.h"
#include "runtime/device/Runtime.h"

namespace {

struct ShippedArt : ::testing::Test {
    void SetUp() override {
        auto& lib = rt::art::library();
        lib.clear();
        auto r = lib.loadDirectory(rt::assetDirectory() + "/art");
        ASSERT_TRUE(r.ok()) << r.text();
        washday::registerGameClasses();
    }
    void TearDown() override {
        rt::art::library().clear();
        rt::art::clearLinks();
    }
};

TEST_F(ShippedArt, EveryClassFindsWhatItNeedsInItsArt) {
    auto names = rt::art::contractNames();
    ASSERT_GT(names.size(), 20u);
    for (auto& name : names) {
        auto faults = rt::art::checkContract(name);
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
}

TEST_F(ShippedArt, EveryLinkedClassCanBeBuilt) {
    for (auto& name : rt::art::linkedNames()) EXPECT_TRUE(rt::art::create(name)) << name;
}

}  // namespace
