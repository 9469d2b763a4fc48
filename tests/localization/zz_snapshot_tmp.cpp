/*
 * Draws the language picker of a German run at double size, with the pointer on it, into a picture
 * file.
 */
#include <gtest/gtest.h>
#include "LocTestSupport.h"
#include "localization/McComboBox.h"
TEST(TmpSnap, Picker) {
    loctest::LocRun run("de");
    localization::LocalizationGAMETITLE loc;
    auto p = loc.mcComboBox();
    p->setPosition(100, 700);
    p->setScale(2);
    run.h.stage().addChild(p);
    run.h.move(250, 720);
    run.h.tick(3);
    run.h.snapshot("/tmp/locsnap/picker.png");
}
