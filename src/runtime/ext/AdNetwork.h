#pragma once
// The ad network's extension: set-up, initialisation, interstitials, rewarded videos, banners and
// the request that every load carries (maximum content rating, consent tags, test devices).
// Advert objects report with AdEvents posted on the loop, never inside the caller's own call.
//
// Three implementations: the interface, the desktop stand-in "admob" (settings object
// "extensions": {"admob": {...}}, see DesktopAdNetwork), which shows a full-stage card of its own for
// an advert, and FakeAdNetwork for tests. Both play an AdScript (what is offered, when the network
// reports its initialisation, how each load ends, what a show sends) and record every request.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/Scheduler.h"
#include "runtime/ext/Extension.h"

namespace rt {
class Container;
}

namespace rt::ext {

// What one load asks of the network.
struct AdRequest {
    std::string maxAdContentRating;
    bool tagForUnderAgeOfConsent = false;
    bool tagForChildDirectedTreatment = false;
    bool nonPersonalisedAds = false;
    std::vector<std::string> testDevices;

    // Whether the network may serve personalised adverts for it: not when the request asks for
    // non-personalised adverts or is tagged for a child or a user under the age of consent.
    bool personalised() const { return !nonPersonalisedAds && !tagForChildDirectedTreatment && !tagForUnderAgeOfConsent; }
    // "rating T, tag none, 3 test devices": what a log line may say of it (no identifiers).
    std::string describe() const;
    bool operator==(const AdRequest&) const = default;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& setMaxAdContentRating(const std::string& rating);
    AdRequestBuilder& tagForUnderAgeOfConsent(bool on);
    AdRequestBuilder& tagForChildDirectedTreatment(bool on);
    AdRequestBuilder& setNonPersonalisedAds(bool on);
    AdRequestBuilder& addTestDevice(const std::string& id);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

// An advert object's report.
class AdEvent : public Event {
public:
    static inline const std::string LOADED = "adLoaded";
    static inline const std::string FAILED_TO_LOAD = "adFailedToLoad";  // errorCode says why
    static inline const std::string OPENED = "adOpened";
    static inline const std::string CLOSED = "adClosed";
    static inline const std::string LEFT_APPLICATION = "adLeftApplication";
    static inline const std::string REWARDED = "adRewarded";  // rewardAmount, rewardType

    explicit AdEvent(std::string type) : Event(std::move(type)) {}
    int errorCode = 0;
    double rewardAmount = 0;
    std::string rewardType;
};

enum class AdKind { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner".
std::string adKindName(AdKind kind);

// An interstitial or a rewarded video, as the network hands it out. It holds at most one loaded
// advert, and a show consumes it.
class AdObject : public EventDispatcher {
public:
    explicit AdObject(AdKind kind) : kind_(kind) {}
    AdKind kind() const { return kind_; }
    void setAdUnitId(const std::string& id) { unitId_ = id; }
    const std::string& adUnitId() const { return unitId_; }

    // Starts a load; throws std::runtime_error when the call itself fails.
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded advert; throws std::runtime_error when the call fails.
    virtual void show() = 0;

    // Queues one of the AdEvent types for the next tick (how stand-ins and fakes report).
    void emit(const std::string& type, int errorCode = 0, double rewardAmount = 0, const std::string& rewardType = {});

private:
    AdKind kind_;
    std::string unitId_;
};

// A banner view: loaded with a request, placed on the screen, shown and hidden, destroyed.
class BannerView : public AdObject {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Bottom };
    static inline const std::string SMART_BANNER = "smartBanner";

    explicit BannerView(AdKind kind = AdKind::Banner) : AdObject(kind) {}
    virtual void setAdSize(const std::string& size) = 0;
    virtual void place(HAlign h, VAlign v) = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    // Size of the loaded banner in screen pixels (0 before a load).
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
};

class AdNetwork : public Extension {
public:
    static inline const std::string NAME = "admob";
    // The network the extension is set up for.
    static inline const std::string NETWORK = "admob";
    // Dispatched on the extension once initialisation has finished (at most once).
    static inline const std::string INITIALISED = "initialised";

    AdNetwork() : Extension(NAME) {}

