#include "com/nnetwork/NNetworkDialog.h"

#include "runtime/art/Library.h"
#include "runtime/core/Log.h"
#include "runtime/input/Events.h"

namespace com::nnetwork {

rt::art::ArtContract NNetworkDialog::artContract() {
    rt::art::ArtContract c;
    c.children = {"closeBtn", "okBtn", "okBtn.ok_label", "text_label"};
    return c;
}

NNetworkDialog::NNetworkDialog() {
    // rt::art::create hands a symbol's timeline to the base constructor; made directly, the dialog
    // takes its own from the library.
    if (!timeline()) {
        if (auto symbol = rt::art::Library::instance().find(SYMBOL)) setTimeline(symbol);
        else rt::log::trace("[NNetwork] no symbol '" + SYMBOL + "' in the art library: the dialog is empty");
    }
    stop();
    rt::log::trace("NNetworkDialog");
    for (const auto& button : {closeBtn(), okBtn()}) {
        if (!button) continue;
        button->setButtonMode(true);
        button->setMouseChildren(false);
        button->addEventListener(rt::PointerEvent::MOUSE_DOWN, this, &NNetworkDialog::closeGui);
    }
    // The texts stay as drawn: the program has no optional "TranslateClass" table, and none of its
    // tables has a text for the network-failure message.
}

NNetworkDialog::~NNetworkDialog() = default;

void NNetworkDialog::closeGui(rt::Event&) {
    rt::log::trace("closeGui");
    // Each dialog closes itself, so one left under a later one can still be closed.
    removeFromParent();
}

}  // namespace com::nnetwork
