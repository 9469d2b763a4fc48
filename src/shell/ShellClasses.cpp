/*
 * Binds four clip classes to the art symbols of the same names, so that those symbols are built
 * with their class's behaviour.
 */
#include "shell/ShellClasses.h"

#include "runtime/art/Link.h"
#include "shell/TranslationBox_26.h"
#include "shell/asertexh_238.h"
#include "shell/main.h"
#include "shell/privacyTxtMc_36.h"

namespace shell {

void registerShellClasses() {
    rt::art::link<main>("main");
    rt::art::link<asertexh_238>("asertexh_238");
    rt::art::link<TranslationBox_26>("TranslationBox_26");
    rt::art::link<privacyTxtMc_36>("privacyTxtMc_36");
}

}  // namespace shell
