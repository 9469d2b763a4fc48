#include <cstdlib>

#include "adverts/AdMobAsV3.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"
#include "shell/RateBoxExample.h"
#include "shell/main.h"

// The menu (frame 2), the mode choice (3), the second level set (4) and the first level map (5).
namespace shell {

namespace {

using rt::PointerEvent;

// The first map's entries in reveal order, with their captions and unlock thresholds.
struct MapEntry {
    const char* icon;
    const char* caption;
    double unlockAt;
};
// All six icons in artwork order (levl7 and tx4 are never revealed).
const char* const kMapIcons[6] = {"levl1", "levl3", "levl6", "levl7", "levl8", "levl9"};
const double kMapUnlock[6] = {1, 3, 6, 7, 7, 9};
const char* const kMapCaptions[6] = {"tx1", "tx2", "tx3", "tx4", "tx5", "tx6"};
// Reveal order: index into kMapIcons and the caption that fades in beside it.
const MapEntry kReveal[5] = {{"levl1", "tx1", 1}, {"levl3", "tx2", 3}, {"levl6", "tx3", 6},
                             {"levl8", "tx5", 7}, {"levl9", "tx6", 9}};

int iconIndex(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kMapIcons[i]) return i;
    return -1;
}

// The number after "levl" in an instance name; 0 when there is none.
int levelNumberOf(const rt::Event& e) {
    auto* n = dynamic_cast<rt::Node*>(e.currentTarget());
    if (!n) return 0;
    const std::string& name = n->name();
    if (name.rfind("levl", 0) != 0) return 0;
    return std::atoi(name.c_str() + 4);
}

// Shows the unlocked look, the hand cursor, and binds the press.
void unlockIcon(main& m, const std::shared_ptr<rt::Clip>& icon, void (main::*fn)(rt::Event&)) {
    if (!icon) return;
    icon->goTo(2);
    icon->setButtonMode(true);
    icon->addEventListener(PointerEvent::MOUSE_DOWN, &m, fn);
}

}  // namespace

// ---- menu ----

void main::frame2() {
    stop();
    if (auto b = more_bt1()) b->setVisible(false);

    auto play = art("play_btn");
    if (play) play->setScale(0);
    if (auto more = art("more_bt")) more->setScale(0);
    if (play) {
        tween(play, 1.0, {{"scaleX", 1}, {"scaleY", 1}}, [this] { fun(); });
    }

    menuMusicRule();

    if (adMob && adMob->isSupported() && rateBox) {
        if (rateBox->areRatingConditionsMet() && !rateBox->didRateCurrentVersion()) rateBox->showRatingDialog();
        rateBox->incrementEventCounter();
    }
    countPlay += 1;
    if (rateBox) {
        if (auto rate = art("rateus_btn")) {
            rate->setVisible(countPlay > 1 && !rateBox->didRateCurrentVersion() &&
                             !rateBox->isRatingControllerLimitReached());
        }
    }
}

void main::fun() {
    if (auto play = art("play_btn")) {
        play->setButtonMode(true);
        play->addEventListener(PointerEvent::MOUSE_DOWN, this, &main::playBtnDown);
    }
}

void main::playBtnDown(rt::Event& e) {
    if (adMob && adMob->isSupported()) {
        activateSound(false);
        preloaderActive = 1;
        adMob->addEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED, this, &main::playGoOn);
        adMob->addEventListener(adverts::AdMobAsV3::FAILED_LOAD, this, &main::playGoOn);
        adMob->showInterstitialAd(true);
    } else {
        playGoOn(e);
    }
}

void main::playGoOn(rt::Event&) {
    if (adMob && adMob->isSupported() && adMob->hasEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED)) {
        preloaderActive = 0;
        adMob->removeEventListener(adverts::AdMobAsV3::SCREEN_DISMISSED, this, &main::playGoOn);
        adMob->removeEventListener(adverts::AdMobAsV3::FAILED_LOAD, this, &main::playGoOn);
        activateSound(true);
    }
    goTo("gamestart");
}

// ---- mode choice and second level set (no control of the game leads here) ----

void main::frame3() {
    // This frame's script does not stop the timeline.
    if (auto b = art("level1")) b->addEventListener(PointerEvent::MOUSE_DOWN, this, &main::level1playfun);
    if (auto b = art("level2")) b->addEventListener(PointerEvent::MOUSE_DOWN, this, &main::level2playfun);
}

void main::level1playfun(rt::Event&) {
    selvar1 = true;
    selvar2 = false;
    goTo("gamestart");
}

void main::level2playfun(rt::Event&) {
    selvar1 = false;
    selvar2 = true;
    goTo("gamestart1");
}

void main::frame4() {
    stop();
    const char* names[3] = {"levl1", "levl2", "levl3"};
    for (int i = 0; i < 3; ++i) {
        if (selectCnt1 >= i + 1) unlockIcon(*this, art(names[i]), &main::levelSelected);
    }
    menuMusicRule();
}

// ---- first level map ----

void main::frame5() {
    stop();
    if (auto p = stopPanel()) p->setVisible(true);
    auto map = screen_mc();
    if (!map) {
        rt::log::trace("[main] the level map screen_mc is missing on frame 5");
        menuMusicRule();
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (auto icon = map->child<rt::Node>(kMapIcons[i])) {
            mapScaleX_[i] = icon->scaleX();
            mapScaleY_[i] = icon->scaleY();
        }
    }
    map->cacheAsBitmap = true;
    for (int i = 0; i < 6; ++i) {
        if (auto icon = map->child<rt::Node>(kMapIcons[i])) icon->setScale(0);
        if (auto cap = map->child<rt::Node>(kMapCaptions[i])) cap->setAlpha(0);
    }
    reveal(map);
    for (int i = 0; i < 6; ++i) {
        if (selectCnt >= kMapUnlock[i]) unlockIcon(*this, map->child<rt::Clip>(kMapIcons[i]), &main::levelSelected);
    }
    menuMusicRule();
}

void main::reveal(const std::shared_ptr<rt::Clip>& map) {
    // The can slides in, then the icons grow back one after another as their captions fade in, then
    // the unlocked icons pulse.
    auto chain = sequence();
    if (auto can = map->child<rt::Node>("can")) chain->to(can, 2.0, {{"x", -8}, {"y", 49}});
    for (const MapEntry& e : kReveal) {
        int i = iconIndex(e.icon);
        auto cap = map->child<rt::Node>(e.caption);
        chain->call([this, cap] {
            if (cap) tween(cap, 2.0, {{"alpha", 1}});
        });
        if (auto icon = map->child<rt::Node>(e.icon))
            chain->to(icon, 1.0, {{"scaleX", mapScaleX_[i]}, {"scaleY", mapScaleY_[i]}});
    }
    std::weak_ptr<rt::Clip> weakMap = map;
    chain->call([this, weakMap] {
        auto m = weakMap.lock();
        if (!m) return;
        if (auto p = stopPanel()) p->setVisible(false);
        for (const MapEntry& e : kReveal) {
            if (selectCnt < e.unlockAt) continue;
            auto icon = m->child<rt::Node>(e.icon);
            if (!icon) continue;
            tween(icon, 0.5, {{"scaleX", icon->scaleX() + 0.03}, {"scaleY", icon->scaleY() + 0.03}},
                  rt::anim::TweenOptions{.repeat = -1, .yoyo = true, .repeatDelay = 0.2});
        }
    });
}

void main::levelSelected(rt::Event& e) {
    lev = levelNumberOf(e);
    if (selvar2) lev += 7;
    if (lev == 8) lev = 7;
    goTo("addlevel");
}

}  // namespace shell
