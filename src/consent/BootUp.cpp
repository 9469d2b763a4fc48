/*
 * Runs the start-up consent steps as a chain in which each stage starts the next by callback or
 * event: the facade's callback leads to hndFormsClosed, the COMPLETED event or a direct call to
 * requestIDFA, and IDFA_RECEIVED to startApp. The steps share their results through the facade's
 * global values, such as int_agree, int_iba and str_os, which are read afresh each time. The chain
 * can run again; startAppStarted_ separates the one-time start from the part repeated on every
 * pass.
 */
#include "consent/BootUp.h"

#include "com/privacy/AdId.h"
#include "com/privacy/AdvertConsent.h"
#include "com/privacy/AppGroup.h"
#include "com/privacy/ConsentSummary.h"
#include "com/privacy/PlatformPrivacy.h"
#include "com/privacy/PrivacyPolicy.h"
#include "com/privacy/Singleton.h"
#include "consent/GateHost.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/ext/AppExtension.h"

namespace consent {

using privacy::AdId;
using privacy::AdvertConsent;
using privacy::PrivacyPolicy;

namespace {

using One = privacy::Singleton<BootUp>;

rt::Value global(const std::string& name) { return PrivacyPolicy::global(name); }
bool flagSet(const std::string& name) { return PrivacyPolicy::globalFlag(name); }
// Keeps unset apart from empty: an unset value gives none, a stored empty text gives an empty
// string.
std::optional<std::string> textValue(const std::string& name) {
    rt::Value v = global(name);
    if (v.isNone()) return std::nullopt;
    return v.toText();
}

// Registration comes before the lookup on each call. The result is null when the extension is
// absent or unsupported, so callers must test it.
std::shared_ptr<rt::ext::AppExtension> appExtension() {
    rt::ext::registerAppExtensionStandIn();
    auto app = rt::ext::registry().get<rt::ext::AppExtension>(rt::ext::AppExtension::NAME);
    return app && app->isSupported() ? app : nullptr;
}

const std::string kLine(54, '=');

}  // namespace

std::shared_ptr<BootUp> BootUp::init() {
    if (!One::held()) rt::log::trace("[BootUp] BootUp class");
    One::make();
    auto gate = One::held();
    gate->log_trace("BootUp instance already created");
    return gate;
}

std::shared_ptr<BootUp> BootUp::instance() { return One::instance(); }

void BootUp::reset() {
    // A reference to the singleton's own holder, so the reset below empties the holder and not a
    // copy.
    auto& gate = One::held();
    if (!gate) return;
    gate->removeFromParent();
    gate.reset();
}

BootUp::BootUp() {
    One::checkMaking();
    setName("bootUp");
    // The gate lives for the whole run, on the stage or not; it starts on the next frame tick.
    setTimeOutlivesStage(true);
    after(0, [this] { initRoot(); });
}

BootUp::~BootUp() {
    // The dispatchers are shared and the listeners are bound to this object, so a gate dropped in
    // the middle of a pass must take them off here.
    AdvertConsent::dispatcher().removeEventListener(AdvertConsent::COMPLETED, this, &BootUp::requestIDFA);
    AdId::dispatcher().removeEventListener(AdId::IDFA_RECEIVED, this, &BootUp::startApp);
}

void BootUp::log_trace(const std::string& text) const { rt::log::trace("[BootUp] " + text); }

// Null while the gate is not under a host; callers test it on each use.
GateHost* BootUp::host() const { return GateHost::of(this); }

// ---- getters ----

bool BootUp::isCoppa() const { return flagSet("int_coppa"); }
bool BootUp::isCoppaEU() const { return flagSet("int_coppa_eu"); }
bool BootUp::isCoppaWR() const { return flagSet("int_coppa_wr"); }
bool BootUp::isFundingChoice() const { return flagSet("int_fundingchoice"); }
std::string BootUp::getContentRating() const { return textValue("str_content_rating").value_or(""); }
std::optional<std::string> BootUp::approximativeRegion() const { return textValue("str_country"); }
std::string BootUp::os() const { return textValue("str_os").value_or(""); }
int BootUp::agree() const {
    rt::Value v = global("int_agree");
    return v.isNone() ? 0 : v.toInt32();
}

bool BootUp::getProperty(std::string_view prop, rt::Value& out) const {
    if (prop == "isInit") out = isInit_;
    else if (prop == "isIBA") out = IBA_;
    else if (prop == "agree") out = agree();
    else return rt::Clip::getProperty(prop, out);
    return true;
}

// ---- the chain ----

void BootUp::initRoot() {
    log_trace("initRoot");
    privacy::AppGroup::init();
    auto facade = PrivacyPolicy::INS();
    // The callbacks hold the gate weakly, so the facade does not keep it alive, and a call that
    // comes after reset() does nothing.
    rt::Weak<BootUp> self(this);
    facade->severStringLoaded = [self] {
        if (auto* g = self.get()) g->hndSeverStringLoaded();
    };
    facade->allFormsClosedFun = [self] {
        if (auto* g = self.get()) g->hndFormsClosed();
    };
    facade->loadStorageRightsFun = [self]() -> std::optional<privacy::StorageRights> {
        auto* g = self.get();
        auto* h = g ? g->host() : nullptr;
        // With the gate or its host gone, the facade gets no stored rights.
        return h ? h->loadStorageRights() : std::nullopt;
    };
    facade->btnConfigMagnetCorner = true;
    facade->popupSize = 1.19;
    facade->btnConfigSize = 0.75;
    facade->btnConfigBorder = -12;
    std::shared_ptr<rt::Container> root;
    // The root stays empty when the gate has no parent at this point.
    if (auto* p = parent()) root = std::static_pointer_cast<rt::Container>(p->shared());
    facade->init(root, STAGE_WIDTH, STAGE_HEIGHT);
    facade->show_EUbar = false;
    privacy::PlatformPrivacy platform;
    facade->setGlobalValue("str_os", platform.platformOS());
    // An earlier answer skips the wait for the popups. This comes after str_os is stored, because
    // startApp chooses the tracking identifier by it.
    if (!global("int_agree").isNone()) hndFormsClosed();
}

void BootUp::hndSeverStringLoaded() {
    if (auto* h = host())
        if (auto bar = h->preloaderPanel()) bar->setVisible(false);
}

void BootUp::tcfBlock(const std::string& header) const {
    auto app = appExtension();
    if (!app) return;
    log_trace(std::string(20, '=') + " " + header + " " + std::string(20, '='));
    for (const char* key : {"IABTCF_gdprApplies", "IABTCF_TCString", "IABTCF_VendorConsents",
                            "IABTCF_VendorLegitimateInterests", "IABTCF_PurposeConsents",
                            "IABTCF_PurposeLegitimateInterests", "IABTCF_PublisherConsent",
                            "IABTCF_PublisherLegitimateInterests", "IABTCF_SpecialFeaturesOptIns"}) {
        std::string value = app->preference(key);
        // The TC string identifies the user's choices to the ad network: never in the clear.
        if (std::string_view(key) == "IABTCF_TCString" && !value.empty()) rt::log::addSecret(value);
        // A non-empty TC string has to be registered as a secret before this line writes it.
        log_trace(std::string(key) + " : " + value);
    }
}

void BootUp::hndFormsClosed() {
    tcfBlock("TFC BEFORE");
    // Added on both paths below, with or without the form; requestIDFA removes it either way, so
    // nothing is left over for the next pass.
    AdvertConsent::dispatcher().addEventListener(AdvertConsent::COMPLETED, this, &BootUp::requestIDFA);
    // The child and GDPR flags follow the values of this pass, not only those of the first.
    if (auto* ac = AdvertConsent::current()) ac->refreshFlags();
    AdvertConsent::init();
    if (auto* st = stage()) AdvertConsent::instance()->setFormHost(std::static_pointer_cast<rt::Container>(st->shared()));
    // Exactly 1 asks for the form, and the chain then waits for COMPLETED; otherwise requestIDFA
    // is called directly.
    if (global("int_fundingchoice").toNumber() == 1) {
        log_trace("Will request consent from funding choice");
        if (auto* h = host()) {
            h->setPreloaderActive(1);
            formRaisedPreloader_ = true;
        }
        AdvertConsent::instance()->loadConsent();
    } else {
        log_trace("No FundingChoices we use the old method to gather consent");
        // The handler ignores its event, so an empty one serves for the direct call.
        rt::Event none("");
        requestIDFA(none);
    }
}

void BootUp::requestIDFA(rt::Event&) {
    AdvertConsent::dispatcher().removeEventListener(AdvertConsent::COMPLETED, this, &BootUp::requestIDFA);
    log_trace("requestIDFA from BootUp");
    // The listener goes on before the query starts, so an answer that arrives during loadIDFA is
    // not missed.
    AdId::dispatcher().addEventListener(AdId::IDFA_RECEIVED, this, &BootUp::startApp);
    AdId::init();
    AdId::instance()->loadIDFA();
}

void BootUp::valueDump() const {
    for (const char* name : {"int_iba", "str_country", "int_agree", "int_coppa", "int_coppa_eu", "int_coppa_wr",
                             "int_parental_check", "int_callback", "int_btn_consent", "str_content_rating",
                             "int_fundingchoice"})
        log_trace(std::string(name) + ": " + textValue(name).value_or("null"));
}

void BootUp::startApp(rt::Event&) {
    log_trace("startApp() called");
    AdId::dispatcher().removeEventListener(AdId::IDFA_RECEIVED, this, &BootUp::startApp);
    auto adId = AdId::instance();
    // Kept whatever the child flags say; only the tracking identifier below depends on them.
    advertiserId_ = adId->id();

    std::optional<std::string> trackingId;
    const std::string platform = os();
    log_trace("Device OS : " + platform);
    // Any one of the three child flags leaves the tracking identifier empty, as does a platform
    // other than IOS or AND. The empty value is still passed on, so a pass that raises a child
    // flag does not hand over the identifier of the pass before.
    if (!isCoppaEU() && !isCoppa() && !isCoppaWR()) {
        if (platform == "IOS") {
            if (auto app = appExtension()) trackingId = app->deviceUniqueId();
        } else if (platform == "AND") {
            trackingId = advertiserId_;
        }
    }
    auto* ac = AdvertConsent::current();
    if (ac) ac->setTrackingId(trackingId);

    // The flag holds the limit-ad-tracking choice: true means tracking is limited.
    if (adId->trackingEnabled()) PrivacyPolicy::INS()->setGlobalValue("int_iba", 0);
    rt::Value iba = global("int_iba");
    // An unset value counts as false here, although IBA_ starts out true and reads so until the
    // first pass gets this far.
    IBA_ = !iba.isNone() && iba.toNumber() == 1;

    rt::Value funding = global("int_fundingchoice");
    GateHost* h = host();
    // Without the ad network's form the publisher consent is derived from int_iba, and only where
    // the consent age and GDPR support both hold. An int_iba of 1 writes "1" and "1111111111"; 0
    // or unset writes "0" for both.
    if ((funding.isNone() || funding.toNumber() == 0) && ac && ac->ageToConsent() && ac->gdprSupported()) {
        if (!iba.isNone() && iba.toNumber() != 0) {
            log_trace("WE FORCE OLD CONFIG IBA");
            ac->setPublisherConsent("1");
            ac->setPublisherLegitimateInterest("1111111111");
        } else {
            log_trace("WE FORCE OLD CONFIG NPA");
            ac->setPublisherConsent("0");
            ac->setPublisherLegitimateInterest("0");
        }
        if (h && h->crossPromotionInited()) {
            auto rights = h->loadStorageRights();
            privacy::ConsentSummary::log("RESUME", rights);
        }
    }

    // Everything above runs on every pass, everything below only on the first.
    if (startAppStarted_) {
        log_trace(" +++[CONSENT_PROBABLY_CHANGED]:!!!!");
        log_trace(kLine);
        valueDump();
        log_trace("startApp() prevent from executing more...");
        // A later pass that raised the flag for the ad network's form lowers it again, so the
        // resume form comes back when the app is deactivated.
        if (formRaisedPreloader_ && h) h->setPreloaderActive(0);
        formRaisedPreloader_ = false;
        return;
    }
    // Set before the report and the dispatch, so a pass started from inside either of them already
    // takes the short path above.
    startAppStarted_ = true;

    if (h)
        if (auto bar = h->preloaderPanel()) {
            // Brings back the bar that hndSeverStringLoaded hid.
            bar->setVisible(true);
            bar->goTo(1);
        }
    // The report goes out after int_iba has been settled above.
    PrivacyPolicy::INS()->makeCallbackToServer();
    log_trace(kLine);
    if (platform != "IOS" && h) h->scanInstalledGames(textValue("str_app_ids"), textValue("str_keys"));
    if (h) h->startNetworkWatcher();
    dispatch(CONSENT_ACQUIRE);
    // Set after the dispatch: a CONSENT_ACQUIRE listener that asks isInit() still gets false.
    isInit_ = true;
    log_trace(" +++[CONSENT_ACQUIRE]:!!!!");
    log_trace(kLine);
    valueDump();
    tcfBlock("TFC AFTER");
    // The dispatch may have taken the gate off its host; look again.
    if (auto* h2 = host()) h2->setPreloaderActive(0);
    // The first pass lowers the preloader flag whether or not the form raised it, so this marker
    // is cleared in either case.
    formRaisedPreloader_ = false;
}

void BootUp::addConfigBtn(const std::shared_ptr<rt::Clip>& clip) {
    if (!clip) return;
    auto menu = rt::art::create("BtnConfigMc");
    if (!menu) {
        log_trace("addConfigBtn: no corner menu artwork (BtnConfigMc)");
        return;
    }
    menu->setName("btnConfig");
    // No search is made for an earlier menu: a second call with the same clip adds a second one.
    clip->addChild(menu);
}

}  // namespace consent
