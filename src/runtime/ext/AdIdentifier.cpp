/*
 * Answers identifier requests on the desktop from settings: the values are read once at
 * construction, while the timing and success of an answer are read again from the kept settings at
 * each request.
 */
#include "runtime/ext/AdIdentifier.h"

#include <memory>

#include "runtime/ext/StandIn.h"

namespace rt::ext {

void AdIdentifier::complete(const std::string& id, bool limitAdTracking) { postStatus(COMPLETE, id, Value(limitAdTracking)); }

DesktopAdIdentifier::DesktopAdIdentifier(const nlohmann::json& config) : config_(config) {
    StandInConfig cfg(NAME, config);
    present_ = cfg.flag("present", mobileProfile());
    version_ = cfg.text("version", "1.0 (desktop)");
    status_ = cfg.text("status", AUTHORISED);
    id_ = cfg.text("id", "desktop-advertising-id");
    limit_ = cfg.flag("limitAdTracking", false);
}

void DesktopAdIdentifier::requestIdentifier() {
    StandInConfig cfg(NAME, config_);
    auto plan = AnswerPlan::read(cfg, "answer");
    // The first callback is the answer, the second the failure, which still completes but with an
    // empty identifier and the limit flag false.
    plan.run(lifeToken(), [this] { complete(id_, limit_); }, [this] { complete("", false); });
}

void registerAdIdentifierStandIn() {
    auto& reg = registry();
    if (reg.has(AdIdentifier::NAME)) return;
    reg.registerStandIn(AdIdentifier::NAME,
                        [](const nlohmann::json& config) { return std::make_shared<DesktopAdIdentifier>(config); });
}

}  // namespace rt::ext
