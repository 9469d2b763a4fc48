#pragma once
// What the popup interpreter relies on in the objects of a popup: every element and the popup
// container can be disposed of; elements also carry a per-frame command list.
#include <string>

namespace privacy {

class IPopupElement {
public:
    virtual ~IPopupElement() = default;
    // Releases what the object holds (its subscriptions, its artwork).
    virtual void dispose() = 0;
};

class IPopupEnterFramable : public IPopupElement {
public:
    virtual void setOnEf(const std::string& commands) = 0;
    virtual const std::string& onEf() const = 0;
};

}  // namespace privacy
