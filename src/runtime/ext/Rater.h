#pragma once
// The application-rater extension: which store installed the app, the rater's own conditions
// (launches, days, significant events), its own rating dialog and the platform's in-app review.
// It reports the player's choices and the review's end as status notices (ext::STATUS) posted on
// the loop, with the codes below.
//
// Three implementations: the interface, the desktop stand-in "rater" (settings object
// "extensions": {"rater": {...}}, see DesktopRater) and FakeRater for tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/Scheduler.h"
#include "runtime/ext/Extension.h"

namespace rt {
class Container;
}

namespace rt::ext {

class Rater : public Extension {
public:
    static inline const std::string NAME = "rater";

    // Installer stores as the rater reports them; any other text is a store of its own.
    static inline const std::string STORE_GOOGLE_PLAY = "google";
    static inline const std::string STORE_APP_STORE = "apple";
    static inline const std::string STORE_AMAZON = "amazon";
    static inline const std::string STORE_UNDETERMINED = "undetermined";

    // Status codes.
    static inline const std::string RATE_SELECTED = "RATE_SELECTED";
    static inline const std::string LATER_SELECTED = "LATER_SELECTED";
    static inline const std::string NEVER_SELECTED = "NEVER_SELECTED";
    static inline const std::string DIALOG_DISPLAYED = "DIALOG_DISPLAYED";
    static inline const std::string REVIEW_COMPLETED = "REVIEW_COMPLETED";

    // Which store page the application identifier names.
    enum class Implementation { Android, Ios };

    struct DialogTexts {
        std::string title;
        std::string message;
        std::string rateLabel;
        std::string laterLabel;
        std::string neverLabel;
        bool operator==(const DialogTexts&) const = default;
    };

    Rater() : Extension(NAME) {}

    virtual std::string installerStore() const = 0;
    // The identifier may be absent (the platform then uses the app's own package).
    virtual void setApplicationId(const std::optional<std::string>& id, Implementation impl) = 0;
    virtual void setAutoPrompt(bool on) = 0;
    // Asks the platform to look the application identifier up in its store.
    virtual void applicationLookup() = 0;
    virtual void setLaunchesUntilPrompt(int n) = 0;
    // -1: no day condition.
    virtual void setDaysUntilPrompt(int n) = 0;
    virtual void setDaysUntilReminder(int n) = 0;
    virtual void setSignificantEventsUntilPrompt(int n) = 0;
    virtual void setDialogTexts(const DialogTexts& texts) = 0;
    virtual void reportLaunch() = 0;
    virtual void reportSignificantEvent() = 0;
    virtual bool conditionsMet() const = 0;
    // Shows the rater's own dialog (title, message, rate / later / never).
    virtual void showRatingDialog() = 0;
    virtual bool isInAppReviewSupported() const = 0;
    virtual void requestInAppReview() = 0;

    // Where a desktop stand-in draws what the platform would show (the stage); others ignore it.
    virtual void setDisplayHost(std::weak_ptr<Container>) {}

    // "android" -> "Android", "ios" -> "iOS".
    static std::string implementationName(Implementation impl);
};

// The desktop stand-in. Settings (each optional):
//   "supported": bool        default true on the "android" and "ios" profiles, false on "linux"
//   "installerStore": text   default "google" on android, "apple" on ios, "undetermined" elsewhere
//   "inAppReview": bool      in-app review supported, default true
//   "conditionsMet": bool | "count"   default "count": the launches and significant events reported
//                            (kept across starts in the store "rater-standin"; this start counts as
//                            a launch) against the counts set; days are not counted. true or false
//                            answers so whatever was reported
//   "dialog": "ask" | "rate" | "later" | "never"   what its own dialog does: "ask" (default) shows
//                            a card with three buttons on the stage; the others answer at once
//   "reviewMs": number       how long the in-app review's "thank you" card shows, default 1500
// A setting of the wrong type is logged with its name and the default is used.
class DesktopRater : public Rater {
public:
    explicit DesktopRater(const nlohmann::json& config);
    ~DesktopRater() override;

