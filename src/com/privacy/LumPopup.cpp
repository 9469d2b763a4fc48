/*
 * Names the container and empties it, one child at a time.
 */
#include "com/privacy/LumPopup.h"

namespace privacy {

LumPopup::LumPopup() { setName("curPopUp"); }

void LumPopup::dispose() {
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

}  // namespace privacy