    virtual void setup(const std::string& network) = 0;
    // Starts the initialisation; INITIALISED follows later.
    virtual void initialise() = 0;
    virtual bool isInterstitialSupported() const = 0;
    virtual bool isRewardedVideoSupported() const = 0;
    virtual std::shared_ptr<AdObject> createInterstitial() = 0;
    virtual std::shared_ptr<AdObject> createRewardedVideo() = 0;
    virtual std::shared_ptr<BannerView> createBannerView() = 0;

    // Where a desktop stand-in draws what the platform would show (the stage); others ignore it.
    virtual void setDisplayHost(std::weak_ptr<Container>) {}
};

// ---------------------------------------------------------------- scripted network

// What a scripted network does.
struct AdScript {
    enum class Load { Fill, Error, Throw, Never };
    struct LoadPlan {
        Load outcome = Load::Fill;
        double ms = 0;       // from the load call to its event
        int errorCode = 3;   // for Error (3: no fill)
    };
    // Around a shown advert the platform may deactivate the app (when the advert opens) and
    // activate it again before or after the advert's close.
    enum class AppSwitch { None, ActivateBeforeClose, ActivateAfterClose };

    bool supported = true;
    bool interstitials = true;
    bool rewarded = true;
    // Milliseconds from initialise() to INITIALISED; negative: it never comes.
    double initMs = 0;
    // How every load ends, unless a plan is queued in nextLoads (taken in order).
    LoadPlan load;
    std::deque<LoadPlan> nextLoads;
    // A show sends "opened" (at the next tick); false: it sends nothing.
    bool opens = true;
    // The show call fails.
    bool showThrows = false;
    AppSwitch appSwitch = AppSwitch::None;
    double rewardAmount = 1;
    std::string rewardType = "coins";
    int bannerWidthPx = 320;
    int bannerHeightPx = 50;
};

// One request as the network received it.
struct RecordedRequest {
    AdKind kind;
    std::string adUnitId;
    AdRequest request;
};

class ScriptedAdNetwork;

// The advert objects of a scripted network (one class for all three kinds; banner operations are
// for banners only).
class ScriptedAd : public BannerView {
public:
    // The load state; an advert on show is apart from it (a new load may run meanwhile).
    enum class State { Empty, Loading, Loaded };

    ScriptedAd(AdKind kind, ScriptedAdNetwork& network);
    ~ScriptedAd() override;

    void load(const AdRequest& request) override;
    bool isLoaded() const override { return state_ == State::Loaded; }
    void show() override;
    void setAdSize(const std::string& size) override { size_ = size; }
    void place(HAlign h, VAlign v) override;
    void hide() override;
    void destroy() override;
    int widthPixels() const override;
    int heightPixels() const override;

    State state() const { return state_; }
    // An interstitial or rewarded video on show (shown and not yet closed).
    bool onShow() const { return showing_; }
    // The person (or test) closes the advert on show: the reward first for a rewarded video, the
    // app switch of the script around "closed". Nothing when no advert is on show.
    void close();
    // The person follows the advert out of the app: "leftApplication" (the advert stays on show).
    void leave();

    // Banner state.
    bool bannerVisible() const { return bannerVisible_; }
    bool destroyed() const { return destroyed_; }
    VAlign verticalAlign() const { return valign_; }
    const std::string& adSize() const { return size_; }

private:
    ScriptedAdNetwork* network() const;
    rt::Weak<ScriptedAdNetwork> network_;
    State state_ = State::Empty;
    bool showing_ = false;
    TimerId loadTimer_ = 0;
    std::string size_;
    bool bannerVisible_ = false;
    bool bannerLoaded_ = false;
    bool destroyed_ = false;
    VAlign valign_ = VAlign::Bottom;
};

class ScriptedAdNetwork : public AdNetwork {
public:
    AdScript script;
    // Every request received, in order.
    std::vector<RecordedRequest> requests;
    // Calls in order, one text each: "setup:admob", "initialise", "show:interstitial", ...
    std::vector<std::string> calls;
    int count(const std::string& call) const;

