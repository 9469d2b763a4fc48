// PNG and JPEG decoding of downloaded or stored pictures.
#include "FuzzSupport.h"
#include "runtime/media/Media.h"

namespace {
// A header may claim up to the decoder's full limit (256 MB of pixels) in a hundred bytes: inputs
// are held to a million pixels so that each one stays quick. Larger claims test the refusal.
constexpr long long kFuzzMaxPixels = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = rt::media::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), kFuzzMaxPixels);
    if (!r) {
        FUZZ_CHECK(!r.error.empty());
        return 0;
    }
    const auto& bmp = *r;  // the BitmapData pointer
    FUZZ_CHECK(bmp->width() > 0 && bmp->height() > 0 &&
               static_cast<long long>(bmp->width()) * bmp->height() <= kFuzzMaxPixels);
    // Premultiplied: no colour channel above its alpha.
    const uint8_t* p = bmp->data();
    for (int y = 0; y < bmp->height(); ++y, p += bmp->stride())
        for (int x = 0; x < bmp->width(); ++x) {
            const uint8_t* px = p + x * 4;
            uint8_t a = px[3];
            FUZZ_CHECK(px[0] <= a && px[1] <= a && px[2] <= a);
        }
    return 0;
}
