// PNG and JPEG decoding of downloaded or stored pictures.
#include "FuzzSupport.h"
#include "runtime/media/Media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = rt::media::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r) {
        FUZZ_CHECK(!r.error.empty());
        return 0;
    }
    const auto& bmp = *r;  // the BitmapData pointer
    FUZZ_CHECK(bmp->width() > 0 && bmp->height() > 0 && bmp->width() <= rt::media::kMaxSide &&
               bmp->height() <= rt::media::kMaxSide);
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
