/*
 * Reads a popup script named in the settings and hands its text to the same privacy facade that
 * the game uses, with the host as the popups' parent.
 */
#include "app/PopupPreview.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "com/privacy/CtrlEU.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/device/Settings.h"
#include "runtime/display/Container.h"

namespace washday {

void openPopupPreview(rt::Container& host) {
    auto cfg = rt::settings().extension("privacy");
    auto it = cfg.find("popupPreview");
    if (it == cfg.end()) return;
    // An absent key is silent because the preview is optional; a value of another type is logged
    // as a mistake.
    if (!it->is_string()) {
        rt::log::trace("[washday] extensions.privacy.popupPreview must be a file name");
        return;
    }
    std::filesystem::path file = it->get<std::string>();
    // With assets in /repo/assets, "popups/a.txt" becomes /repo/popups/a.txt; an absolute name is
    // used as it is.
    if (file.is_relative()) file = std::filesystem::path(rt::assetDirectory()).parent_path() / file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        rt::log::trace("[washday] popup preview: " + file.string() + " cannot be read");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto facade = privacy::PrivacyPolicy::INS();
    facade->popupSize = 1.19;  // the consent gate's popup scale
    auto self = std::static_pointer_cast<rt::Container>(host.shared());
    // The scale and the host are set before parse receives the script.
    facade->init(self, 1280, 768);
    facade->ctrlEU()->parse(text.str());
}

}  // namespace washday
