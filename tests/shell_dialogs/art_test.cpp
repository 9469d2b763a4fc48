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

// The captions' and the dialog's instance names are checked with every class's contract (tests/app).

TEST_F(ArtFixture, DialogHoldsItsFormsButtonsAndTexts) {
    EXPECT_TRUE(rt::art::library().has("ShakeUi"));
    // Pressed buttons have a "down" frame.
    for (const char* b : {"exit_yes_1547", "exit_no_1548", "ok_button_1544"})
        EXPECT_EQ(rt::art::library().find(b)->totalFrames(), 2) << b;
}

}  // namespace
