#pragma once
namespace privacy {

// Records what the privacy library expects of its art (the popup clips, the artwork table, the
// two main buttons and the shade), so that the shipped art is checked against it.
void registerPrivacyClasses();

}  // namespace privacy
