/*
 * Holds the single facade object and decides which popup script runs. After init has made the
 * interpreter, a stored agreement replays the saved script; otherwise a server request races a
 * tick watcher. The answer, the error path and the time-out all check or set popupDataFromServer_,
 * whose being non-empty means that a script has been taken and shuts out later sources. Consent
 * values are read and written through the interpreter, so they have no value before init.
 */
#include "com/privacy/PrivacyPolicy.h"

#include "com/privacy/CtrlEU.h"
#include "com/privacy/PrivacyBottomBar.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/Settings.h"

// The facade, its settings, the road to the values and the popup-script loading. The panel and
// the privacy text are in PrivacyPolicy_panel.cpp, the EU bar's operations in PrivacyPolicy_bar.cpp.
namespace privacy {

namespace {

std::shared_ptr<PrivacyPolicy>& single() {
    static std::shared_ptr<PrivacyPolicy> facade;
    rt::run::onReset(&facade, [] {
        if (facade) facade->removeFromParent();
        facade.reset();
    });
    return facade;
}

}  // namespace

// The slot is filled after the constructor returns. Code run by the constructor must not call INS,
// which would find the slot still empty and build another facade.
std::shared_ptr<PrivacyPolicy> PrivacyPolicy::INS() {
    auto& facade = single();
    if (!facade) facade = std::make_shared<PrivacyPolicy>();
    return facade;
}

PrivacyPolicy* PrivacyPolicy::current() { return single().get(); }

PrivacyPolicy::PrivacyPolicy() {
    setName("privacyPolicy");
    // The facade works off the stage (its watchers run while the panel is hidden).
    setTimeOutlivesStage(true);
    // The panel comes first because startPrivacyText already writes to the text field and moves
    // the thumb.
    buildPanel();
    bottomBar_ = std::make_shared<PrivacyBottomBar>();
    startPrivacyText();
}

// The interpreter and the bar are placed in other containers, not in this clip, so they must be
// detached here.
PrivacyPolicy::~PrivacyPolicy() {
    closePopupRequest();
    if (ctrlEU_) ctrlEU_->removeFromParent();
    if (bottomBar_) bottomBar_->removeFromParent();
}

std::string PrivacyPolicy::serverUrl(const std::string& path) {
    std::string base = rt::settings().makerServer;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + path;
}

void PrivacyPolicy::init(const std::shared_ptr<rt::Container>& host, int stageWidth, int stageHeight) {
    root_ = host;
    // A second init keeps the existing interpreter, and with it the values already set.
    if (!ctrlEU_) ctrlEU_ = std::make_shared<CtrlEU>(DEBUG_POPUP_ALWAYS_ASK_AGE != 1);
    if (host) host->addChild(ctrlEU_);
    // The check also keeps the aspect division from dividing by zero. A 1024 by 768 stage gives
    // scale 1 and aspect 1.33.
    if (stageHeight > 0) {
        ctrlEU_->setScale(stageHeight / 768.0);
        ctrlEU_->aspectStageWH = static_cast<double>(stageWidth) / stageHeight;
    }
    ctrlEU_->setPosition(stageWidth / 2.0, stageHeight / 2.0);
    if (getGlobalValue("int_agree").toNumber() == 1) {
        loadPopupSettings();
        return;
    }
    loadPopupData();
    // Connected once, so that repeated calls of init do not count each tick twice.
    if (!popupWatcher_.connected()) popupWatcher_ = onTick([this] { efPopup(); });
}

rt::Value PrivacyPolicy::global(const std::string& name) {
    auto* pp = current();
    return pp ? pp->getGlobalValue(name) : rt::Value();
}

bool PrivacyPolicy::globalFlag(const std::string& name) {
    rt::Value v = global(name);
    return !v.isNone() && v.toNumber() != 0;
}

rt::Value PrivacyPolicy::getGlobalValue(const std::string& name) const {
    return ctrlEU_ ? ctrlEU_->getVal(name) : rt::Value();
}

void PrivacyPolicy::setGlobalValue(const std::string& name, const rt::Value& value) {
    if (ctrlEU_) ctrlEU_->setVal(name, value);
}

void PrivacyPolicy::makeCallbackToServer(bool checkCallBackVar) {
    if (ctrlEU_) ctrlEU_->makeCallbackToServer(checkCallBackVar);
}

std::shared_ptr<rt::Clip> PrivacyPolicy::btnMainPrivacy() const { return ctrlEU_ ? ctrlEU_->btnMainPrivacy : nullptr; }

std::shared_ptr<rt::Clip> PrivacyPolicy::btnMainConsent() const { return ctrlEU_ ? ctrlEU_->btnMainConsent : nullptr; }

// ---- the popup script ----

void PrivacyPolicy::loadPopupSettings() {
    rt::log::trace("[PrivacyPolicy] LOADPOPUPSETTINGS: the saved script runs again");
    popupDataFromServer_ = ctrlEU_->defaultSettingsData;
    ctrlEU_->parse(popupDataFromServer_);
    rt::Value scale = getGlobalValue("int_btn_consent");
    double s = scale.toNumber();
    // An unset or zero value gives the button zero width; 0.5 gives half its width.
    ctrlEU_->btnMainConsent->setScaleX(!scale.isNone() && s != 0 ? s : 0);
}

void PrivacyPolicy::loadPopupData() {
    rt::net::Request req;
    // The query text follows the "?" directly, so it begins with "&".
    req.url = serverUrl("consent.php") + "?&application_id=" + rt::net::encodeQueryValue(platform_.applicationID()) +
              "&os=" + rt::net::encodeQueryValue(platform_.platformOS());
    // One request id is kept, so an earlier request is cancelled before its id is overwritten.
    closePopupRequest();
    popupLoader_ = rt::net::send(
        std::move(req),
        [this](const rt::net::Response& res) {
            // The request is finished; clearing its id first leaves closePopupRequest nothing to
            // cancel on the error path.
            popupLoader_.reset();
            onPopupAnswer(res);
        },
        lifeToken());
}

void PrivacyPolicy::onPopupAnswer(const rt::net::Response& res) {
    if (!res.ok()) {
        popupLoadFailed(res.error.empty() ? "status " + std::to_string(res.status) : res.error);
        return;
    }
    // A late answer is dropped before the callback runs, so severStringLoaded is called just for
    // an answer that is still wanted, and before its script is parsed.
    if (scriptTaken()) return;
    if (severStringLoaded) severStringLoaded();
    const std::string& script = DEBUG_POPUPS_DATA ? *DEBUG_POPUPS_DATA : res.body;
    // The answer is kept (and counts as the script) only when it did something a script must do:
    // open a popup or end the flow. Otherwise the watcher's time-out brings the default script.
    auto result = ctrlEU_->parse(script, false);
    if (result.popupOpened || result.flowEnded) {
        // An empty text would read as no script in scriptTaken, so a single blank stands in for
        // it.
        popupDataFromServer_ = script.empty() ? std::string(" ") : script;
        ctrlEU_->keepParsedText();
    } else {
        rt::log::trace("[PrivacyPolicy] the server's answer opened no popup and did not end the flow; "
                       "it is not kept");
    }
}

void PrivacyPolicy::popupLoadFailed(const std::string& why) {
    rt::log::trace("ERROR [PrivacyPolice] loadPopupData: " + why);
    closePopupRequest();
    if (scriptTaken()) return;
    loadDefaultGlobVar();
    // Asked after the default script has run, because that script may set the value. The time-out
    // path in efPopup sends no such report.
    if (getGlobalValue("int_agree").isNone()) ctrlEU_->makeCallbackToServer(false);
}

void PrivacyPolicy::efPopup() {
    if (scriptTaken()) {
        popupWatcher_.disconnect();
        return;
    }
    // With a limit of 150 the default script starts on tick 151, since 150 > 150 is false.
    if (++popupRequestDelay_ > POPUP_REQUST_DELAY) {
        rt::log::trace("[PrivacyPolicy] no script from the server after " + std::to_string(POPUP_REQUST_DELAY) +
                       " frame ticks");
        // Cancelled before the default script runs, so that the request does not compete with it.
        closePopupRequest();
        popupWatcher_.disconnect();
        loadDefaultGlobVar();
    }
}

void PrivacyPolicy::loadDefaultGlobVar() {
    rt::log::trace("[PrivacyPolicy] loadDefaultGlobVar()");
    // Set before parsing, so scriptTaken is already true for anything the script triggers.
    popupDataFromServer_ = BUILT_IN_SCRIPT;
    ctrlEU_->parse(BUILT_IN_SCRIPT);
    double agree = getGlobalValue("int_agree").toNumber();
    // NaN and infinity become 0, which hides the button; an agreement of 1 shows it at full width.
    ctrlEU_->btnMainConsent->setScaleX(std::isfinite(agree) ? agree : 0);
}

void PrivacyPolicy::closePopupRequest() {
    if (popupLoader_) rt::net::cancel(*popupLoader_);
    popupLoader_.reset();
}

}  // namespace privacy
