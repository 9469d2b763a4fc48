#pragma once
// The rating prompt's classes: links the rate-us button to its symbol and registers the rater's
// desktop stand-in (idempotent).
namespace shell {

void registerRatingClasses();

}  // namespace shell
