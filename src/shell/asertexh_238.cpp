/*
 * Prepares the level icons and then reveals them. frame1 stores each drawn width, flattens the
 * icons, blanks the captions and schedules twfun two seconds later; meanwhile it already unlocks
 * icons by the parent's selectCnt. twfun widens the icons back to the stored widths in turn and
 * ends with the pulse. The order matters: twfun relies on the scales frame1 saved.
 */
#include "shell/asertexh_238.h"

#include "runtime/anim/Tween.h"
#include "runtime/input/Events.h"
#include "shell/main.h"

namespace shell {

namespace {

const char* const kIcons[6] = {"levl1", "levl3", "levl6", "levl7", "levl8", "levl9"};
const char* const kCaptions[6] = {"tx1", "tx2", "tx3", "tx4", "tx5", "tx6"};
// Runs parallel to kIcons: an icon is unlocked once the parent's selectCnt reaches its entry. A
// count of 6 unlocks levl1, levl3 and levl6.
const double kUnlockAt[6] = {1, 3, 6, 7, 7, 9};
// Reveal order as indexes into kIcons / kCaptions (levl7 and tx4 are never revealed).
const int kReveal[5] = {0, 1, 2, 4, 5};

}  // namespace

asertexh_238::asertexh_238() {
}

asertexh_238::~asertexh_238() = default;

rt::art::Contract<asertexh_238> asertexh_238::contract() {
    return {.children = {"levl1", "levl3", "levl6", "levl7", "levl8", "levl9", "tx1", "tx2", "tx3", "tx4", "tx5",
                         "tx6"},
            .scripts = {{1, &asertexh_238::frame1}, {2, &asertexh_238::frame2}}};
}

void asertexh_238::frame1() {
    // Pointers let one loop fill the six separate public fields.
    double* k[6] = {&k1, &k2, &k3, &k4, &k5, &k6};
    for (int i = 0; i < 6; ++i) {
        if (auto icon = child<rt::Node>(kIcons[i])) {
            *k[i] = icon->scaleX();
            // The width must be saved before this line, and the icon must be freshly drawn:
            // reading a flattened icon would store 0 and the reveal would end at no width.
            icon->setScaleX(0);
        }
        if (auto cap = child<rt::Node>(kCaptions[i])) cap->setAlpha(0);
    }
    // A later set-up takes over from an earlier one.
    cancel(revealDelay_);
    // Stops a running reveal from widening icons that have just been flattened.
    if (reveal_) reveal_->kill();
    revealDelay_ = after(2000, [this] {
        revealDelay_ = 0;
        twfun();
    });

    // Without a main timeline as direct parent there is no progress to compare, so all icons keep
    // their locked look.
    auto host = dynamic_cast<main*>(parent());
    if (!host) return;
    for (int i = 0; i < 6; ++i) {
        if (host->selectCnt < kUnlockAt[i]) continue;
        auto icon = child<rt::Clip>(kIcons[i]);
        if (!icon) continue;
        icon->goTo(2);
        icon->setButtonMode(true);
        // The press goes straight to the parent timeline; locked icons get no listener.
        icon->addEventListener(rt::PointerEvent::MOUSE_DOWN, host, &main::levelSelected1);
    }
}

void asertexh_238::frame2() { goTo(1); }

void asertexh_238::twfun() {
    // The icons grow back one after another as their captions fade in, then the unlocked ones pulse.
    if (reveal_) reveal_->kill();
    reveal_ = sequence();
    const double k[6] = {k1, k2, k3, k4, k5, k6};
    for (int i : kReveal) {
        auto cap = child<rt::Node>(kCaptions[i]);
        // The fade is started by a call rather than placed in the sequence, so its 1 s overlaps
        // the icon's 0.5 s and does not hold up the next icon.
        reveal_->call([this, cap] {
            if (cap) tween(cap, 1.0, {{"alpha", 1}});
        });
        if (auto icon = child<rt::Node>(kIcons[i])) reveal_->to(icon, 0.5, {{"scaleX", k[i]}});
    }
    // Appended last, so the pulse starts from the restored widths. The parent is looked up again
    // here, as the clip may have been moved since frame1.
    reveal_->call([this] {
        auto host = dynamic_cast<main*>(parent());
        if (!host) return;
        if (auto p = host->stopPanel()) p->setVisible(false);
        for (int i : kReveal) {
            if (host->selectCnt < kUnlockAt[i]) continue;
            auto icon = child<rt::Node>(kIcons[i]);
            if (!icon) continue;
            tween(icon, 0.5, {{"scaleX", icon->scaleX() + 0.03}, {"scaleY", icon->scaleY() + 0.03}},
                  rt::anim::TweenOptions{.repeat = -1, .yoyo = true, .repeatDelay = 0.2});
        }
    });
}

}  // namespace shell
