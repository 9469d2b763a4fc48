/*
 * Plays adverts from a script instead of a real network, and draws them on the stage for the
 * desktop. A network makes the advert objects; load() takes a plan and reports by a timer, while
 * show() and close() change the advert's state, tell the network through its hooks and queue the
 * events. The desktop network fills the script from its settings and uses the hooks to put up a
 * card, whose tap or timer leads back into close(), or a banner strip. Network and adverts refer
 * to each other weakly, so neither keeps the other alive.
 */
#include "runtime/ext/AdNetwork.h"

#include "runtime/ext/StandInDrawing.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/device/Application.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

namespace rt::ext {

// ---------------------------------------------------------------- requests

std::string AdRequest::describe() const {
    std::string tags;
    auto add = [&tags](bool on, const char* name) {
        // Names are joined in a fixed order: the consent and child tags together give "under age
        // of consent+child-directed".
        if (on) tags += (tags.empty() ? "" : "+") + std::string(name);
    };
    add(tagForUnderAgeOfConsent, "under age of consent");
    add(tagForChildDirectedTreatment, "child-directed");
    add(nonPersonalisedAds, "non-personalised");
    return "rating " + (maxAdContentRating.empty() ? std::string("(none)") : maxAdContentRating) + ", tag " +
           (tags.empty() ? std::string("none") : tags) + ", " + std::to_string(testDevices.size()) + " test devices";
}

AdRequestBuilder& AdRequestBuilder::setMaxAdContentRating(const std::string& rating) {
    request_.maxAdContentRating = rating;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForUnderAgeOfConsent(bool on) {
    request_.tagForUnderAgeOfConsent = on;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool on) {
    request_.tagForChildDirectedTreatment = on;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::setNonPersonalisedAds(bool on) {
    request_.nonPersonalisedAds = on;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(const std::string& id) {
    // Identifiers add up over the calls and are not compared, so one added twice is listed and
    // counted twice.
    request_.testDevices.push_back(id);
    return *this;
}

std::string adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        // Banner leaves the switch for the final return, so every path returns a name.
        case AdKind::Banner: break;
    }
    return "banner";
}

void AdObject::emit(const std::string& type, int errorCode, double rewardAmount, const std::string& rewardType) {
    // Everything is captured by copy: the event is made on a later tick, when the caller's strings
    // may be gone.
    postEventTo(*this, [type, errorCode, rewardAmount, rewardType] {
        auto e = std::make_shared<AdEvent>(type);
        e->errorCode = errorCode;
        e->rewardAmount = rewardAmount;
        e->rewardType = rewardType;
        return e;
    });
}

// ---------------------------------------------------------------- scripted advert objects

namespace {
void postActivation(bool active) {
    // Posted like the adverts' events, so the order of the calls in show() and close() decides
    // which of them comes first.
    scheduler().post([active] {
        if (active) Application::instance().activate();
        else Application::instance().deactivate();
    });
}
}  // namespace

ScriptedAd::ScriptedAd(AdKind kind, ScriptedAdNetwork& network) : BannerView(kind), network_(&network) {}

ScriptedAd::~ScriptedAd() {
    // The pending callback holds a bare this.
    if (loadTimer_) scheduler().clear(loadTimer_);
}

// Null once the network is destroyed, which an advert may outlive: load() and show() then throw,
// and the other calls skip the part that needs it.
ScriptedAdNetwork* ScriptedAd::network() const { return network_.get(); }

void ScriptedAd::load(const AdRequest& request) {
    auto* net = network();
    if (!net) throw std::runtime_error("the ad network is gone");
    const std::string name = adKindName(kind());
    net->calls.push_back("load:" + name);
    if (destroyed_) {
        logStandIn(AdNetwork::NAME, "a destroyed banner view ignores the load");
        return;
    }
    // The request is recorded before the plan is taken, so a refused load still appears in
    // requests and uses up its queued plan.
    net->received(kind(), adUnitId(), request);
    const auto plan = net->nextLoad();
    // Thrown before any state changes: an advert loaded earlier stays loaded, and a load already
    // running goes on.
    if (plan.outcome == AdScript::Load::Throw) throw std::runtime_error("the " + name + " load call was refused");
    // A new load replaces the one in progress, which then never reports. With 500 ms loads started
    // at 0 and 200, one event comes, at 700.
    if (loadTimer_) scheduler().clear(loadTimer_);
    loadTimer_ = 0;
    state_ = State::Loading;
    // The sizes hang on this flag, so a banner being reloaded measures 0 until the load is filled.
    if (kind() == AdKind::Banner) bannerLoaded_ = false;
    // The advert stays in Loading with no timer until another load() replaces this one.
    if (plan.outcome == AdScript::Load::Never) return;
    loadTimer_ = scheduler().setTimeout([this, plan] {
        loadTimer_ = 0;
        if (plan.outcome == AdScript::Load::Fill) {
            state_ = State::Loaded;
            if (kind() == AdKind::Banner) {
                bannerLoaded_ = true;
                // The network hears of the change before LOADED is queued, so the strip is up to
                // date when a listener runs.
                if (auto* n = network()) n->bannerChanged(*this);
            }
            emit(AdEvent::LOADED);
        } else {
            state_ = State::Empty;
            emit(AdEvent::FAILED_TO_LOAD, plan.errorCode);
        }
    }, plan.ms, lifeToken());
}

void ScriptedAd::show() {
    auto* net = network();
    if (!net) throw std::runtime_error("the ad network is gone");
    net->calls.push_back("show:" + adKindName(kind()));
    if (kind() == AdKind::Banner) {
        if (destroyed_) return;
        // Visibility is kept apart from loading: a banner shown too early draws nothing yet, and
        // the fill calls bannerChanged() again.
        bannerVisible_ = true;
        net->bannerChanged(*this);
        return;
    }
    // Checked before the state changes, so a scripted failure leaves a loaded advert ready for
    // another show.
    if (net->script.showThrows) throw std::runtime_error("the show call failed");
    if (state_ != State::Loaded) throw std::runtime_error("no " + adKindName(kind()) + " is loaded");
    // The load state is freed here and showing_ takes over, so the next advert can load while this
    // one is on show.
    state_ = State::Empty;  // a show consumes the advert
    showing_ = true;
    net->presented(*this);
    if (net->script.opens) emit(AdEvent::OPENED);
    if (net->script.appSwitch != AdScript::AppSwitch::None) postActivation(false);
}

void ScriptedAd::close() {
    if (!showing_) return;
    // Cleared first, so a second close, by tap, timer or test, reports nothing more.
    showing_ = false;
    auto* net = network();
    if (!net) return;
    net->calls.push_back("close:" + adKindName(kind()));
    net->dismissed(*this);
    // For a rewarded video, ActivateBeforeClose queues activation, REWARDED, CLOSED;
    // ActivateAfterClose queues REWARDED, CLOSED, activation. The script is read anew here, so
    // appSwitch must stay as it was in show() for the two switches to pair up.
    const auto sw = net->script.appSwitch;
    if (sw == AdScript::AppSwitch::ActivateBeforeClose) postActivation(true);
    if (kind() == AdKind::Rewarded) emit(AdEvent::REWARDED, 0, net->script.rewardAmount, net->script.rewardType);
    emit(AdEvent::CLOSED);
    if (sw == AdScript::AppSwitch::ActivateAfterClose) postActivation(true);
}

void ScriptedAd::leave() {
    if (!showing_) return;
    if (auto* net = network()) net->calls.push_back("leave:" + adKindName(kind()));
    emit(AdEvent::LEFT_APPLICATION);
}

void ScriptedAd::place(HAlign, VAlign v) {
    // Only the vertical side is kept; the desktop strip is centred whatever the horizontal one
    // says.
    valign_ = v;
    if (auto* net = network()) net->bannerChanged(*this);
}

void ScriptedAd::hide() {
    // The loaded flag stays, so show() brings the banner back without a new load.
    bannerVisible_ = false;
    if (auto* net = network()) net->bannerChanged(*this);
}

void ScriptedAd::destroy() {
    // Nothing resets this flag: later loads and shows of the banner are noted in calls but have no
    // effect. The flags must change before bannerChanged(), which reads them to decide that no
    // strip is due.
    destroyed_ = true;
    bannerVisible_ = false;
    bannerLoaded_ = false;
    if (loadTimer_) scheduler().clear(loadTimer_);
    loadTimer_ = 0;
    if (auto* net = network()) {
        net->calls.push_back("destroy:banner");
        net->bannerChanged(*this);
    }
}

int ScriptedAd::widthPixels() const {
    auto* net = network();
    return bannerLoaded_ && net ? net->script.bannerWidthPx : 0;
}

int ScriptedAd::heightPixels() const {
    auto* net = network();
    return bannerLoaded_ && net ? net->script.bannerHeightPx : 0;
}

// ---------------------------------------------------------------- scripted network

int ScriptedAdNetwork::count(const std::string& call) const {
    int n = 0;
    // The whole text must match: "load:banner" is counted for itself but not for "load".
    for (const auto& c : calls) n += c == call;
    return n;
}

void ScriptedAdNetwork::setup(const std::string& network) { calls.push_back("setup:" + network); }

void ScriptedAdNetwork::initialise() {
    calls.push_back("initialise");
    // Repeated calls are recorded but start no second timer.
    if (initialising_) return;
    initialising_ = true;
    // initialising_ is already set by now, so changing initMs and calling again does not start it
    // either.
    if (script.initMs < 0) return;
    scheduler().setTimeout([this] { postEvent([] { return std::make_shared<Event>(INITIALISED); }); },
                           script.initMs, lifeToken());
}

std::shared_ptr<ScriptedAd> ScriptedAdNetwork::make(AdKind kind) {
    calls.push_back("create:" + adKindName(kind));
    auto ad = std::make_shared<ScriptedAd>(kind, *this);
    // The caller owns the advert; this list only lets last() find it.
    made_.push_back(ad);
    return ad;
}

std::shared_ptr<ScriptedAd> ScriptedAdNetwork::last(AdKind kind) const {
    // Searches from the newest back and passes over released objects: of two interstitials with
    // the second released, the first is returned.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (auto ad = it->lock(); ad && ad->kind() == kind) return ad;
    return nullptr;
}

void ScriptedAdNetwork::received(AdKind kind, const std::string& unit, const AdRequest& request) {
    requests.push_back({kind, unit, request});
}

AdScript::LoadPlan ScriptedAdNetwork::nextLoad() {
    // Queued plans go first, one per load; with two queued, the third load falls back to
    // script.load, which is never used up.
    if (script.nextLoads.empty()) return script.load;
    auto plan = script.nextLoads.front();
    script.nextLoads.pop_front();
    return plan;
}

// ---------------------------------------------------------------- desktop stand-in

namespace {

using namespace palette;
constexpr auto cardText = standInLabel;

// A smiling sun, centre (cx, cy), radius r.
void sun(Graphics& g, double cx, double cy, double r) {
    // All measures are fractions of r, drawn from back to front. For r = 110 the halo's radius is
    // 148.5 and the eyes lie 35.2 either side of the centre.
    g.noLine();
    g.beginFill(kSun, 0.35);
    g.drawCircle(cx, cy, r * 1.35);
    g.endFill();
    g.lineStyle(4, kInk);
    g.beginFill(kSun);
    g.drawCircle(cx, cy, r);
    g.endFill();
    g.noLine();
    g.beginFill(kInk);
    g.drawCircle(cx - r * 0.32, cy - r * 0.12, r * 0.09);
    g.drawCircle(cx + r * 0.32, cy - r * 0.12, r * 0.09);
    g.endFill();
    g.beginFill(kWhite);
    // Both glints sit 0.02 r to the right of their eye's centre, hence 0.3 on one side and 0.34 on
    // the other.
    g.drawCircle(cx - r * 0.3, cy - r * 0.15, r * 0.03);
    g.drawCircle(cx + r * 0.34, cy - r * 0.15, r * 0.03);
    g.endFill();
    g.beginFill(kRose, 0.8);
    g.drawCircle(cx - r * 0.55, cy + r * 0.18, r * 0.12);
    g.drawCircle(cx + r * 0.55, cy + r * 0.18, r * 0.12);
    g.endFill();
    g.lineStyle(5, kInk);
    g.moveTo(cx - r * 0.3, cy + r * 0.25);
    g.curveTo(cx, cy + r * 0.5, cx + r * 0.3, cy + r * 0.25);
}

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(const nlohmann::json& config) {
    const std::string profile = device::profileName();
    // Null means that no settings were given and is not worth a log line.
    if (!config.is_null() && !config.is_object()) logStandIn(NAME, "settings must be an object; using the defaults");
    script.supported = settingBool(config, NAME, "supported", profile == "android" || profile == "ios");
    script.interstitials = settingBool(config, NAME, "interstitials", true);
    script.rewarded = settingBool(config, NAME, "rewarded", true);
    // The word is caught before the setting is read as a number; -1 stands for it because
    // initialise() takes a negative time as no event.
    if (config.is_object() && config.contains("initMs") && config["initMs"] == "never") script.initMs = -1;
    else script.initMs = settingNumber(config, NAME, "initMs", 0, 0);
    const bool fill = settingBool(config, NAME, "fill", true);
    const bool throws = settingBool(config, NAME, "loadThrows", false);
    // A refused call outranks the rest: with loadThrows set, fill no longer matters.
    script.load.outcome = throws ? AdScript::Load::Throw : fill ? AdScript::Load::Fill : AdScript::Load::Error;
    script.load.errorCode = static_cast<int>(settingNumber(config, NAME, "errorCode", 3, 0, 1e6));
    script.load.ms = settingNumber(config, NAME, "loadMs", 500, 0);
    showMs_ = settingNumber(config, NAME, "showMs", 5000, 0);
    tapLeaves_ = settingChoice(config, NAME, "tap", {"close", "leave"}) == "leave";
    const auto sw = settingChoice(config, NAME, "appSwitch", {"none", "activateBeforeClose", "activateAfterClose"});
    script.appSwitch = sw == "activateBeforeClose"  ? AdScript::AppSwitch::ActivateBeforeClose
                       : sw == "activateAfterClose" ? AdScript::AppSwitch::ActivateAfterClose
                                                    : AdScript::AppSwitch::None;
}

DesktopAdNetwork::~DesktopAdNetwork() {
    // The host's display list owns the card and the strip, so they would stay on the stage after
    // the network if not taken off here.
    removeCard();
    if (auto b = banner_.lock()) b->removeFromParent();
}

void DesktopAdNetwork::removeCard() {
    // Also runs with no card up, as presented() begins with it: a zero timer and an expired card
    // are passed over.
    if (closeTimer_) scheduler().clear(closeTimer_);
    closeTimer_ = 0;
    raise_.disconnect();
    if (auto c = card_.lock()) c->removeFromParent();
    card_.reset();
}

void DesktopAdNetwork::presented(ScriptedAd& ad) {
    removeCard();
    auto host = host_.lock();
    // The advert still counts as on show. Without a card there is no tap and no close timer, so it
    // ends only when close() is called from elsewhere.
    if (!host) {
        logStandIn(NAME, "no stage to show the " + adKindName(ad.kind()) + " on");
        return;
    }
    // A full-stage card: sky, a cream panel with a smiling sun, what it stands for, a close button.
    auto card = std::make_shared<Container>();
    card->setName("standInAdvert");
    card->setButtonMode(true);
    auto& g = card->graphics;
    g.noLine();
    g.beginFill(kSky);
    g.drawRect(0, 0, Stage::kDesignWidth, Stage::kDesignHeight);
    g.endFill();
    g.beginFill(kNight, 0.2);
    // The shadow is the panel's own shape moved by 8 and 12.
    g.drawRoundRect(172, 100, 952, 600, 32);
    g.endFill();
    g.lineStyle(4, kInk);
    g.beginFill(kCream);
    g.drawRoundRect(164, 88, 952, 600, 32);
    g.endFill();
    // The sun stands at the panel's middle, 164 + 952 / 2 = 640; the texts below keep 40 units
    // from its sides, so they start at 204 and are 872 wide.
    sun(g, 640, 300, 110);
    const bool rewarded = ad.kind() == AdKind::Rewarded;
    card->addChild(cardText(rewarded ? "Rewarded video" : "Advert", 204, 460, 872, 70, 48, kSea, true));
    card->addChild(cardText("The ad network's " + std::string(rewarded ? "rewarded video" : "interstitial") +
                                " would show here. Tap to close.",
                            204, 540, 872, 80, 26, kInk, false));

    // The close button: a coral disc with a white cross, 112 px across.
    auto close = std::make_shared<Container>();
    close->setName("close_btn");
    // Leaves 16 units to the panel's edges: 1116 - (1044 + 56) on the right and (160 - 56) - 88
    // above. The disc has no listener of its own; the card's handler does the closing.
    close->setPosition(1044, 160);
    close->setButtonMode(true);
    auto& c = close->graphics;
    c.noLine();
    c.beginFill(kNight, 0.2);
    c.drawCircle(4, 6, 56);
    c.endFill();
    c.lineStyle(4, kInk);
    c.beginFill(kCoral);
    c.drawCircle(0, 0, 56);
    c.endFill();
    c.lineStyle(12, kWhite);
    c.moveTo(-20, -20);
    c.lineTo(20, 20);
    c.moveTo(20, -20);
    c.lineTo(-20, 20);
    card->addChild(close);

    // Held weakly so that the card does not keep the advert alive. shared_from_this() needs an
    // advert owned by a shared_ptr, as make() creates it.
    std::weak_ptr<ScriptedAd> weakAd = std::static_pointer_cast<ScriptedAd>(ad.shared_from_this());
    const bool leaves = tapLeaves_;
    card->on(PointerEvent::CLICK, [weakAd, leaves](Event&) {
        if (auto a = weakAd.lock()) {
            // Must come before close(), after which leave() does nothing.
            if (leaves) a->leave();
            a->close();
        }
    }, 0, false, lifeToken());
    host->addChild(card);
    card_ = card;
    // The platform shows its advert above everything the game puts on its stage meanwhile.
    raise_ = scheduler().ticker().on(events::TICK, [this](Event&) {
        // Moves the card only when something lies above it: at index 2 of 5 children it goes to 4.
        // A card already off the stage has no parent and is left alone.
        auto cd = card_.lock();
        auto* p = cd ? cd->parent() : nullptr;
        if (p && p->getChildIndex(cd.get()) != p->numChildren() - 1) p->setChildIndex(cd.get(), p->numChildren() - 1);
    }, 0, false, lifeToken());
    if (showMs_ > 0) {
        closeTimer_ = scheduler().setTimeout([this, weakAd] {
            // This timer has fired, and close() comes back through dismissed() to removeCard(),
            // which would otherwise clear it again.
            closeTimer_ = 0;
            if (auto a = weakAd.lock()) a->close();
        }, showMs_, lifeToken());
    }
}

void DesktopAdNetwork::dismissed(ScriptedAd&) { removeCard(); }

void DesktopAdNetwork::received(AdKind kind, const std::string& unit, const AdRequest& request) {
    ScriptedAdNetwork::received(kind, unit, request);
    // describe() gives only the number of test devices, and the unit is left out, so no identifier
    // reaches the log.
    logStandIn(NAME, "request for " + adKindName(kind) + ": " + request.describe());
}

void DesktopAdNetwork::bannerChanged(ScriptedAd& banner) {
    // The strip is rebuilt from nothing on each change, so showing, moving, hiding and destroying
    // a banner share one path.
    if (auto b = banner_.lock()) b->removeFromParent();
    banner_.reset();
    auto host = host_.lock();
    // A width of 0 means that the banner is not loaded.
    if (!host || !banner.bannerVisible() || banner.widthPixels() <= 0) return;
    // The banner in design units: its pixels over the screen's, stretched like the stage.
    const double w = banner.widthPixels() * Stage::kDesignWidth / std::max(1, device::screenWidth());
    const double h = banner.heightPixels() * Stage::kDesignHeight / std::max(1, device::screenHeight());
    auto strip = std::make_shared<Container>();
    strip->setName("standInBanner");
    // The strip takes no pointer input, neither itself nor through its label.
    strip->setMouseEnabled(false);
    strip->setMouseChildren(false);
    const double x = (Stage::kDesignWidth - w) / 2;
    // At the bottom the strip's lower edge meets the stage's: with a height of a tenth of the
    // stage it starts at nine tenths.
    const double y = banner.verticalAlign() == BannerView::VAlign::Top ? 0 : Stage::kDesignHeight - h;
    strip->graphics.lineStyle(2, kInk);
    strip->graphics.beginFill(kSun);
    strip->graphics.drawRoundRect(x, y, w, h, 8);
    strip->graphics.endFill();
    // Half the label's height of 32 is taken off to centre it on the strip.
    strip->addChild(cardText("Banner", x, y + h / 2 - 16, w, 32, 20, kInk, true));
    host->addChild(strip);
    banner_ = strip;
}

void registerAdNetworkStandIn() {
    // The factory keeps no state, so each network it makes has its own script, read from the
    // settings passed in.
    registry().registerStandIn(AdNetwork::NAME,
                               [](const nlohmann::json& config) { return std::make_shared<DesktopAdNetwork>(config); });
}

}  // namespace rt::ext
