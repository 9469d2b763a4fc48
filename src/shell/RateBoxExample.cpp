#include "shell/RateBoxExample.h"

namespace shell {

// First form: a prompt with no rater behind it answers false and shows nothing.
RateBoxExample::RateBoxExample(std::optional<std::string>, std::string, std::string, std::string, std::string,
                               std::string, int, int, int, int) {}
RateBoxExample::~RateBoxExample() = default;
void RateBoxExample::enableInlineStoreView() {}
void RateBoxExample::showRatingDialog() {}
bool RateBoxExample::areRatingConditionsMet() const { return false; }
bool RateBoxExample::didRateCurrentVersion() const { return false; }
void RateBoxExample::incrementEventCounter() {}
bool RateBoxExample::isRatingControllerLimitReached() const { return false; }

}  // namespace shell
