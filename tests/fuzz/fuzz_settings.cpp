// The settings file.
#include "FuzzSupport.h"
#include "runtime/device/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto s = rt::Settings::parse(fuzz::text(data, size), "settings.json", error);
    if (s) {
        FUZZ_CHECK(s->frameRate > 0 && s->frameRate <= 240 && s->screenWidth > 0 && s->screenHeight > 0);
        FUZZ_CHECK(s->extension("rater").is_object());
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
