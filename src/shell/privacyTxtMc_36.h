#pragma once
// The privacy holder on the shell's screens: one tick after its first frame it asks the consent
// gate for the corner menu (privacy and consent buttons) inside itself.
#include "runtime/art/Link.h"
#include "runtime/core/EventDispatcher.h"
#include "runtime/display/Clip.h"

namespace shell {

class privacyTxtMc_36 : public rt::Clip {
public:
    privacyTxtMc_36();
    static rt::art::Contract<privacyTxtMc_36> contract();
    ~privacyTxtMc_36() override;

private:
    void frame1();
    void onTickOnce();
    rt::Connection tickOnce_;
};

}  // namespace shell
