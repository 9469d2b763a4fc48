#pragma once
// The network-failure dialog: the symbol "NNetworkDialogMc" (a message `text_label`, an OK button
// `okBtn` with its label `ok_label`, and a close button `closeBtn`), whose texts are the drawn ones.
// A press on either button closes this dialog.
#include <memory>
#include <string>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace com::nnetwork {

class NNetworkDialog : public rt::Clip {
public:
    static inline const std::string SYMBOL = "NNetworkDialogMc";
    static rt::art::ArtContract artContract();

    NNetworkDialog();
    ~NNetworkDialog() override;

    std::shared_ptr<rt::Clip> closeBtn() const { return child<rt::Clip>("closeBtn"); }
    std::shared_ptr<rt::Clip> okBtn() const { return child<rt::Clip>("okBtn"); }

private:
    void closeGui(rt::Event& e);
};

}  // namespace com::nnetwork
