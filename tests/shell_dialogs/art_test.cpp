// The caption and dialog art loads and holds every child that the classes reach.
#include <gtest/gtest.h>

#include "runtime/art/Art.h"
#include "runtime/device/Runtime.h"
#include "shell/CaptionClip.h"
#include "shell/LeaveUi.h"

namespace {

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
    for (const char* c : {"sdyhtygk_22", "vbgcopy6_233", "vgtyh_368", "aefrrdxuj_673", "stdgdg_1002", "gvngh_1078",
                          "copiesdyhtygk_1194", "hggh_1195", "hnhb_1268", "awwsyh_1524"})
        EXPECT_EQ(rt::art::checkRequiredChildren(c, shell::CaptionClip::requiredChildren()),
                  std::vector<std::string>{})
            << c;
    EXPECT_EQ(rt::art::checkRequiredChildren("aefrrdxuj_673", {"indoor", "out_bt"}), std::vector<std::string>{});
    EXPECT_EQ(rt::art::checkRequiredChildren("stdgdg_1002", {"big"}), std::vector<std::string>{});
}

TEST_F(ArtFixture, DialogHoldsItsFormsButtonsAndTexts) {
    EXPECT_EQ(rt::art::checkRequiredChildren(shell::LeaveUi::SYMBOL, shell::LeaveUi::requiredChildren()),
              std::vector<std::string>{});
    EXPECT_EQ(rt::art::checkRequiredChildren("LeaveUi", {"leave_ui.exit", "leave_ui.leaveui_yes.yes",
                                                         "leave_ui.leaveui_no.no", "resume_ui.resume",
                                                         "resume_ui.leaveui_yes.ok"}),
              std::vector<std::string>{});
    EXPECT_TRUE(rt::art::library().has("ShakeUi"));
    // Pressed buttons have a "down" frame.
    for (const char* b : {"exit_yes_1547", "exit_no_1548", "ok_button_1544"})
        EXPECT_EQ(rt::art::library().find(b)->totalFrames(), 2) << b;
}

}  // namespace
