/*
 * Adds an optional package name to the base event and carries it, with the type and both flags,
 * into a separately owned copy when cloned.
 */
#include "com/lumosnest/extension/events/PackageManagerEvent.h"

namespace com::lumosnest::extension::events {

PackageManagerEvent::PackageManagerEvent(const std::string& type, std::optional<std::string> name, bool bubbles,
                                         bool cancelable)
    : rt::Event(type, bubbles, cancelable), packageName(std::move(name)) {}

std::shared_ptr<PackageManagerEvent> PackageManagerEvent::clone() const {
    return std::make_shared<PackageManagerEvent>(type(), packageName, bubbles(), cancelable());
}

}  // namespace com::lumosnest::extension::events
