#include "shell/TranslationBox_26.h"

#include "localization/LocalizationGAMETITLE.h"
#include "localization/McComboBox.h"
#include "shell/main.h"

namespace shell {

TranslationBox_26::TranslationBox_26() = default;

rt::art::Contract<TranslationBox_26> TranslationBox_26::contract() { return {.scripts = {{1, &TranslationBox_26::frame1}}}; }
TranslationBox_26::~TranslationBox_26() = default;

void TranslationBox_26::frame1() {
    stop();
    if (locBox) return;
    auto m = main::of(this);
    rt = m;
    removeChildren();
    if (!m || !m->LOC) return;
    // Taking the picker also redraws every text set through the shell's table.
    locBox = m->LOC->mcComboBox();
    if (locBox) addChild(locBox);
}

}  // namespace shell
