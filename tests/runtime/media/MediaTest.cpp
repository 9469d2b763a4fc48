/*
 * Exercises the image codecs with round trips, damaged input, size limits and background decoding.
 * Bitmaps are computed and odd files are built or patched byte by byte, so no picture files are
 * needed. The synchronous tests compare the decoded result directly. The asynchronous ones queue
 * work with decodeAsync, wait for the worker with flush and then tick the scheduler, which is
 * where callbacks are expected to run. Scheduler, application and worker outlive a single test, so
 * the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <thread>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/media/Media.h"

namespace {

using rt::BitmapData;

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::scheduler().reset();
        rt::Application::instance().reset();
    }
    // The worker stops before the queue is cleared. In the other order, a decode finishing in
    // between could post its callback into the fresh queue and reach the next test.
    void TearDown() override {
        rt::media::shutdown();
        rt::scheduler().reset();
    }
};

// A bitmap with every alpha level that matters (0, partial, full) and varied colours.
BitmapData sample(int w, int h, bool transparent) {
    BitmapData b(w, h, transparent);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha rises from left to right: with w = 17, x = 0 gives 0, x = 8 gives 127 and x =
            // 16 gives 255. A transparent sample therefore needs w of at least 2, or the division
            // is by zero.
            uint32_t a = transparent ? static_cast<uint32_t>((x * 255) / (w - 1)) : 255;
            // The masks make each channel wrap inside its own byte, for example y = 6 gives green
            // 300 & 0xFF = 44. Without them a large value would spill into the neighbouring
            // channel when shifted.
            uint32_t r = (x * 40 + y * 7) & 0xFF, g = (y * 50) & 0xFF, bl = (x * y * 13) & 0xFF;
            b.setPixel32(x, y, (a << 24) | (r << 16) | (g << 8) | bl);
        }
    return b;
}

// Smooth colour gradient: what JPEG is meant for.
BitmapData gradient(int w, int h) {
    // Red grows with x and green with y, while blue stays at 0x80. Both sides must be at least 2,
    // because w - 1 and h - 1 are divisors.
    BitmapData b(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel32(x, y, 0xFF000000u | (uint32_t(x * 255 / (w - 1)) << 16) | (uint32_t(y * 255 / (h - 1)) << 8) | 0x80);
    return b;
}

// Bitwise form of the CRC that PNG chunks carry, so that the hand-built files below pass a
// checksum test and get as far as the size check.
uint32_t crc32(const std::string& s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : s) {
        c ^= ch;
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// PNG stores its integers with the high byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
std::string be32(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// The length field counts the data alone, while the checksum covers type and data together.
std::string chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

// A well-formed PNG header that claims a huge image (and carries almost no data).
std::string hugePngHeader(uint32_t w, uint32_t h) {
    // The explicit length 5 keeps the zero bytes, at which a plain literal would be cut. With the
    // two 4-byte sizes this makes the 13 data bytes an IHDR must have.
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           chunk("IEND", "");
}

// A valid JPEG whose frame header is patched to claim another size.
std::string jpegClaiming(int w, int h) {
    auto jpg = rt::media::encodeJpeg(gradient(16, 16), 80);
    std::string b = *jpg;
    // The search starts at 2 to step over the start-of-image marker. After the frame marker come
    // two length bytes and one precision byte, so height sits at +5 and width at +7, high byte
    // first: 9000 is written as 23 28.
    size_t sof = b.find("\xFF\xC0", 2);
    // An empty result makes the calling case fail visibly, since the decoder then reports "no
    // data" instead of the size limit.
    if (sof == std::string::npos) return {};
    b[sof + 5] = char(h >> 8), b[sof + 6] = char(h & 0xFF), b[sof + 7] = char(w >> 8), b[sof + 8] = char(w & 0xFF);
    return b;
}

TEST_F(MediaTest, PngRoundTripKeepsEveryPremultipliedByteAndTheAlphaFlag) {
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        BitmapData src = sample(17, 9, transparent);
        auto png = rt::media::encodePng(src);
        ASSERT_TRUE(png.ok()) << png.error;
        EXPECT_EQ(rt::media::sniff(*png), rt::media::ImageType::Png);
        auto back = rt::media::decodeImage(*png);
        ASSERT_TRUE(back.ok()) << back.error;
        const BitmapData& d = **back;
        ASSERT_EQ(d.width(), 17);
        ASSERT_EQ(d.height(), 9);
        EXPECT_EQ(d.transparent(), transparent);
        // Compares raw memory, 17 * 9 * 4 = 612 bytes, so a rounding difference of one in any
        // channel fails. The size asserts above must come first, because they make this length
        // right for the decoded bitmap.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data()), 17 * 9 * 4),
                  std::string(reinterpret_cast<const char*>(src.data()), 17 * 9 * 4));
    }
}

TEST_F(MediaTest, JpegRoundTripStaysCloseAndLowQualityIsSmaller) {
    BitmapData src = gradient(64, 48);
    auto q90 = rt::media::encodeJpeg(src, 90);
    auto q10 = rt::media::encodeJpeg(src, 10);
    ASSERT_TRUE(q90.ok()) << q90.error;
    ASSERT_TRUE(q10.ok()) << q10.error;
    EXPECT_LT(q10->size(), q90->size());

    auto back = rt::media::decodeImage(*q90);
    ASSERT_TRUE(back.ok()) << back.error;
    const BitmapData& d = **back;
    ASSERT_EQ(d.width(), 64);
    ASSERT_EQ(d.height(), 48);
    EXPECT_FALSE(d.transparent());
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t a = src.getPixel32(x, y), b = d.getPixel32(x, y);
            EXPECT_EQ(b >> 24, 255u);
            // The shifts 0, 8 and 16 visit blue, green and red. Alpha is left out because it must
            // be exactly 255, while colours may drift a little in a lossy format.
            for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
        }
    EXPECT_LE(worst, 8);

    // Out-of-range qualities are clamped, not refused.
    for (int q : {-5, 0, 101, 1000}) EXPECT_TRUE(rt::media::decodeJpeg(*rt::media::encodeJpeg(src, q)).ok()) << q;
}

TEST_F(MediaTest, DamagedOrOversizedInputGivesAnErrorNotACrash) {
    std::string png = *rt::media::encodePng(sample(40, 40, true));
    std::string jpg = *rt::media::encodeJpeg(gradient(40, 40), 90);
    std::string noise;
    uint32_t r = 12345;
    // A fixed seed and wrapping 32-bit arithmetic give the same 600 bytes on every run, so a
    // failure can be repeated. The top byte is used because the low bits of such a generator
    // follow short cycles.
    for (int i = 0; i < 600; ++i) noise += char((r = r * 1103515245u + 12345u) >> 24);
    std::string flipped = png;
    flipped[flipped.size() / 2] ^= 0x5A;  // breaks the IDAT checksum

    struct Case {
        const char* what;
        std::string bytes;
        const char* fragment;
    };
    // The size cases hold far too little data for the picture they claim, so expecting the limit
    // message instead of "damaged" shows that the header is judged before pixels are decoded.
    // 8193x1 has few pixels and is one past the limit on a single side, which a check of the area
    // alone would let through.
    const Case cases[] = {
        {"empty", "", "no data"},
        {"random bytes", noise, "unknown signature"},
        {"signature only", png.substr(0, 8), "PNG"},
        {"truncated PNG", png.substr(0, png.size() / 2), "PNG: damaged"},
        {"corrupted PNG", flipped, "PNG: damaged"},
        {"truncated JPEG", jpg.substr(0, jpg.size() / 2), "JPEG: damaged"},
        {"JPEG markers only", std::string("\xFF\xD8\xFF\xD9", 4), "JPEG: "},
        {"PNG claiming 100000x100000", hugePngHeader(100000, 100000), "larger than 8192"},
        {"PNG claiming 8193x1", hugePngHeader(8193, 1), "larger than 8192"},
        {"JPEG claiming 9000x9000", jpegClaiming(9000, 9000), "larger than 8192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = rt::media::decodeImage(c.bytes);
        ASSERT_FALSE(res.ok());
        EXPECT_NE(res.error.find(c.fragment), std::string::npos) << res.error;
    }
    // A decoder handed the other type says so.
    EXPECT_FALSE(rt::media::decodePng(jpg).ok());
    EXPECT_FALSE(rt::media::decodeJpeg(png).ok());
    EXPECT_FALSE(rt::media::encodePng(BitmapData(0, 0)).ok());
}

TEST_F(MediaTest, ALoweredPixelLimitRefusesLargerPicturesWhateverTheirType) {
    const std::string png = *rt::media::encodePng(sample(40, 30, true));
    const std::string jpg = *rt::media::encodeJpeg(gradient(40, 30), 90);
    for (const std::string* bytes : {&png, &jpg}) {
        // 40 * 30 is exactly 1200, so the limit is inclusive: 1200 passes and 1199 is refused.
        EXPECT_TRUE(rt::media::decodeImage(*bytes, 1200).ok());
        auto r = rt::media::decodeImage(*bytes, 1199);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find("40x30 has more than 1199 pixels"), std::string::npos) << r.error;
    }
}

TEST_F(MediaTest, AsyncResultArrivesOnATickAndNeverAfterItsOwnerIsGone) {
    std::string png = *rt::media::encodePng(sample(8, 8, true));
    int kept = 0, orphaned = 0, failed = 0;
    int size = 0;
    std::string error;
    auto owner = std::make_shared<int>(0);
    auto keeper = std::make_shared<int>(0);

    rt::media::decodeAsync(png, [&](const rt::media::ImageResult& r) {
        ++kept;
        if (r.ok()) size = (*r)->width();
    }, keeper);
    rt::media::decodeAsync(png, [&](const rt::media::ImageResult&) { ++orphaned; }, owner);
    // No owner is passed here, so nothing can suppress this callback; a failed decode must still
    // report its error.
    rt::media::decodeAsync("not an image", [&](const rt::media::ImageResult& r) {
        ++failed;
        error = r.error;
    });
    rt::media::flush();
    // Decoded and posted, but nothing runs before the loop delivers it.
    EXPECT_EQ(kept + orphaned + failed, 0);
    // The owner goes only after the decode has been posted. Its callback can still be skipped only
    // if the owner is checked at delivery, not just when the work is queued or finished.
    owner.reset();
    rt::scheduler().tick();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(orphaned, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(error.find("unknown signature"), std::string::npos);

    // The worker starts again after a shutdown.
    rt::media::shutdown();
    rt::media::decodeAsync(png, [&](const rt::media::ImageResult&) { ++kept; });
    rt::media::flush();
    rt::scheduler().tick();
    EXPECT_EQ(kept, 2);
}

// A callback whose owner went away holds what it captured until the loop drops it: captured game
// objects are never destroyed on the decoding thread.
TEST_F(MediaTest, OrphanedCallbackIsReleasedOnTheLoop) {
    std::string big = *rt::media::encodePng(sample(1500, 1500, true));
    std::string small = *rt::media::encodePng(sample(8, 8, true));
    struct Probe {
        std::thread::id* where;
        // Records the thread on which the last reference to the captured object is dropped.
        ~Probe() { *where = std::this_thread::get_id(); }
    };
    std::thread::id releasedOn;
    auto owner = std::make_shared<int>(0);
    // The worker is busy with the big picture while the owner goes.
    rt::media::decodeAsync(big, [](const rt::media::ImageResult&) {});
    {
        // The temporary Probe is destroyed on this thread, so releasedOn already holds this id. A
        // later release on the worker would overwrite it and fail the final check. Once the block
        // ends, the queued callback holds the only reference.
        auto probe = std::make_shared<Probe>(Probe{&releasedOn});
        rt::media::decodeAsync(small, [probe](const rt::media::ImageResult&) {}, owner);
    }
    owner.reset();
    rt::media::flush();
    rt::scheduler().tick();
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
}

}  // namespace
