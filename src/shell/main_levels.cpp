#include <cstdlib>

#include "adverts/AdMobAsV3.h"
#include "runtime/anim/Tween.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"
#include "shell/RateBoxExample.h"
#include "shell/main.h"

// The play frame (6): one scene at a time in cont_mc, the three end-of-scene transitions and the
// picks on the in-play level map.
namespace shell {

namespace {

struct Spot {
    double x, y;
};
struct ButtonLayout {
    Spot music, effects, more;
};

ButtonLayout layoutFor(int lev) {
    if (lev == 2) return {{179, 79}, {58, 79}, {300, 70}};
    if (lev == 7) return {{913, 79}, {804, 79}, {688, 70}};
    return {{1207, 79}, {1086, 79}, {974, 78}};
}

void place(const std::shared_ptr<rt::Clip>& c, Spot s) {
    if (c) c->setPosition(s.x, s.y);
}

// Takes the scene out of the level container (when it is still there).
void takeDown(const std::shared_ptr<rt::Clip>& container, const std::shared_ptr<rt::Clip>& scene) {
    if (!scene) return;
    if (container && scene->parent() == container.get()) container->removeChild(scene.get());
    else scene->removeFromParent();
}

}  // namespace

bool main::advertsSupported() const { return adMob && adMob->isSupported(); }

void main::frame6() {
    stop();
    if (auto d = dis_screen1()) {
        d->setVisible(false);
        // The rub prompt only shows: rubs over the scene below it reach the scene.
        d->setMouseEnabled(false);
        d->setMouseChildren(false);
    }
    if (auto b = more_bt1()) {
        // The whole button answers, not only its caption (which stops the click it handles itself).
        b->setVisible(true);
        b->setButtonMode(true);
        b->addEventListener(rt::PointerEvent::CLICK, this, &main::btnLinkClick);
    }
    if (auto p = stopPanel()) p->setVisible(false);
    if (auto h = help_bt()) h->setPosition(-212, 110);
    if (auto a = anipanel()) a->setPosition(237, -214);
    if (auto s = mute_mc1()) s->setVisible(true);
    init();
    armSwitches(true);
    placeButtons();
    if (auto map = screen_mc()) map->cacheAsBitmap = true;
    if (auto curtain = screen_mc1()) curtain->cacheAsBitmap = true;
}

void main::placeButtons() {
    ButtonLayout l = layoutFor(lev);
    place(mute_mc(), l.music);
    place(mute_mc1(), l.effects);
    place(more_bt1(), l.more);
}

void main::init() {
    if (auto p = stopPanel()) p->setVisible(false);
    const std::string name = "level" + std::to_string(lev);
    std::shared_ptr<rt::Clip> scene;
    if (rt::art::classExists(name)) scene = rt::art::create<rt::Clip>(name);
    auto container = cont_mc();
    if (!scene || !container) {
        // No such scene (or nowhere to put it): say so and bring the level map back instead.
        rt::log::trace("[main] no scene class '" + name + "' to build; back to the level map");
        bgClip.reset();
        removefun();
        return;
    }
    bgClip = scene;
    container->addChild(scene);

    if (auto l = art("lepg")) {
        if (lev == 6) l->setPosition(0, 0);
        else l->setPosition(1612, 0);
    }
    placeButtons();

    if (lev == 8 && adMob && adMob->isSupported() && rateBox && !rateBox->didRateCurrentVersion() &&
        !rateBox->isRatingControllerLimitReached()) {
        rateBox->showRatingDialog();
    }
}

void main::removefun1() {
    if (auto p = stopPanel()) p->setVisible(true);
    auto curtain = screen_mc1();
    auto swap = [this] {
        if (auto p = stopPanel()) p->setVisible(false);
        auto container = cont_mc();
        takeDown(container, bgClip);
        bgClip.reset();
        if (container) container->removeChildren();
        init();
        if (auto c = screen_mc1()) tween(c, 2.0, {{"x", 641}, {"y", -448}});
        placeButtons();
    };
    if (curtain) tween(curtain, 2.0, {{"x", 641}, {"y", 396}}, swap);
    else swap();
}

void main::removefun2() {
    takeDown(cont_mc(), bgClip);
    bgClip.reset();
    after(10, [this] { init(); });
}

void main::removefun() {
    if (auto p = stopPanel()) p->setVisible(true);
    if (auto map = screen_mc()) {
        map->goTo(2);
        tween(map, 1.0, {{"x", 648}, {"y", 375}});
    }
    // The scene that ends now; a pick in the meantime builds another one, which stays.
    std::weak_ptr<rt::Clip> ending = bgClip;
    after(1000, [this, ending] {
        if (auto scene = ending.lock()) {
            takeDown(cont_mc(), scene);
            if (bgClip == scene) bgClip.reset();
        }
        if (auto p = stopPanel()) p->setVisible(false);
    });
}

void main::levelSelected1(rt::Event& e) {
    int n = 0;
    if (auto* node = dynamic_cast<rt::Node*>(e.currentTarget())) {
        const std::string& name = node->name();
        if (name.rfind("levl", 0) == 0) n = std::atoi(name.c_str() + 4);
    }
    lev = n == 8 ? 7 : n;
    adDisplay += 1;
    if (adMob && adMob->isSupported() && adDisplay % 2 == 0) {
        activateSound(false);
        preloaderActive = 1;
        adMob->addEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED, this, &main::playHdEvent);
        adMob->addEventListener(adverts::AdMobAsV3::FAILED_LOAD, this, &main::playHdEvent);
        adMob->showInterstitialAd(true);
    } else {
        playHd();
    }
}

void main::playHd(rt::Event*) {
    if (adMob && adMob->isSupported() && adMob->hasEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED)) {
        preloaderActive = 0;
        adMob->removeEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED, this, &main::playHdEvent);
        adMob->removeEventListener(adverts::AdMobAsV3::FAILED_LOAD, this, &main::playHdEvent);
        activateSound(true);
    }
    init();
    // Without a scene init brought the map back; it stays in view then.
    if (!bgClip) return;
    if (auto map = screen_mc()) {
        rt::anim::killTweensOf(map, {"x", "y"});
        map->setPosition(2288, 375);
    }
}

}  // namespace shell