    bool isSupported() const override { return supported_; }
    std::string installerStore() const override { return store_; }
    void setApplicationId(const std::optional<std::string>& id, Implementation impl) override;
    void setAutoPrompt(bool on) override { autoPrompt_ = on; }
    void applicationLookup() override;
    void setLaunchesUntilPrompt(int n) override { launchesUntil_ = n; }
    void setDaysUntilPrompt(int n) override { daysUntil_ = n; }
    void setDaysUntilReminder(int n) override { reminderDays_ = n; }
    void setSignificantEventsUntilPrompt(int n) override { eventsUntil_ = n; }
    void setDialogTexts(const DialogTexts& texts) override { texts_ = texts; }
    void reportLaunch() override;
    void reportSignificantEvent() override;
    bool conditionsMet() const override;
    void showRatingDialog() override;
    bool isInAppReviewSupported() const override { return inAppReview_; }
    void requestInAppReview() override;
    void setDisplayHost(std::weak_ptr<Container> host) override { host_ = std::move(host); }

    // The card on show (its dialog or the review's thank-you card), for people and tests.
    std::shared_ptr<Container> card() const { return card_.lock(); }

private:
    void pick(const std::string& code);
    void closeCard();

    bool supported_ = false;
    std::string store_;
    bool inAppReview_ = true;
    std::string conditions_ = "count";  // "true", "false" or "count"
    std::string dialogMode_ = "ask";
    double reviewMs_ = 1500;

    bool autoPrompt_ = true;
    int launchesUntil_ = 0, daysUntil_ = -1, reminderDays_ = 1, eventsUntil_ = 0;
    int launches_ = 0;
    int events_ = 0;
    void keepCounts();
    DialogTexts texts_;
    std::weak_ptr<Container> host_;
    std::weak_ptr<Container> card_;
    TimerId reviewTimer_ = 0;
};

// A scriptable fake for tests: set its answers, read the calls it got, make it report choices.
class FakeRater : public Rater {
public:
    FakeRater() = default;

    // Answers.
    bool supported = true;
    std::string store = STORE_GOOGLE_PLAY;
    bool inAppReview = true;
    bool conditions = true;

    // Calls, in order, one text each ("showRatingDialog", "requestInAppReview",
    // "setApplicationId:<id or none>:<Android|iOS>", "setLaunchesUntilPrompt:2", ...).
    std::vector<std::string> calls;
    int count(const std::string& call) const;
    // Settings received.
    std::optional<std::string> applicationId;
    std::optional<Implementation> implementation;
    std::optional<bool> autoPrompt;
    int launchesUntil = 0, daysUntil = 0, reminderDays = 0, eventsUntil = 0;
    DialogTexts texts;
    int launches = 0, events = 0;

    // Reports, delivered on the loop at the next tick.
    void emit(const std::string& code) { postStatus(code); }
    void emitRate() { emit(RATE_SELECTED); }
    void emitLater() { emit(LATER_SELECTED); }
    void emitNever() { emit(NEVER_SELECTED); }

    bool isSupported() const override { return supported; }
    std::string installerStore() const override { return store; }
    void setApplicationId(const std::optional<std::string>& id, Implementation impl) override;
    void setAutoPrompt(bool on) override;
    void applicationLookup() override { calls.push_back("applicationLookup"); }
    void setLaunchesUntilPrompt(int n) override;
    void setDaysUntilPrompt(int n) override;
    void setDaysUntilReminder(int n) override;
    void setSignificantEventsUntilPrompt(int n) override;
    void setDialogTexts(const DialogTexts& t) override;
    void reportLaunch() override;
    void reportSignificantEvent() override;
    bool conditionsMet() const override { return conditions; }
    void showRatingDialog() override { calls.push_back("showRatingDialog"); }
    bool isInAppReviewSupported() const override { return inAppReview; }
    void requestInAppReview() override { calls.push_back("requestInAppReview"); }
};

// Registers the desktop stand-in under "rater" (idempotent; the runtime calls it at start).
void registerRaterStandIn();

}  // namespace rt::ext
