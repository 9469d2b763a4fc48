/*
 * Obtains the advertising identifier and announces it through a dispatcher shared by the whole
 * class. loadIDFA() answers directly or waits for the extension's status event, handled by
 * idfaCompleteHandler(); both ways end in answer(). Since the answer can come within loadIDFA(),
 * listeners must be added to dispatcher() beforehand.
 */
#include "com/privacy/AdId.h"

#include "com/privacy/Singleton.h"
#include "runtime/core/Log.h"
#include "runtime/ext/AdIdentifier.h"

namespace privacy {

namespace {

using One = Singleton<AdId>;

std::shared_ptr<rt::ext::AdIdentifier> extension() {
    rt::ext::registerAdIdentifierStandIn();
    auto ext = rt::ext::registry().get<rt::ext::AdIdentifier>(rt::ext::AdIdentifier::NAME);
    return ext && ext->isSupported() ? ext : nullptr;
}

}  // namespace

void AdId::init() { One::make(); }

std::shared_ptr<AdId> AdId::instance() { return One::instance(); }

void AdId::onRunReset() { dispatcher().removeAllListeners(); }

bool AdId::isSupported() { return extension() != nullptr; }

// Belongs to the class and not to the singleton, so listeners can be added before init().
rt::EventDispatcher& AdId::dispatcher() {
    static auto d = std::make_shared<rt::EventDispatcher>();
    return *d;
}

AdId::AdId() {
    One::checkMaking();
    setName("adId");
    setTimeOutlivesStage(true);
    rt::log::trace("AdId called Constructor");
}

// The status listener captures this, so it is cut before the object goes.
AdId::~AdId() { completion_.disconnect(); }

// Both fields are set before the event goes out, because the event carries no values and listeners
// read them from id() and trackingEnabled().
void AdId::answer(std::optional<std::string> id, bool limited) {
    id_ = std::move(id);
    trackingEnabled_ = limited;
    rt::Event e(IDFA_RECEIVED);
    dispatcher().dispatchEvent(e);
}

void AdId::loadIDFA() {
    auto ext = extension();
    if (!ext) {
        rt::log::trace("IDFA not supported");
        // Without the extension the flag is false, unlike a denied status, which also has no
        // identifier but reports true.
        answer(std::nullopt, false);
        return;
    }
    rt::log::trace("IDFA is supported");
    rt::log::trace("IDFA isSupported : true, version : " + ext->version());
    // Connected once, so repeated loadIDFA() calls do not make one completion answer several
    // times.
    if (!completion_.connected())
        completion_ = listen(*ext, rt::ext::STATUS, [this](rt::Event& e) {
            if (e.code == rt::ext::AdIdentifier::COMPLETE) idfaCompleteHandler(e);
        });
    const std::string status = ext->authorisationStatus();
    rt::log::trace("IDFA Authorisation Status : " + status);
    using X = rt::ext::AdIdentifier;
    // These statuses leave the decision to the extension: the limit flag comes with its completion
    // event.
    if (status == X::NOT_DETERMINED || status == X::AUTHORISED || status == X::RESTRICTED) {
        ext->requestIdentifier();
        return;
    }
    // Denied, or a status of no known kind: no identifier, tracking limited, and the answer at once
    // (the consent gate waits for it).
    if (status != X::DENIED) rt::log::trace("IDFA status of no known kind; answered as denied");
    answer(std::nullopt, true);
}

void AdId::idfaCompleteHandler(rt::Event& e) {
    // The identifier never shows in a log line in the clear.
    if (!e.level.empty()) rt::log::addSecret(e.level);
    const bool limited = e.data.truthy();
    rt::log::trace("identifier: " + e.level);
    rt::log::trace(std::string("limit ad tracking: ") + (limited ? "true" : "false"));
    // An empty identifier is reported as none, while the limit flag is passed on unchanged.
    answer(e.level.empty() ? std::nullopt : std::optional<std::string>(e.level), limited);
}

}  // namespace privacy
