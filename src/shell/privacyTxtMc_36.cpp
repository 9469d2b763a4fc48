/*
 * Puts off the request for the consent gate's corner menu from the clip's first frame to the
 * following tick, using a tick connection that removes itself.
 */
#include "shell/privacyTxtMc_36.h"

#include <stdexcept>

#include "consent/BootUp.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"

namespace shell {

privacyTxtMc_36::privacyTxtMc_36() = default;

rt::art::Contract<privacyTxtMc_36> privacyTxtMc_36::contract() { return {.scripts = {{1, &privacyTxtMc_36::frame1}}}; }

privacyTxtMc_36::~privacyTxtMc_36() = default;

void privacyTxtMc_36::frame1() {
    // Frame 1 can run again before the tick comes; dropping the old connection keeps a single
    // request pending.
    tickOnce_.disconnect();
    tickOnce_ = onTick([this] { onTickOnce(); });
}

void privacyTxtMc_36::onTickOnce() {
    // Disconnecting before the call keeps this to one run, even when the call throws.
    tickOnce_.disconnect();
    try {
        consent::BootUp::instance()->addConfigBtn(self<rt::Clip>());
    } catch (const std::logic_error& e) {
        rt::log::trace(std::string("[main] privacy holder: ") + e.what());
    }
}

}  // namespace shell
