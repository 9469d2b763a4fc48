// The caption and dialog art loads and holds every child that the classes reach.
#include <gtest/gtest.h>

#include "runtime/art/Art.h"
#include "runtime/device/Runtime.h"
#include "shell/CaptionClip.h"
#include "shell/LeaveUi.h"

namespace {

const char* kCaptions[] = {"sdyhtygk_22", "vbgcopy6_233", "vgtyh_368",  "aefrrdxuj_673",      "stdgdg_1002",
                           "gvngh_1078",  "copiesdyhtygk_1194", "hggh_1195", "hnhb_1268", "awwsyh_1524"};

struct ArtFixture : ::testing::Test {
    void SetUp() override {
        auto& lib = rt::art::library();
        lib.clear();
        for (const char* f : {"captions.json", "dialogs.json"}) {
            auto r = lib.loadFile(rt::assetDirectory() + "/art/shell/" + f);
            ASSERT_TRUE(r.ok()) << r.text();
        }
    }
    void TearDown() override { rt::art::library().clear(); }
};

TEST_F(ArtFixture, CaptionsHoldTheirTextAndParts) {
    for (const char* c : kCaptions)
        EXPECT_TRUE(rt::art::checkRequiredChildren(c, shell::CaptionClip::requiredChildren()).empty()) << c;
    EXPECT_TRUE(rt::art::checkRequiredChildren("aefrrdxuj_673", {"indoor", "out_bt"}).empty());
    EXPECT_TRUE(rt::art::checkRequiredChildren("stdgdg_1002", {"big"}).empty());
}

}  // namespace
