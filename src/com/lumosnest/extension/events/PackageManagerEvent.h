#pragma once
// The native side reports that an application was removed from the device.
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Event.h"

namespace com::lumosnest::extension::events {

class PackageManagerEvent : public rt::Event {
public:
    static inline const std::string PACKAGE_REMOVED = "packagemanager:packageremoved";

    explicit PackageManagerEvent(const std::string& type, std::optional<std::string> packageName = std::nullopt,
                                 bool bubbles = false, bool cancelable = false);

    // A new event with the same type, package name, bubbles and cancelable.
    std::shared_ptr<PackageManagerEvent> clone() const;

    // The package identifier of the removed application (none by default).
    std::optional<std::string> packageName;

private:
    static inline const std::string TAG = "PackageManagerEvent";
};

}  // namespace com::lumosnest::extension::events
