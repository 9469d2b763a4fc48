/*
 * Drives the rate-us button from its first entry on the stage to the moment it hides.
 * onAddedToStage finds the main timeline's prompt, listens to its two events and settles the first
 * visibility; a click then goes through displayRating to the same prompt. The prompt is held only
 * weakly, so the button never prolongs its life.
 */
#include "shell/RateUsBtn.h"

#include "adverts/AdMobAsV3.h"
#include "runtime/core/Log.h"
#include "runtime/display/Node.h"
#include "runtime/input/Events.h"
#include "shell/RateBoxExample.h"
#include "shell/main.h"

namespace shell {

RateUsBtn::RateUsBtn() {
    stop();
    setButtonMode(true);
    setUseHandCursor(true);
    // Inner art takes no mouse events, so clicks and presses are aimed at the button itself.
    setMouseChildren(false);
    addEventListener(rt::events::ADDED_TO_STAGE, this, &RateUsBtn::onAddedToStage);
    addEventListener(rt::PointerEvent::CLICK, this, &RateUsBtn::onClick);
    addEventListener(rt::PointerEvent::MOUSE_DOWN, this, &RateUsBtn::onPress);
    addEventListener(rt::PointerEvent::MOUSE_UP, this, &RateUsBtn::onRelease);
    // Leaving the button counts as a release; otherwise a press dragged off it would stay on the
    // pressed frame.
    addEventListener(rt::PointerEvent::MOUSE_OUT, this, &RateUsBtn::onRelease);
}

RateUsBtn::~RateUsBtn() {
    if (auto p = listenedPrompt_.lock()) p->removeListenersOf(this);
}

// The button's own ancestors come first; the current timeline serves a button placed outside one.
std::shared_ptr<RateBoxExample> RateUsBtn::prompt() const {
    auto m = main::of(this);
    if (!m) m = main::current();
    return m ? m->rateBox : nullptr;
}

void RateUsBtn::onAddedToStage(rt::Event&) {
    // Runs once, so a later return to the stage cannot show a button that a rating has hidden.
    removeEventListener(rt::events::ADDED_TO_STAGE, this, &RateUsBtn::onAddedToStage);
    rt::log::trace("addStage on button rate us called");

    auto m = main::of(this);
    if (!m) m = main::current();
    auto box = m ? m->rateBox : nullptr;
    if (box) {
        box->addEventListener(RateBoxExample::DID_RATE, this, &RateUsBtn::onDidRate);
        box->addEventListener(RateBoxExample::REVIEW_LIMIT_REACHED, this, &RateUsBtn::onLimitReached);
        // Kept so that the destructor takes the listeners off this very prompt, whatever rateBox
        // holds by then.
        listenedPrompt_ = box;
    }
    setVisible(false);
    // Only with supported adverts do an earlier rating or a spent review limit hide the button;
    // otherwise it shows regardless.
    if (m && m->adMob && m->adMob->isSupported())
        setVisible(!(box && (box->didRateCurrentVersion() || box->isRatingControllerLimitReached())));
    else
        setVisible(true);
}

void RateUsBtn::displayRating(rt::Event*) {
    auto box = prompt();
    if (!box) return;
    rt::log::trace(std::string("did rate version ") + (box->didRateCurrentVersion() ? "true" : "false"));
    box->showRatingDialog();
}

void RateUsBtn::onClick(rt::Event& e) { displayRating(&e); }

void RateUsBtn::onPress(rt::Event&) {
    // Art with a single frame has no pressed look and stays where it is.
    if (totalFrames() >= 2) goTo(2);
}

void RateUsBtn::onRelease(rt::Event&) {
    if (currentFrame() != 1) goTo(1);
}

void RateUsBtn::onDidRate(rt::Event&) {
    rt::log::trace("did rate triggered");
    setVisible(false);
}

void RateUsBtn::onLimitReached(rt::Event&) { setVisible(false); }

}  // namespace shell
