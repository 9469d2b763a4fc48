/*
 * Makes the rating button available under its symbol name and provides a desktop rater.
 */
#include "shell/RatingClasses.h"

#include "runtime/art/Link.h"
#include "runtime/ext/Rater.h"
#include "shell/RateUsBtn.h"

namespace shell {

void registerRatingClasses() {
    rt::art::link<RateUsBtn>("RateUsBtn");
    rt::ext::registerRaterStandIn();
}

}  // namespace shell
