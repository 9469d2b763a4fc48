/*
 * Supplies the finale's own part of the shared dress-up play: it receives a page with an option,
 * or a button number, and turns it into frame changes on parts of the girl. Strip options jump
 * straight to a frame, while buttons step a part onward from where it stands. The small frame
 * helpers skip a part that was not found. Two flags record the first tap of the buttons whose
 * parts start on their last frame.
 */
#include "levels/level9/level9.h"

#include "runtime/core/Log.h"

namespace levels::level9 {

namespace {
// Parts that show their last frame until a choice is made.
const char* const kStartOnLast[] = {"design3", "design4", "design44", "design5", "design6", "design91", "design92",
                                    "eye1.design71", "eye2.design71"};

void toLast(const std::shared_ptr<rt::Clip>& c) {
    if (c) c->goTo(c->totalFrames());
}
void show(const std::shared_ptr<rt::Clip>& c, int frame) {
    if (c) c->goTo(frame);
}
void stepOn(const std::shared_ptr<rt::Clip>& c) {
    if (c) c->step();
}
}  // namespace

level9::level9()
    : DressUpScene({.categories = 9,
                    .options = 11,
                    .wipeSecs = 1,
                    .endButtons = {{"play_again", 992, {}}, {"more_bt", 992, {}}, {"rateus_btn", 992, {}}}}) {
    setName("level9");
    for (const char* part : kStartOnLast) toLast(girlPart(part));
    // Once the shell has taken the scene in, the hair follows the hairstyle scene's choice.
    after(0, [this] { hairPreset(); });
}

level9::~level9() = default;

rt::art::Contract<level9> level9::contract() {
    std::vector<std::string> v = {"bg", "gril", "panel", "panel.next_bt", "panel.prev_btn", "panel.obj",
                                  "Back_bt", "done_bt", "play_again", "more_bt", "rateus_btn", "lumosnestMc"};
    for (int n = 1; n <= 9; ++n) v.push_back("item" + std::to_string(n));
    for (int n = 1; n <= 6; ++n) v.push_back("panel.obj" + std::to_string(n));
    for (const char* part : {"design1", "design2", "design3", "design4", "design44", "design5", "design6", "design8",
                             "design91", "design92"})
        v.push_back(std::string("gril.") + part);
    for (const char* eye : {"eye1", "eye2"})
        for (int d = 71; d <= 74; ++d) v.push_back(std::string("gril.") + eye + ".design" + std::to_string(d));
    return {.children = v};
}

int level9::hairFrameFor(int hairpick) {
    switch (hairpick) {
        case 1: return 2;
        case 2: return 1;
        case 3:
        case 4:
        case 5: return hairpick;
        default: return 0;
    }
}

void level9::hairPreset() {
    auto* h = host();
    if (!h) {
        rt::log::trace("[levels] no host: level9 keeps the hair as placed");
        return;
    }
    // Frame 0 counts as false and leaves design2 alone: hairpick 1 shows frame 2, while hairpick 0
    // changes nothing.
    if (int frame = hairFrameFor(h->getHairpick())) show(girlPart("design2"), frame);
}

std::vector<std::shared_ptr<rt::Clip>> level9::eyes(const std::string& part) const {
    return {girlPart("eye1." + part), girlPart("eye2." + part)};
}

void level9::applyOption(int page, int option) {
    switch (page) {
        case 1: show(girlPart("design1"), option); break;
        case 2: show(girlPart("design2"), option); break;
        case 3:
        case 5:
        case 6: {
            auto part = girlPart("design" + std::to_string(page));
            // The wipe is called while the part still has its old frame; option 4 on page 6 then
            // puts design6 on frame 4.
            wipe(part);
            show(part, option);
            break;
        }
        case 4:
            // Only design4 is wiped; design44 takes the same option so that the pair stays on
            // matching frames.
            wipe(girlPart("design4"));
            show(girlPart("design4"), option);
            show(girlPart("design44"), option);
            break;
        default: break;  // pages 7 to 9 are never opened
    }
}

void level9::applyButton(int n) {
    switch (n) {
        case 1:
            // These parts start on their last frame, so the first tap goes to frame 1 and later
            // taps step from there. The flag is raised after the loop; raised inside it, the
            // second eye would step while the first goes to frame 1.
            for (auto& e : eyes("design71")) mvar2 ? stepOn(e) : show(e, 1);
            mvar2 = true;
            break;
        case 2: stepOn(girlPart("design8")); break;
        case 3:
            for (const char* part : {"design91", "design92"}) mvar1 ? stepOn(girlPart(part)) : show(girlPart(part), 1);
            mvar1 = true;
            break;
        case 4:
            // design73, like design74 and design72 below, is not put on its last frame at the
            // start, so it steps from the first tap without a flag.
            for (auto& e : eyes("design73")) stepOn(e);
            break;
        case 5:
            for (auto& e : eyes("design74")) stepOn(e);
            break;
        case 6:
            for (auto& e : eyes("design72")) stepOn(e);
            break;
        default: break;
    }
}

void level9::showChartboostNow() {
    auto* h = host();
    if (!h) return;
    h->setAdVisibility(false);
    h->showInterstitialAds();
}

}  // namespace levels::level9
