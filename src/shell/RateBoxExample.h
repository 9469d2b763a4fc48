#pragma once
// The rating prompt over the application-rater extension.
#include <optional>
#include <string>

#include "runtime/display/Container.h"

namespace shell {

class RateBoxExample : public rt::Container {
public:
    static inline const std::string DID_RATE = "didRate";
    static inline const std::string REVIEW_LIMIT_REACHED = "reviewLimitReached";

    explicit RateBoxExample(std::optional<std::string> appId = std::nullopt, std::string titleLabel = "RATE US",
                            std::string messageCustom = "Rate and/or Comment this game if you like it!",
                            std::string labelRateNow = "Rate Now", std::string askMeLater = "Not Now",
                            std::string neverAskAgain = "Don't ask again", int numberBeforeRating = 2,
                            int numberTimeAfterTriggerEvent = 1, int numberDayBeforeRating = -1,
                            int numberDayBeforeRatingAskAgain = 1);
    ~RateBoxExample() override;

    void enableInlineStoreView();
    void showRatingDialog();
    bool areRatingConditionsMet() const;
    bool didRateCurrentVersion() const;
    void incrementEventCounter();
    bool isRatingControllerLimitReached() const;
};

}  // namespace shell
