#pragma once
// What the popup interpreter relies on in the objects of a popup: every element and the popup
// container can be disposed of.
namespace privacy {

class IPopupElement {
public:
    virtual ~IPopupElement() = default;
    // Releases what the object holds (its subscriptions, its artwork).
    virtual void dispose() = 0;
};

}  // namespace privacy
