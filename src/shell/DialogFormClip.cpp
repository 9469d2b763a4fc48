#include "shell/DialogFormClip.h"

#include "localization/LocalizationGAMETITLE.h"
#include "localization/Registry.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"

namespace shell {

namespace {
constexpr uint32_t kInk = 0x3D3A4B;
const char* kTableClass = "LocalizationGAMETITLE";
}  // namespace

DialogFormClip::DialogFormClip(std::string fieldName, std::string key, std::string caseRule, bool pressLook)
    : fieldName_(std::move(fieldName)), key_(std::move(key)), caseRule_(std::move(caseRule)) {
    if (auto f = field()) f->filters = {rt::Filter::glow(kInk, 1, 4, 4, 3)};
    if (pressLook) {
        // The button answers as one piece: its frames draw new shapes, and a press that began on a
        // shape of the first frame must still end on the button to make a click.
        setMouseChildren(false);
        addEventListener(rt::PointerEvent::MOUSE_DOWN, this, &DialogFormClip::onDown);
        addEventListener(rt::PointerEvent::MOUSE_UP, this, &DialogFormClip::onUp);
        addEventListener(rt::PointerEvent::MOUSE_OUT, this, &DialogFormClip::onUp);
        addEventListener(rt::events::REMOVED_FROM_STAGE, this, &DialogFormClip::onUp);
    }
}

DialogFormClip::~DialogFormClip() = default;

std::shared_ptr<rt::TextField> DialogFormClip::field() const { return child<rt::TextField>(fieldName_); }

void DialogFormClip::frame1() {
    stop();
    // Frame 1 is shown again after each press; the label is set once.
    if (!labelled_) label();
}

void DialogFormClip::label() {
    labelled_ = true;
    auto f = field();
    if (!f) {
        rt::log::trace("[LEAVEUI] '" + name() + "' has no text field '" + fieldName_ + "' for " + key_);
        return;
    }
    if (!localization::classExists(kTableClass)) return;
    localization::LocalizationGAMETITLE::instance()->locText(f, key_, 1, true, caseRule_);
}

void DialogFormClip::onDown(rt::Event&) {
    if (totalFrames() >= 2) goTo(2);
}

void DialogFormClip::onUp(rt::Event&) {
    if (currentFrame() != 1) goTo(1);
}

}  // namespace shell
