// The caption clips label themselves through the main timeline's table 10 ms after they show.
#include "DialogTestSupport.h"
#include "runtime/input/Events.h"
#include "shell/CaptionClip.h"

namespace {

struct CaptionRun : dlgtest::Run {
    CaptionRun() {
        EXPECT_EQ(artError, "");
        host->LOC = std::make_shared<localization::LocalizationGAMETITLE>();
        host->setMouseEnabled(false);
        host->setButtonMode(false);
    }
    // A caption built from its symbol, its text emptied, placed on the host at (x, y).
    std::shared_ptr<shell::CaptionClip> place(const std::string& symbol, double x = 640, double y = 384,
                                              rt::Container* parent = nullptr) {
        auto c = rt::art::create<shell::CaptionClip>(symbol);
        EXPECT_TRUE(c) << symbol;
        if (!c) return c;
        c->txt()->setText("");
        c->setPosition(x, y);
        (parent ? parent : host.get())->addChild(c);
        return c;
    }
};

TEST(Caption, EachLabelsItselfTenMillisecondsAfterItsFirstFrame) {
    struct Case {
        const char* symbol;
        const char* text;
        int maxLine;
    };
    const Case cases[] = {
        {"sdyhtygk_22", "PLAY", 2},     {"vbgcopy6_233", "HELP", 2}, {"vgtyh_368", "SKIP", 2},
        {"aefrrdxuj_673", "LEVEL", 2},  {"stdgdg_1002", "TAP", 2},   {"gvngh_1078", "BACK", 2},
        {"copiesdyhtygk_1194", "REPLAY", 2}, {"hggh_1195", "DONE", 2}, {"hnhb_1268", "NEXT", 2},
        {"awwsyh_1524", "MORE GAMES", 3},
    };
    CaptionRun r;
    std::vector<std::shared_ptr<shell::CaptionClip>> placed;
    for (const auto& c : cases) placed.push_back(r.place(c.symbol));
    r.h.tick();  // first frames run, delays start
    for (const auto& c : placed) EXPECT_EQ(c->txt()->text(), "");
    EXPECT_FALSE(r.host->buttonMode());
    r.h.advance(shell::CaptionClip::LABEL_DELAY_MS);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].symbol);
        EXPECT_EQ(placed[i]->txt()->text(), cases[i].text);
        EXPECT_EQ(placed[i]->maxLine(), cases[i].maxLine);
        EXPECT_FALSE(placed[i]->isPlaying());
    }
    EXPECT_TRUE(r.host->mouseEnabled());
    EXPECT_TRUE(r.host->buttonMode());
    // Set through the shell's own table: a change of language relabels them all.
    EXPECT_EQ(r.host->LOC->redrawListSize(), placed.size());
}

TEST(Caption, OffTheTreeWhenTheDelayEndsDoesNothing) {
    CaptionRun r;
    auto removed = r.place("hnhb_1268");
    auto dropped = r.place("hggh_1195");
    r.h.tick();
    removed->removeFromParent();
    dropped->removeFromParent();
    std::weak_ptr<shell::CaptionClip> gone = dropped;
    dropped.reset();
    EXPECT_TRUE(gone.expired());
    r.h.advance(50);
    EXPECT_EQ(removed->txt()->text(), "");
    EXPECT_FALSE(r.host->buttonMode());
    EXPECT_EQ(r.host->LOC->redrawListSize(), 0u);
    // Called by hand with no display root: still nothing.
    removed->localFun();
    EXPECT_EQ(removed->txt()->text(), "");
}

TEST(Caption, MoreGamesClickReachesTheLinkHandlerOncePerTap) {
    CaptionRun r;
    // Inside a button that also calls the handler on a click: the handler stops the click.
    auto button = std::make_shared<rt::Clip>();
    button->setPosition(300, 300);
    r.host->addChild(button);
    std::weak_ptr<shell::main> weakHost = r.host;
    button->on(rt::PointerEvent::CLICK, [weakHost](rt::Event& e) {
        if (auto m = weakHost.lock()) m->btnLinkHandler(&e);
    });
    auto more = r.place("awwsyh_1524", 0, 0, button.get());
    auto alone = r.place("awwsyh_1524", 900, 500);
    r.h.tick();
    r.h.advance(20);
    ASSERT_EQ(more->txt()->text(), "MORE GAMES");
    rt::log::clear();
    r.tapOn(*more->txt());
    EXPECT_EQ(dlgtest::Run::linesWith("btnLinkHandler called"), 1);
    r.tapOn(*alone->txt());
    EXPECT_EQ(dlgtest::Run::linesWith("btnLinkHandler called"), 2);

    // Another caption does not listen to clicks.
    auto play = r.place("sdyhtygk_22", 640, 600);
    r.h.tick();
    r.h.advance(20);
    r.tapOn(*play->txt());
    EXPECT_EQ(dlgtest::Run::linesWith("btnLinkHandler called"), 2);
}

}  // namespace
