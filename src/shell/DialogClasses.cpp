#include "shell/DialogClasses.h"

#include "shell/ShakeUi.h"
#include "shell/LeaveUi.h"
#include "runtime/art/Link.h"
#include "shell/aefrrdxuj_673.h"
#include "shell/awwsyh_1524.h"
#include "shell/copiesdyhtygk_1194.h"
#include "shell/exit_container_1546.h"
#include "shell/exit_no_1548.h"
#include "shell/exit_yes_1547.h"
#include "shell/gvngh_1078.h"
#include "shell/hggh_1195.h"
#include "shell/hnhb_1268.h"
#include "shell/ok_button_1544.h"
#include "shell/resume_gui_1543.h"
#include "shell/sdyhtygk_22.h"
#include "shell/stdgdg_1002.h"
#include "shell/vbgcopy6_233.h"
#include "shell/vgtyh_368.h"

namespace shell {

void registerDialogClasses() {
    using rt::art::link;
    // Caption clips.
    link<sdyhtygk_22>("sdyhtygk_22");
    link<vbgcopy6_233>("vbgcopy6_233");
    link<vgtyh_368>("vgtyh_368");
    link<aefrrdxuj_673>("aefrrdxuj_673");
    link<stdgdg_1002>("stdgdg_1002");
    link<gvngh_1078>("gvngh_1078");
    link<copiesdyhtygk_1194>("copiesdyhtygk_1194");
    link<hggh_1195>("hggh_1195");
    link<hnhb_1268>("hnhb_1268");
    link<awwsyh_1524>("awwsyh_1524");
    // The dialog's forms and buttons.
    link<exit_container_1546>("exit_container_1546");
    link<exit_yes_1547>("exit_yes_1547");
    link<exit_no_1548>("exit_no_1548");
    link<resume_gui_1543>("resume_gui_1543");
    link<ok_button_1544>("ok_button_1544");
    // The dialog and the shake notice attach their symbols themselves.
    rt::art::expectArt(LeaveUi::SYMBOL, LeaveUi::artContract());
    rt::art::expectArt(ShakeUi::SYMBOL, rt::art::ArtContract{});
}

}  // namespace shell
