/*
 * Plays the platform's rating dialog and in-app review on the desktop, and records calls in a fake
 * for tests. The constructor reads the settings, loads the kept counts and counts the current
 * start. The dialog is either drawn on the host stage or answered at once from the settings, and
 * both ways end in pick(), which posts the chosen code. Dialog and review share one card slot, a
 * weak reference to a card the stage owns, and the card's name tells which of the two is up.
 */
#include "runtime/ext/Rater.h"

#include "runtime/ext/StandInDrawing.h"

#include "runtime/core/Log.h"
#include "runtime/device/Device.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"
#include "runtime/store/Store.h"

namespace rt::ext {

std::string Rater::implementationName(Implementation impl) { return impl == Implementation::Ios ? "iOS" : "Android"; }

// ---------------------------------------------------------------- desktop stand-in

namespace {

using namespace palette;
constexpr auto label = standInLabel;

void logRater(const std::string& message) { logStandIn(Rater::NAME, message); }

// Where the stand-in keeps its launch and event counts between starts, as a platform rater does.
const char* const kCountStore = "rater-standin";

bool readBool(const nlohmann::json& cfg, const char* key, bool fallback) {
    return settingBool(cfg, Rater::NAME, key, fallback);
}

std::string readText(const nlohmann::json& cfg, const char* key, const std::string& fallback) {
    return settingText(cfg, Rater::NAME, key, fallback);
}

// A round button (diameter 120) with an icon and a caption below it.
std::shared_ptr<Container> roundButton(const std::string& name, const std::string& caption, uint32_t face,
                                       const std::function<void(Graphics&)>& icon) {
    auto b = std::make_shared<Container>();
    b->setName(name);
    b->setButtonMode(true);
    // Presses on the caption then count as presses on the button itself, which carries the
    // listener.
    b->setMouseChildren(false);
    auto& g = b->graphics;
    g.noLine();
    g.beginFill(kNight, 0.2);
    // Drawn before the face, which covers its upper part: the ellipse spans y 52 to 70 and the
    // circle ends at 60.
    g.drawEllipse(-54, 52, 108, 18);
    g.endFill();
    g.lineStyle(4, kInk);
    g.beginFill(face);
    g.drawCircle(0, 0, 60);
    g.endFill();
    // The icon goes on the same graphics after the face, so it lies on top; icons are drawn around
    // the point 0, 0, the button's centre.
    icon(g);
    b->addChild(label(caption, -90, 66, 180, 60, 20, kInk, true));
    return b;
}

void starIcon(Graphics& g) {
    g.lineStyle(4, kInk);
    g.beginFill(kSun);
    // Five outer points at radius 34 and five inner ones at 16, taken in turn around (0, 2). For
    // example (32.3, -8.5) lies 32.3 across and 10.5 up from there, about 34 away.
    g.drawPolygon({{0, -32}, {9.4, -10.9}, {32.3, -8.5}, {15.2, 6.9}, {20, 29.5},
                   {0, 18}, {-20, 29.5}, {-15.2, 6.9}, {-32.3, -8.5}, {-9.4, -10.9}});
    g.endFill();
}

void clockIcon(Graphics& g) {
    g.lineStyle(4, kInk);
    g.beginFill(kWhite);
    g.drawCircle(0, 0, 30);
    g.endFill();
    g.noLine();
    g.beginFill(kInk);
    // The two hands overlap in the square from -3 to 3, which joins them at the centre of the
    // dial.
    g.drawRoundRect(-3, -22, 6, 25, 3);
    g.drawRoundRect(-3, -3, 20, 6, 3);
    g.endFill();
}

void crossIcon(Graphics& g) {
    g.noLine();
    g.beginFill(kWhite);
    g.drawPolygon({{-22, -14}, {-14, -22}, {0, -8}, {14, -22}, {22, -14}, {8, 0},
                   {22, 14}, {14, 22}, {0, 8}, {-14, 22}, {-22, 14}, {-8, 0}});
    g.endFill();
}

}  // namespace

DesktopRater::DesktopRater(const nlohmann::json& config) {
    const std::string profile = device::profileName();
    const bool mobile = profile == "android" || profile == "ios";
    // A null config just means no settings were given, so it passes without a log line.
    if (!config.is_null() && !config.is_object()) logRater("settings must be an object; using the defaults");
    supported_ = readBool(config, "supported", mobile);
    store_ = readText(config, "installerStore",
                      profile == "android" ? STORE_GOOGLE_PLAY : profile == "ios" ? STORE_APP_STORE : STORE_UNDETERMINED);
    inAppReview_ = readBool(config, "inAppReview", true);
    // Booleans and the text "count" are folded into one text, which conditionsMet() compares.
    if (config.is_object() && config.contains("conditionsMet")) {
        const auto& c = config["conditionsMet"];
        if (c.is_boolean()) conditions_ = c.get<bool>() ? "true" : "false";
        else if (c.is_string() && c.get<std::string>() == "count") conditions_ = "count";
        else logRater("setting 'conditionsMet' must be true, false or \"count\"; using \"count\"");
    }
    // An unsupported rater neither reads nor writes the store; its counts live in memory.
    if (supported_) {
        auto kept = store::Store::open(kCountStore);
        // On a first start the store has no entries and both counts begin at 0.
        launches_ = static_cast<int>(kept.get("launches").value_or(store::StoreValue(0.0)).asNumber(0));
        events_ = static_cast<int>(kept.get("events").value_or(store::StoreValue(0.0)).asNumber(0));
    }
    // Must come after the load, because it saves both counts: with 4 launches kept, it stores 5.
    // Run earlier, it would overwrite the kept numbers.
    reportLaunch();  // this start
    dialogMode_ = readText(config, "dialog", "ask");
    // After this check the mode is one of four, which lets showRatingDialog() treat the last case
    // as "never".
    if (dialogMode_ != "ask" && dialogMode_ != "rate" && dialogMode_ != "later" && dialogMode_ != "never") {
        logRater("setting 'dialog' must be \"ask\", \"rate\", \"later\" or \"never\", not \"" + dialogMode_ +
                 "\"; using \"ask\"");
        dialogMode_ = "ask";
    }
    if (config.is_object() && config.contains("reviewMs")) {
        if (config["reviewMs"].is_number() && config["reviewMs"].get<double>() >= 0) reviewMs_ = config["reviewMs"].get<double>();
        else logRater("setting 'reviewMs' must be a number of milliseconds (0 or more); using 1500");
    }
}

DesktopRater::~DesktopRater() {
    // The timer's callback uses this object, and the card belongs to the stage and could outlive
    // it, so both are taken down here.
    if (reviewTimer_) scheduler().clear(reviewTimer_);
    closeCard();
}

void DesktopRater::setApplicationId(const std::optional<std::string>& id, Implementation impl) {
    logRater("application identifier " + (id ? *id : std::string("(the app's own)")) + " on " +
             implementationName(impl));
}

void DesktopRater::applicationLookup() { logRater("application look-up requested"); }

void DesktopRater::reportLaunch() {
    ++launches_;
    keepCounts();
}

void DesktopRater::reportSignificantEvent() {
    ++events_;
    keepCounts();
}

void DesktopRater::keepCounts() {
    if (!supported_) return;
    auto kept = store::Store::open(kCountStore);
    kept.set("launches", launches_);
    kept.set("events", events_);
    kept.flush();
}

bool DesktopRater::conditionsMet() const {
    // Both limits must be reached, and reaching them exactly is enough. With limits of 3 launches
    // and 2 events, 3 and 1 give false, 3 and 2 give true.
    if (conditions_ == "count") return launches_ >= launchesUntil_ && events_ >= eventsUntil_;
    return conditions_ == "true";
}

void DesktopRater::closeCard() {
    if (auto c = card_.lock()) c->removeFromParent();
    card_.reset();
}

void DesktopRater::pick(const std::string& code) {
    // The press that picks is still being delivered to the card's button: hide the card now and
    // take it off the stage on the loop.
    if (auto c = card_.lock()) {
        c->setVisible(false);
        // The task keeps its own reference to this card because card_ is cleared right below. A
        // new card shown before the task runs is therefore left alone. It uses nothing of the
        // rater, so it needs no life token.
        std::weak_ptr<Container> weak = c;
        scheduler().post([weak] {
            if (auto gone = weak.lock()) gone->removeFromParent();
        });
    }
    card_.reset();
    postStatus(code);
}

void DesktopRater::showRatingDialog() {
    if (dialogMode_ != "ask") {
        // The same two notices are posted as for a real dialog, displayed first and then the
        // choice. No stage is needed, and pick() also takes down a review card that is still up.
        postStatus(DIALOG_DISPLAYED);
        pick(dialogMode_ == "rate" ? RATE_SELECTED : dialogMode_ == "later" ? LATER_SELECTED : NEVER_SELECTED);
        return;
    }
    auto host = host_.lock();
    // No notice is posted in this case, so a caller must not count on an answer.
    if (!host) {
        logRater("no stage to show the rating dialog on");
        return;
    }
    // One dialog at a time; the review's thank-you card gives way to it.
    if (auto c = card_.lock(); c && c->name() == "raterDialog") return;
    // A dialog already up has ended the call before this, without a second DIALOG_DISPLAYED.
    closeCard();

    // A veil over the whole stage that takes every press, and a cream card in the middle.
    auto card = std::make_shared<Container>();
    card->setName("raterDialog");
    auto& g = card->graphics;
    g.noLine();
    g.beginFill(kNight, 0.55);
    g.drawRect(0, 0, Stage::kDesignWidth, Stage::kDesignHeight);
    g.endFill();
    g.lineStyle(4, kInk);
    g.beginFill(kCream);
    g.drawRoundRect(290, 134, 700, 500, 24);
    g.endFill();
    card->addChild(label(texts_.title, 320, 160, 640, 60, 40, kSea, true));
    card->addChild(label(texts_.message, 320, 230, 640, 110, 26, kInk, false));

    // The buttons live on the stage, so a press could arrive after the rater is gone; the handler
    // checks the token before it touches `this`.
    std::weak_ptr<const void> life = lifeToken();
    auto bind = [this, life](const std::shared_ptr<Container>& b, const std::string& code) {
        b->on(PointerEvent::MOUSE_DOWN, [this, life, code](Event&) {
            if (life.expired()) return;
            pick(code);
        }, 0, false, life);
    };
    struct Choice {
        const char* name;
        const std::string* caption;
        uint32_t face;
        void (*icon)(Graphics&);
        const std::string* code;
        double x;
    };
    // The centres are 200 apart around x 640, the middle of the card (290 + 700 / 2). Faces 120
    // wide leave gaps of 80. The pointers are used within this call only, and bind() copies the
    // code.
    const Choice choices[] = {
        {"rate_btn", &texts_.rateLabel, kMint, starIcon, &RATE_SELECTED, 440},
        {"later_btn", &texts_.laterLabel, kSea, clockIcon, &LATER_SELECTED, 640},
        {"never_btn", &texts_.neverLabel, kCoral, crossIcon, &NEVER_SELECTED, 840},
    };
    for (const auto& c : choices) {
        auto b = roundButton(c.name, *c.caption, c.face, c.icon);
        b->setPosition(c.x, 440);
        bind(b, *c.code);
        card->addChild(b);
    }
    host->addChild(card);
    // From here the stage keeps the card alive; this reference just finds it again.
    card_ = card;
    postStatus(DIALOG_DISPLAYED);
}

void DesktopRater::requestInAppReview() {
    logRater("in-app review requested");
    // Without a stage no card is drawn, but the timer below still runs and the completion notice
    // still comes.
    if (auto host = host_.lock()) {
        // This also removes an open rating dialog, and no choice is posted for it.
        closeCard();
        auto card = std::make_shared<Container>();
        card->setName("raterReview");
        // The card is only to be looked at and must not take presses meant for what lies beneath.
        card->setMouseEnabled(false);
        card->setMouseChildren(false);
        auto& g = card->graphics;
        g.lineStyle(4, kInk);
        g.beginFill(kCream);
        g.drawRoundRect(440, 300, 400, 168, 24);
        g.endFill();
        g.beginFill(kSun);
        // The star of starIcon() moved by (540, 378): its top (0, -32) lands on (540, 346).
        g.drawPolygon({{540, 346}, {549.4, 367.1}, {572.3, 369.5}, {555.2, 384.9}, {560, 407.5},
                       {540, 396}, {520, 407.5}, {524.8, 384.9}, {507.7, 369.5}, {530.6, 367.1}});
        g.endFill();
        card->addChild(label("Thank you!", 580, 350, 240, 60, 34, kSea, true));
        host->addChild(card);
        card_ = card;
    }
    // A new request restarts the wait and replaces the earlier one. With 1500 ms, requests at 0
    // and 1000 give a single notice, timed from the second, at 2500.
    if (reviewTimer_) scheduler().clear(reviewTimer_);
    reviewTimer_ = scheduler().setTimeout([this] {
        // Zero stands for no timer, so the destructor and the next request do not clear one that
        // has fired.
        reviewTimer_ = 0;
        // A rating dialog may have taken the review card's place during the wait, and it must stay
        // up.
        if (auto c = card_.lock(); c && c->name() == "raterReview") closeCard();
        postStatus(REVIEW_COMPLETED);
    }, reviewMs_, lifeToken());
}

void registerRaterStandIn() {
    // There is no has() check here: a second call replaces the factory, while an instance already
    // in the registry still wins in get().
    registry().registerStandIn(Rater::NAME, [](const nlohmann::json& cfg) -> std::shared_ptr<Extension> {
        return std::make_shared<DesktopRater>(cfg);
    });
}

// ---------------------------------------------------------------- test fake

int FakeRater::count(const std::string& call) const {
    int n = 0;
    // Compares the whole recorded text, arguments included: "setLaunchesUntilPrompt:3" is counted,
    // the bare name is not.
    for (const auto& c : calls) n += c == call;
    return n;
}

void FakeRater::setApplicationId(const std::optional<std::string>& id, Implementation impl) {
    applicationId = id;
    implementation = impl;
    // A missing identifier is recorded as "none", for example "setApplicationId:none:iOS".
    calls.push_back("setApplicationId:" + (id ? *id : std::string("none")) + ":" + implementationName(impl));
}

void FakeRater::setAutoPrompt(bool on) {
    // Like the fake's other setters, keeps the value for tests to read and records the call;
    // nothing is prompted or posted.
    autoPrompt = on;
    calls.push_back(std::string("setAutoPrompt:") + (on ? "true" : "false"));
}

void FakeRater::setLaunchesUntilPrompt(int n) {
    launchesUntil = n;
    calls.push_back("setLaunchesUntilPrompt:" + std::to_string(n));
}

void FakeRater::setDaysUntilPrompt(int n) {
    daysUntil = n;
    calls.push_back("setDaysUntilPrompt:" + std::to_string(n));
}

void FakeRater::setDaysUntilReminder(int n) {
    reminderDays = n;
    calls.push_back("setDaysUntilReminder:" + std::to_string(n));
}

void FakeRater::setSignificantEventsUntilPrompt(int n) {
    eventsUntil = n;
    calls.push_back("setSignificantEventsUntilPrompt:" + std::to_string(n));
}

void FakeRater::setDialogTexts(const DialogTexts& t) {
    texts = t;
    // The texts are left out of the record; a test reads them from `texts`.
    calls.push_back("setDialogTexts");
}

void FakeRater::reportLaunch() {
    // Unlike the desktop version, this counts in memory only and nothing is stored.
    ++launches;
    calls.push_back("reportLaunch");
}

void FakeRater::reportSignificantEvent() {
    ++events;
    calls.push_back("reportSignificantEvent");
}

}  // namespace rt::ext
