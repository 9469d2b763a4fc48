#pragma once
// The network-failure dialog's host: it builds one dialog and shows it centred on the stage. The
// advert manager builds it by its class name "com.nnetwork.NNetwork" when a rewarded video is asked
// for while the network is unreachable; the latest host with a display is INS().
#include <memory>

#include "adverts/NetworkDialogHost.h"
#include "com/nnetwork/NNetworkDialog.h"
#include "runtime/core/Object.h"
#include "runtime/display/Clip.h"

namespace com::nnetwork {

class NNetwork : public rt::Clip, public adverts::NetworkDialogHost {
public:
    NNetwork();
    ~NNetwork() override;
    // A host showing on `dsp` (the stage).
    static std::shared_ptr<NNetwork> make(rt::Container* dsp);
    // The latest host given a display (none before).
    static std::shared_ptr<NNetwork> INS();

    // Records the display and makes this host INS().
    void setDisplay(rt::Container* dsp) override;
    // Centres the dialog on the stage and adds it on top of the display.
    void showDialog() override;
    // Takes the dialog off the display (nothing when it is not there).
    void closeDialog();

    const std::shared_ptr<NNetworkDialog>& dialog() const { return _nnetworkMc; }

private:
    rt::Weak<rt::Container> _dsp;
    std::shared_ptr<NNetworkDialog> _nnetworkMc;
};

}  // namespace com::nnetwork
