#pragma once
// The consent summary that the consent gate and the consent button's path write as "[BootUp] "
// lines: the advertising-consent flags and predicates, then (under "EXCEL") the consent values,
// the identifiers (masked in the log), the installed-games store's rights ("0" without a store),
// the child flags and the ad-request tags they give.
#include <optional>
#include <string>

#include "com/privacy/StorageRights.h"

namespace privacy {

class ConsentSummary {
public:
    ConsentSummary() = delete;
    // Writes the block headed `title` ("RESUME", "RESUME CONSENT BUTTON") and closed by "END RESUME".
    static void log(const std::string& title, const std::optional<StorageRights>& rights);
    // One "[BootUp] " line.
    static void line(const std::string& text);
};

}  // namespace privacy
