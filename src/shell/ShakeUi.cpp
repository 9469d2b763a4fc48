/*
 * Sizes a notice at construction, then lets entering and leaving the stage do the rest. visibility
 * only adds it to or removes it from the host; the stage events that follow centre it, show it,
 * switch the host's banner and arm the closing click. Host and stage are held weakly, so both are
 * checked at each use.
 */
#include "shell/ShakeUi.h"

#include "adverts/AdMobAsV3.h"
#include "runtime/art/Library.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"
#include "shell/main.h"

namespace shell {

ShakeUi::ShakeUi(rt::Stage* stage, std::shared_ptr<rt::Clip> mc, int uiWidth, int uiHeight)
    : stage_(stage), host_(mc) {
    // Art already attached to the clip is kept; the library is searched only when there is none.
    if (!timeline()) {
        if (auto symbol = rt::art::Library::instance().find(SYMBOL))
            setTimeline(symbol);
        else
            rt::log::trace("[ShakeUi] no symbol '" + SYMBOL + "' in the art library: the notice draws nothing");
    }
    stop();
    // A single given side keeps the design's proportions: width 248 with height 0 gives 248 * 312
    // / 496 = 156. Fractions are cut off by the cast.
    if (uiWidth == 0 && uiHeight == 0) {
        width_ = DESIGN_WIDTH;
        height_ = DESIGN_HEIGHT;
    } else if (uiHeight == 0) {
        width_ = uiWidth;
        height_ = static_cast<int>(static_cast<double>(uiWidth) * DESIGN_HEIGHT / DESIGN_WIDTH);
    } else if (uiWidth == 0) {
        height_ = uiHeight;
        width_ = static_cast<int>(static_cast<double>(DESIGN_WIDTH) * uiHeight / DESIGN_HEIGHT);
    } else {
        width_ = uiWidth;
        height_ = uiHeight;
    }
    // Stays hidden until onAddedToStage has placed it.
    setVisible(false);
    // Drawn at the design size, so the scale gives exactly width by height.
    setScaleX(static_cast<double>(width_) / DESIGN_WIDTH);
    setScaleY(static_cast<double>(height_) / DESIGN_HEIGHT);
    addEventListener(rt::events::ADDED_TO_STAGE, this, &ShakeUi::onAddedToStage);
    addEventListener(rt::events::REMOVED_FROM_STAGE, this, &ShakeUi::onRemovedFromStage);
}

ShakeUi::~ShakeUi() = default;

void ShakeUi::visibility(bool show) {
    auto host = host_.lock();
    if (!host) return;
    if (show) {
        // Adding needs a shared owner to hand to the host, so a notice without one is not shown.
        if (isShared()) host->addChild(shared());
    } else if (parent() == host.get()) {
        host->removeChild(this);
    }
}

void ShakeUi::advertBanner(bool visible) const {
    // A host that is not a main timeline fails the cast and has no banner to switch.
    auto m = std::dynamic_pointer_cast<main>(host_.lock());
    if (m && m->adMob && m->adMob->isSupported()) m->adMob->setVisibility(visible);
}

void ShakeUi::onAddedToStage(rt::Event&) {
    // The stage size is read now, not at construction.
    const rt::Stage* s = stage_ ? stage_.get() : stage();
    double sw = s ? s->stageWidth() : rt::Stage::kDesignWidth;
    double sh = s ? s->stageHeight() : rt::Stage::kDesignHeight;
    // On a 1024 by 768 stage the design size lands at (1024 - 496) / 2 = 264 and (768 - 312) / 2 =
    // 228.
    setPosition((sw - width_) / 2, (sh - height_) / 2);
    setVisible(true);
    advertBanner(false);
    // Armed at every entry because onClick takes it off again.
    addEventListener(rt::PointerEvent::CLICK, this, &ShakeUi::onClick);
}

void ShakeUi::onClick(rt::Event&) {
    removeEventListener(rt::PointerEvent::CLICK, this, &ShakeUi::onClick);
    visibility(false);
}

// Leaving the stage by any route brings the banner back, not only the closing click.
void ShakeUi::onRemovedFromStage(rt::Event&) {
    setVisible(false);
    advertBanner(true);
}

}  // namespace shell
