// The network-failure dialog: centred on the stage, its drawn texts, closed by a press on either
// button; every dialog closes itself.
#include "adverts/AdvertTestSupport.h"

#include "com/nnetwork/NNetwork.h"
#include "runtime/display/TextField.h"

namespace {

using com::nnetwork::NNetwork;
using Dialog = advtest::ManagerRun;

// The middle of the node's bounds, used by the tests as the stage point to press.
rt::Point centreOf(const rt::Node& n) {
    auto b = n.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

TEST_F(Dialog, ItIsCentredAndShowsItsDrawnTexts) {
    start();
    auto host = NNetwork::make(&h->stage());
    EXPECT_EQ(NNetwork::INS(), host);
    host->showDialog();
    auto d = host->dialog();
    ASSERT_EQ(d->parent(), &h->stage());
    EXPECT_DOUBLE_EQ(d->width(), 600);
    EXPECT_DOUBLE_EQ(d->height(), 300);
    // Centred on the 1280 x 768 stage: (1280 - 600) / 2 = 340 and (768 - 300) / 2 = 234.
    EXPECT_DOUBLE_EQ(d->x(), 340);
    EXPECT_DOUBLE_EQ(d->y(), 234);
    EXPECT_EQ(d->findAs<rt::TextField>("text_label")->text(), "Network connection failed");
    EXPECT_EQ(d->findAs<rt::TextField>("okBtn.ok_label")->text(), "OK");
    for (const char* b : {"closeBtn", "okBtn"}) EXPECT_GE(d->find(b)->width(), 96) << b;
}

TEST_F(Dialog, EitherButtonClosesItOnThePress) {
    start();
    for (const char* button : {"closeBtn", "okBtn"}) {
        SCOPED_TRACE(button);
        auto host = NNetwork::make(&h->stage());
        host->showDialog();
        // Taken while the dialog is still on the stage, since the press removes it.
        auto p = centreOf(*host->dialog()->find(button));
        // Without this the second round would find the "closeGui" line of the first.
        rt::log::clear();
        h->press(p.x, p.y);
        EXPECT_FALSE(host->dialog()->parent()) << "before the release";
        EXPECT_TRUE(rt::log::contains("closeGui"));
        h->release(p.x, p.y);
        host->closeDialog();  // closing a closed dialog does nothing
    }
}

// Both dialogs are centred, so one point hits the same button on either. The later dialog lies on
// top and takes the first tap; the second tap then reaches the earlier one. If a button closed
// whichever dialog was made last, the first dialog would stay on the stage after the second tap.
TEST_F(Dialog, EachDialogClosesItselfWhenAnotherCameLater) {
    start();
    auto first = NNetwork::make(&h->stage());
    first->showDialog();
    auto second = NNetwork::make(&h->stage());
    second->showDialog();
    auto p = centreOf(*first->dialog()->find("okBtn"));
    h->tap(p.x, p.y);
    EXPECT_FALSE(second->dialog()->parent());
    EXPECT_TRUE(first->dialog()->parent());
    h->tap(p.x, p.y);
    EXPECT_FALSE(first->dialog()->parent()) << "the earlier dialog can still be closed";
}

}  // namespace
