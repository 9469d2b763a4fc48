// The settings file, and the stand-ins that read their own objects of it.
#include "FuzzSupport.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Settings.h"
#include "runtime/ext/AdNetwork.h"
#include "runtime/ext/Reachability.h"

// Sends the input through the settings parser and checks both outcomes. Accepted settings must
// have a frame rate above 0 and at most 240 and a positive screen size; a refusal must come with
// an error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::string error;
    auto s = rt::Settings::parse(fuzz::text(data, size), "settings.json", error);
    if (s) {
        FUZZ_CHECK(s->frameRate > 0 && s->frameRate <= 240 && s->screenWidth > 0 && s->screenHeight > 0);
        FUZZ_CHECK(s->extension("rater").is_object());
        {
            rt::ext::DesktopAdNetwork ads(s->extension("admob"));
            FUZZ_CHECK(ads.script.load.ms >= 0 && ads.script.initMs >= -1 && ads.script.load.errorCode >= 0);
            rt::ext::DesktopReachability reachability(s->extension("reachability"));
        }
        rt::scheduler().reset();  // the notices the stand-ins queued
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
