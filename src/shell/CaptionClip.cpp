#include "shell/CaptionClip.h"

#include "runtime/core/Log.h"
#include "shell/main.h"

namespace shell {

namespace {
constexpr uint32_t kInk = 0x3D3A4B;
}

rt::art::Contract<CaptionClip> CaptionClip::contract() { return {.children = {"txt"}, .scripts = {{1, &CaptionClip::frame1}}}; }

CaptionClip::CaptionClip(std::string key, int maxLine) : key_(std::move(key)), maxLine_(maxLine) {
    // White bold captions read on any button with an ink glow around them.
    if (auto t = txt()) t->filters = {rt::Filter::glow(kInk, 1, 4, 4, 3)};
}

CaptionClip::~CaptionClip() = default;

std::shared_ptr<rt::TextField> CaptionClip::txt() const { return child<rt::TextField>("txt"); }

void CaptionClip::frame1() {
    stop();
    after(LABEL_DELAY_MS, [this] { localFun(); });
}

void CaptionClip::localFun() {
    // The display root: only a caption on the stage has one.
    if (!onStage()) return;
    auto root = main::of(this);
    if (!root) return;
    if (auto t = txt())
        root->locTx(t, key_, maxLine_, true, "caseUp");
    else
        rt::log::trace("[Caption] '" + name() + "' (" + key_ + ") has no text field 'txt'");
    root->setMouseEnabled(true);
    root->setButtonMode(true);
    labelled(*root);
}

}  // namespace shell
