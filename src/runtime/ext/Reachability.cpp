/*
 * Plays back a scripted network state: the settings give a starting state and a list of later
 * ones, and each valid entry becomes a timer that stores the new state and then posts a change
 * notice. The notice carries no state, so a listener has to ask isReachable when it arrives.
 */
#include "runtime/ext/Reachability.h"

#include "runtime/core/Scheduler.h"

namespace rt::ext {

DesktopReachability::DesktopReachability(const nlohmann::json& config) {
    if (!config.is_null() && !config.is_object()) logStandIn(NAME, "settings must be an object; using the defaults");
    supported_ = settingBool(config, NAME, "supported", true);
    reachable_ = settingBool(config, NAME, "reachable", true);
    // Unsupported means silent: no first notice is posted and the list of changes is not read.
    if (!supported_) return;
    postChange();
    if (!config.is_object() || !config.contains("changes")) return;
    const auto& changes = config["changes"];
    if (!changes.is_array()) {
        logStandIn(NAME, "setting 'changes' must be a list of {\"atMs\": number, \"reachable\": bool}; ignored");
        return;
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const auto& c = changes[i];
        const bool ok = c.is_object() && c.contains("atMs") && c["atMs"].is_number() && c["atMs"].get<double>() >= 0 &&
                        c.contains("reachable") && c["reachable"].is_boolean();
        if (!ok) {
            logStandIn(NAME, "setting 'changes' entry " + std::to_string(i + 1) +
                                 " must be {\"atMs\": number of at least 0, \"reachable\": bool}; skipped");
            continue;
        }
        const bool state = c["reachable"].get<bool>();
        // Each entry has its own timer counted from construction, so order in the list does not
        // matter: entries at 500 and 200 fire the second one first.
        timers_.push_back(scheduler().setTimeout([this, state] {
            reachable_ = state;
            postChange();
        }, c["atMs"].get<double>(), lifeToken()));
    }
}

DesktopReachability::~DesktopReachability() {
    for (auto t : timers_) scheduler().clear(t);
}

void registerReachabilityStandIn() {
    registry().registerStandIn(Reachability::NAME,
                               [](const nlohmann::json& config) { return std::make_shared<DesktopReachability>(config); });
}

}  // namespace rt::ext
