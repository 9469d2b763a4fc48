/*
 * Brings a run up and takes it down in a fixed order. start() ends any earlier run, installs the
 * settings, resets the shared services, loads the assets if asked, then makes the stage and calls
 * boot; frame() advances the run and stop() undoes it. Apart from the stage, the state lives in
 * process-wide services, so two Runtime objects would share it.
 */
#include "runtime/device/Runtime.h"

#include <cstdlib>

#include "runtime/device/Product.h"
#include "runtime/core/RunScope.h"
#include "runtime/render/Renderer.h"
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
    const Product& p = product();
    if (!p.assetEnv.empty())
        if (const char* env = std::getenv(p.assetEnv.c_str()); env && *env) return env;
    return p.assetDir;
}

Runtime::~Runtime() { stop(); }

bool Runtime::start(const Settings& s, const std::function<void(Stage&)>& boot, bool loadAssets, std::string& error) {
    text::warmUpFonts();  // meanwhile the art and sounds load
    // Comes before the new settings go in, so an earlier run closes its stores under the settings
    // it ran with.
    stop();
    settings() = s;
    // Done early, so that the steps below already log with the key and ad units masked.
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
        // The whole asset folder or nothing: a missing or foreign folder is one clear message, not a
        // game with no pictures, no sounds and no words.
        const std::string dir = assetDirectory();
        for (const char* part : {"art", "sounds", "strings"}) {
            // With an error code is_directory doesn't throw; a path that can't be examined counts
            // as missing.
            std::error_code ec;
            if (!std::filesystem::is_directory(dir + "/" + part, ec)) {
                error = "the asset folder " + dir + " is missing or is not the game's (it has no " + part +
                        "/ folder)" +
                        (product().assetEnv.empty() ? std::string()
                                                    : "; set " + product().assetEnv + " to the game's assets folder");
                // A failed start returns before the stage is made, so running() stays false,
                // though the new settings are already installed.
                return false;
            }
        }
        auto& lib = art::Library::instance();
        lib.clear();
        auto res = lib.loadDirectory(dir + "/art");
        if (!res.ok()) {
            error = "the asset folder " + dir + " holds faulty art: " + res.text();
            return false;
        }
        // A faulty sound file is logged and skipped: the game reports the missing name when it asks.
        sound::library().clear();
        sound::library().loadDirectory(dir + "/sounds");
    }
    run::resetAll();
    render::defaultRenderer().reset();
    // Made last, so boot finds the libraries loaded and the services reset. Without a boot
    // function the stage stays as built.
    stage_ = std::make_shared<Stage>();
    if (boot) boot(*stage_);
    return true;
}

void Runtime::stop() {
    // The stage marks a run in progress; without one there is nothing to undo, which makes a
    // second call or the destructor's call harmless.
    if (!stage_) return;
    store::closeAll();
    sound::reset();
    net::cancelAll();
    // stagePtr() shares ownership, so another holder may keep the stage alive after the reset; the
    // tree is taken off it first.
    stage_->removeChildren();
    stage_.reset();
    run::resetAll();
    scheduler().reset();
    Application::instance().reset();
    ext::registry().resetInstances();
}

void Runtime::frame() {
    if (!stage_) return;
    scheduler().tick();
    // Tested again because work run by the tick may have called stop().
    if (stage_) input::refresh(*stage_);
}

}  // namespace rt
