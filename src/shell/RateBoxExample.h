#pragma once
// The rating prompt over the application-rater extension. Per installer store and per app version
// it asks for the platform's in-app review or shows the rater's own dialog; it keeps its review
// counter and rated flag in a store of its own, named application id + "_" + version, so each new
// version starts afresh. It dispatches "didRate" when the player chose to rate and
// "reviewLimitReached" when an in-app request brings the counter to 4 or more.
//
// Where the rater is not supported the prompt keeps no store: its queries answer false and its
// operations do nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Scheduler.h"
#include "runtime/display/Container.h"
#include "runtime/store/Store.h"

namespace rt::ext {
class Rater;
}

namespace shell {

class RateBoxExample : public rt::Container {
public:
    static inline const std::string DID_RATE = "didRate";
    static inline const std::string REVIEW_LIMIT_REACHED = "reviewLimitReached";

    // In-app review requests allowed per version.
    static constexpr int LIMIT_INAPP_REVIEW_GOOGLE = 2;  // Google Play and an undetermined store
    static constexpr int LIMIT_INAPP_REVIEW_IOS = 4;     // App Store

    // Keys of the version store.
    static inline const std::string KEY_COUNTER = "reviewControllerCounter";
    static inline const std::string KEY_DID_RATE = "didRate";

    // How long preloaderActive is held after an in-app review request.
    static constexpr double REVIEW_DELAY_MS = 10000;

    explicit RateBoxExample(std::optional<std::string> appId = std::nullopt, std::string titleLabel = "RATE US",
                            std::string messageCustom = "Rate and/or Comment this game if you like it!",
                            std::string labelRateNow = "Rate Now", std::string askMeLater = "Not Now",
                            std::string neverAskAgain = "Don't ask again", int numberBeforeRating = 2,
                            int numberTimeAfterTriggerEvent = 1, int numberDayBeforeRating = -1,
                            int numberDayBeforeRatingAskAgain = 1);
    ~RateBoxExample() override;

    // Does nothing (kept for the callers that ask for it).
    void enableInlineStoreView();
    // Asks for the in-app review when the store's limit allows it, else shows the rater's dialog.
    void showRatingDialog();
    // The rater's own conditions (launches, significant events, days) are met.
    bool areRatingConditionsMet() const;
    bool didRateCurrentVersion() const;
    // Reports one significant event to the rater.
    void incrementEventCounter();
    // App Store: more than 3 requests made; Google Play: more than 0; any other store: never.
    bool isRatingControllerLimitReached() const;

    // The dialog texts chosen at construction.
    std::string Title;
    std::string Message;
    std::string LabelRate;
    std::string AskMeLater;
    std::string NeverAskAgain;

    // The installer store the rater reported (empty where it is not supported).
    const std::string& installerStore() const { return store_; }
    // The version store's name (empty where the rater is not supported).
    const std::string& storageName() const { return storageName_; }
    // In-app review requests made under this version.
    int reviewCounter() const;
    // A 10 s delay after an in-app review request is running (each request has its own).
    bool reviewDelayPending() const;

private:
    void onActivate(rt::Event& e);
    void onRaterStatus(rt::Event& e);
    void recordRating();

    std::weak_ptr<rt::ext::Rater> rater_;
    std::optional<rt::store::Store> store_db_;
    std::string store_;
    std::string storageName_;
    std::vector<rt::TimerId> reviewDelays_;
};

// The text of a string-table key from the game table's singleton, none when no such class
// exists or the key has no text.
std::optional<std::string> gameTableText(const std::string& key);
// The text with its first character upper-cased and the rest unchanged.
std::string upperFirst(const std::string& utf8);

}  // namespace shell
