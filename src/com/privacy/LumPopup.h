#pragma once
// The popup container: one for the whole run, emptied for every popup and when the popups close.
// The script reaches it as "this" in commands and as "curPopUp" in top-level pairs. It has no
// handlers of its own: a press on it does nothing and the frame loop passes it over.
#include "com/privacy/IPopupElement.h"
#include "com/privacy/ScriptProperties.h"
#include "runtime/display/Clip.h"

namespace privacy {

class LumPopup : public rt::Clip, public IPopupElement, public Scriptable {
public:
    LumPopup();
    // Removes all children, from the last to the first; the container stays in place.
    void dispose() override;
    const PropertyTable& scriptProperties() const override { return clipProperties(); }
};

}  // namespace privacy