    bool isSupported() const override { return script.supported; }
    void setup(const std::string& network) override;
    void initialise() override;
    bool isInterstitialSupported() const override { return script.supported && script.interstitials; }
    bool isRewardedVideoSupported() const override { return script.supported && script.rewarded; }
    std::shared_ptr<AdObject> createInterstitial() override { return make(AdKind::Interstitial); }
    std::shared_ptr<AdObject> createRewardedVideo() override { return make(AdKind::Rewarded); }
    std::shared_ptr<BannerView> createBannerView() override { return make(AdKind::Banner); }

    // The last object made of a kind (none before).
    std::shared_ptr<ScriptedAd> last(AdKind kind) const;

protected:
    friend class ScriptedAd;
    // What a person sees: an advert shows or goes, a banner changes (the desktop card); nothing here.
    virtual void presented(ScriptedAd&) {}
    virtual void dismissed(ScriptedAd&) {}
    virtual void bannerChanged(ScriptedAd&) {}
    // Records and logs a request.
    virtual void received(AdKind kind, const std::string& unit, const AdRequest& request);
    AdScript::LoadPlan nextLoad();

private:
    std::shared_ptr<ScriptedAd> make(AdKind kind);
    std::vector<std::weak_ptr<ScriptedAd>> made_;
    bool initialising_ = false;
};

// ---------------------------------------------------------------- desktop stand-in

// The desktop stand-in. Settings (each optional):
//   "supported": bool        default true on the "android" and "ios" profiles, false on "linux"
//   "interstitials", "rewarded": bool   offered, default true
//   "initMs": number | "never"   from the start of the initialisation to its end, default 0
//   "fill": bool             loads succeed (default true); false: they fail with "errorCode"
//   "errorCode": number      the code of a failed load, default 3
//   "loadThrows": bool       the load call itself fails, default false
//   "loadMs": number         how long a load takes, default 500
//   "showMs": number         how long the advert card stays before it closes itself, default 5000
//                            (0: only a tap closes it)
//   "tap": "close" | "leave"   a tap on the card closes it (default), or follows the advert out of
//                            the app and then closes it
//   "appSwitch": "none" | "activateBeforeClose" | "activateAfterClose"   the app is deactivated
//                            while the card shows and activated before or after its close
// A setting of the wrong type is logged with its name and the default is used.
class DesktopAdNetwork : public ScriptedAdNetwork {
public:
    explicit DesktopAdNetwork(const nlohmann::json& config);
    ~DesktopAdNetwork() override;
    void setDisplayHost(std::weak_ptr<Container> host) override { host_ = std::move(host); }

    // The card on show (an advert), or the banner strip, for people and tests.
    std::shared_ptr<Container> card() const { return card_.lock(); }
    std::shared_ptr<Container> bannerStrip() const { return banner_.lock(); }

protected:
    void presented(ScriptedAd& ad) override;
    void dismissed(ScriptedAd& ad) override;
    void bannerChanged(ScriptedAd& banner) override;
    void received(AdKind kind, const std::string& unit, const AdRequest& request) override;

private:
    void removeCard();
    std::weak_ptr<Container> host_;
    std::weak_ptr<Container> card_;
    std::weak_ptr<Container> banner_;
    double showMs_ = 5000;
    bool tapLeaves_ = false;
    TimerId closeTimer_ = 0;
    Connection raise_;
};

// A scriptable fake for tests: set `script`, read `requests` and `calls`, and play the advert on
// show with interstitial()->close(), leave() or emit(...) (any event, in any order).
class FakeAdNetwork : public ScriptedAdNetwork {
public:
    std::shared_ptr<ScriptedAd> interstitial() const { return last(AdKind::Interstitial); }
    std::shared_ptr<ScriptedAd> rewardedVideo() const { return last(AdKind::Rewarded); }
    std::shared_ptr<ScriptedAd> banner() const { return last(AdKind::Banner); }
    // Ends the initialisation now (for a script whose initMs is negative).
    void finishInitialisation() { postEvent([] { return std::make_shared<Event>(INITIALISED); }); }
};

// Registers the desktop stand-in's factory under AdNetwork::NAME (idempotent).
void registerAdNetworkStandIn();

}  // namespace rt::ext
