#include "runtime/device/Runtime.h"

#include <cstdlib>

#include "runtime/art/Library.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/ext/Extension.h"
#include "runtime/files/Roots.h"
#include "runtime/input/Input.h"
#include "runtime/net/Net.h"
#include "runtime/sound/Sound.h"
#include "runtime/store/Store.h"
#include "runtime/text/Layout.h"

namespace rt {

std::string assetDirectory() {
    if (const char* env = std::getenv("WASHDAY_ASSETS"); env && *env) return env;
    return WASHDAY_ASSET_DIR;
}

Runtime::~Runtime() { stop(); }

bool Runtime::start(const Settings& s, const std::function<void(Stage&)>& boot, bool loadAssets, std::string& error) {
    text::warmUpFonts();  // meanwhile the art and sounds load
    stop();
    settings() = s;
    s.registerSecrets();
    scheduler().reset();
    scheduler().setFrameRate(s.frameRate);
    auto& app = Application::instance();
    app.reset();
    app.applicationId = s.applicationId;
    app.version = s.version;
    files::setDataDirectory(s.dataDir.empty() ? files::Roots::defaultDataDirectory() : std::filesystem::path(s.dataDir));
    store::useDefaultDirectory();
    ext::registry().resetInstances();

    if (loadAssets) {
        auto& lib = art::Library::instance();
        lib.clear();
        std::string artDir = assetDirectory() + "/art";
        if (std::filesystem::exists(artDir)) {
            auto res = lib.loadDirectory(artDir);
            if (!res.ok()) {
                error = res.text();
                return false;
            }
        }
        // A faulty sound file is logged and skipped: the game reports the missing name when it asks.
        sound::library().clear();
        std::string soundDir = assetDirectory() + "/sounds";
        if (std::filesystem::exists(soundDir)) sound::library().loadDirectory(soundDir);
    }
    stage_ = std::make_shared<Stage>();
    if (boot) boot(*stage_);
    return true;
}

void Runtime::stop() {
    if (!stage_) return;
    store::closeAll();
    sound::reset();
    net::cancelAll();
    stage_->removeChildren();
    stage_.reset();
    scheduler().reset();
    Application::instance().reset();
    ext::registry().resetInstances();
}

void Runtime::frame() {
    if (!stage_) return;
    scheduler().tick();
    if (stage_) input::refresh(*stage_);
}

}  // namespace rt
