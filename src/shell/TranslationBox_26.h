#pragma once
// The language-picker holder on the shell's screens: on its first frame it drops its placeholder
// art and shows the picker of the shell's string table.
#include <memory>

#include "runtime/art/Link.h"
#include "runtime/display/Clip.h"

namespace localization {
class McComboBox;
}

namespace shell {

class main;

class TranslationBox_26 : public rt::Clip {
public:
    TranslationBox_26();
    static rt::art::Contract<TranslationBox_26> contract();
    ~TranslationBox_26() override;

    // The main timeline (held weakly) and the picker it gave.
    std::weak_ptr<main> rt;
    std::shared_ptr<localization::McComboBox> locBox;

private:
    void frame1();
};

}  // namespace shell
