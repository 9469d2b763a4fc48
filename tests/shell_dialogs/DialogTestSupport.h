#pragma once
// A headless run for the shell's dialogs and captions: an empty stage with only the shell's caption
// and dialog art, and an inert main timeline as host (its start-up frame script is taken away, so
// the test sets its flags and string table by hand).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "localization/LocalizationGAMETITLE.h"
#include "localization/Registry.h"
#include "runtime/core/RunScope.h"
#include "runtime/art/Art.h"
#include "runtime/core/Log.h"
#include "runtime/device/Runtime.h"
#include "runtime/sound/Sound.h"
#include "runtime/testing/Harness.h"
#include "shell/DialogClasses.h"
#include "shell/main.h"

namespace dlgtest {

inline rt::testing::HarnessOptions options(bool advertsSupported) {
    rt::testing::HarnessOptions o;
    o.loadAssets = false;
    o.settings.language = "en";
    if (advertsSupported) o.settings.extensions["admob"] = {{"supported", true}};
    return o;
}

struct Run {
    explicit Run(bool advertsSupported = false) : h(options(advertsSupported)) {
        rt::run::resetAll();
        auto& lib = rt::art::library();
        lib.clear();
        for (const char* f : {"captions.json", "dialogs.json"}) {
            auto r = lib.loadFile(rt::assetDirectory() + "/art/shell/" + f);
            artError += r.text();
        }
        shell::registerDialogClasses();
        host = std::make_shared<shell::main>();
        host->addFrameScript(1, std::function<void()>());
        h.stage().addChild(host);
        rt::log::clear();
        rt::sound::reset();
    }
    ~Run() {
        rt::run::resetAll();
        rt::art::library().clear();
    }

    // A long sound playing, to see "all sound off".
    void playSpy() {
        auto samples = std::make_shared<rt::sound::SoundData>(std::vector<float>(44100, 0.0f));
        spy = std::make_shared<rt::sound::Sound>("spy", samples)->play(0, 1000, 1);
    }
    static bool soundOff() { return rt::sound::playingCount() == 0; }

    // Presses and releases on the centre of a node's drawn bounds.
    void tapOn(const rt::Node& n) {
        rt::Rect r = n.getBounds(nullptr);
        h.tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    static int linesWith(const std::string& fragment) {
        int n = 0;
        for (const auto& l : rt::log::recent())
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    rt::testing::Harness h;
    std::string artError;
    std::shared_ptr<shell::main> host;
    rt::sound::ChannelPtr spy;
};

}  // namespace dlgtest
