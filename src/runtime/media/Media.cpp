/*
 * Turns PNG and JPEG bytes into premultiplied 0xAARRGGBB bitmaps and back, directly or on a
 * background thread. A decode goes through signature, header, size check, allocation and pixels in
 * that order, so a wrong type or size is turned away before pixel memory is spent on it. PNG needs
 * its own multiply and divide loops because libpng is used with straight alpha here, while
 * TurboJPEG works on the bitmap memory itself. decodeAsync queues a Job for the single Worker,
 * which calls the same decodeImage and posts the outcome to the scheduler.
 */
#include "runtime/media/Media.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/core/Scheduler.h"

namespace rt::media {

namespace {

std::string sizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

// Checked before any pixel memory is allocated.
std::string checkSize(const char* kind, long long w, long long h, long long maxPixels) {
    // A caller can only tighten the limit. The sides are tested before the product: at 8192 each,
    // w * h peaks at 67108864, exactly kMaxPixels, so the pixel test matters only when maxPixels
    // is lower. With maxPixels 1000000, 1000x1000 passes and 1001x1000 is refused.
    const long long limit = std::min(maxPixels, kMaxPixels);
    if (w <= 0 || h <= 0) return std::string(kind) + ": image has no pixels (" + sizeText(w, h) + ")";
    if (w > kMaxSide || h > kMaxSide)
        return std::string(kind) + ": image " + sizeText(w, h) + " is larger than " + std::to_string(kMaxSide) +
               " px on a side";
    if (w * h > limit)
        return std::string(kind) + ": image " + sizeText(w, h) + " has more than " + std::to_string(limit) +
               " pixels";
    return {};
}

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void storePixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Adds about half the divisor to round to nearest: colour 200 at alpha 128 gives (25600 + 127) /
// 255 = 100. Alpha 255 leaves a colour unchanged.
inline uint8_t premul(uint32_t c, uint32_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }
// The inverse of premul, but lossy: 100 at alpha 128 gives (25500 + 64) / 128 = 199, not 200.
// Alpha 0 is answered first because it would divide by zero. The cap catches a colour larger than
// its alpha: 130 at alpha 128 gives 259, which would wrap in the cast.
inline uint8_t unpremul(uint32_t c, uint32_t a) {
    return a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}

// Owns one TurboJPEG handle, so early returns need no cleanup. Copying is off because two owners
// would destroy the same handle.
struct TjHandle {
    tjhandle h;
    explicit TjHandle(tjhandle handle) : h(handle) {}
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
};

std::string tjError(const char* what, tjhandle h) {
    const char* msg = tjGetErrorStr2(h);
    return std::string("JPEG: ") + what + ": " + (msg && *msg ? msg : "unknown error");
}

// The TurboJPEG pixel format whose byte order matches a native-endian 0xAARRGGBB word.
constexpr int kNativeTjFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

}  // namespace

// Lengths are tested first, so short or empty input is Unknown and is not read past its end. The
// casts matter where char is signed: there the byte 0xFF reads as -1 and would not equal 0xFF.
ImageType sniff(std::string_view b) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return ImageType::Png;
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
        static_cast<unsigned char>(b[2]) == 0xFF)
        return ImageType::Jpeg;
    return ImageType::Unknown;
}

// libpng's simplified API runs each step under its own setjmp (png_safe_execute) and reports a
// failure through its return value and image.message, so no longjmp ever crosses our frames.
ImageResult decodePng(std::string_view bytes, long long maxPixels) {
    if (bytes.empty()) return ImageResult::failure("PNG: no data");
    if (sniff(bytes) != ImageType::Png) return ImageResult::failure("PNG: not a PNG file (bad signature)");
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        std::string msg = std::string("PNG: damaged header: ") + img.message;
        png_image_free(&img);
        return ImageResult::failure(msg);
    }
    if (auto err = checkSize("PNG", img.width, img.height, maxPixels); !err.empty()) {
        png_image_free(&img);
        return ImageResult::failure(err);
    }
    // Must be read before the next line overwrites format: after the header read it describes the
    // file, and from then on it selects the layout that finish_read delivers.
    bool hasAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        std::string msg = std::string("PNG: damaged data: ") + img.message;
        png_image_free(&img);
        return ImageResult::failure(msg);
    }
    png_image_free(&img);

    auto bmp = std::make_shared<BitmapData>(static_cast<int>(img.width), static_cast<int>(img.height), hasAlpha);
    const size_t n = static_cast<size_t>(img.width) * img.height;
    uint8_t* out = bmp->data();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = &rgba[i * 4];
        uint32_t a = hasAlpha ? s[3] : 255;
        // Straight RGBA (200, 100, 50, 128) becomes 0x80643219. Without alpha in the file, a is
        // 255 and the colours pass through unchanged.
        uint32_t v = (a << 24) | (uint32_t(premul(s[0], a)) << 16) | (uint32_t(premul(s[1], a)) << 8) | premul(s[2], a);
        storePixel(out + i * 4, v);
    }
    return ImageResult::success(std::move(bmp));
}

BytesResult encodePng(const BitmapData& bitmap) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return BytesResult::failure("PNG: cannot encode an empty bitmap");
    const bool alpha = bitmap.transparent();
    const int comps = alpha ? 4 : 3;
    const size_t n = static_cast<size_t>(bitmap.width()) * bitmap.height();
    std::vector<uint8_t> buf(n * comps);
    const uint8_t* src = bitmap.data();
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = loadPixel(src + i * 4);
        uint32_t a = alpha ? p >> 24 : 255;
        uint8_t* d = &buf[i * comps];
        d[0] = unpremul((p >> 16) & 0xFF, a);
        d[1] = unpremul((p >> 8) & 0xFF, a);
        d[2] = unpremul(p & 0xFF, a);
        if (alpha) d[3] = static_cast<uint8_t>(a);
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(bitmap.width());
    img.height = static_cast<png_uint_32>(bitmap.height());
    img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // This call encodes once just to learn the size. The image is then encoded again into a string
    // of that length, and size comes back as the bytes really written.
    if (!png_image_write_get_memory_size(img, size, 0, buf.data(), 0, nullptr)) {
        std::string msg = std::string("PNG: cannot encode: ") + img.message;
        png_image_free(&img);
        return BytesResult::failure(msg);
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, buf.data(), 0, nullptr)) {
        std::string msg = std::string("PNG: cannot encode: ") + img.message;
        png_image_free(&img);
        return BytesResult::failure(msg);
    }
    png_image_free(&img);
    out.resize(size);
    return BytesResult::success(std::move(out));
}

ImageResult decodeJpeg(std::string_view bytes, long long maxPixels) {
    if (bytes.empty()) return ImageResult::failure("JPEG: no data");
    if (sniff(bytes) != ImageType::Jpeg) return ImageResult::failure("JPEG: not a JPEG file (bad signature)");
    TjHandle tj(tjInitDecompress());
    if (!tj.h) return ImageResult::failure("JPEG: cannot start the decoder");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data, size, &w, &h, &subsamp, &colorspace) != 0)
        return ImageResult::failure(tjError("damaged header", tj.h));
    if (auto err = checkSize("JPEG", w, h, maxPixels); !err.empty()) return ImageResult::failure(err);
    auto bmp = std::make_shared<BitmapData>(w, h, false, 0xFF000000u);
    // Warnings (a truncated scan, for one) count as errors; LIMITSCANS refuses progressive files
    // built to take endless decoding time.
    if (tjDecompress2(tj.h, data, size, bmp->data(), w, w * 4, h, kNativeTjFormat,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return ImageResult::failure(tjError("damaged data", tj.h));
    return ImageResult::success(std::move(bmp));
}

BytesResult encodeJpeg(const BitmapData& bitmap, int quality) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return BytesResult::failure("JPEG: cannot encode an empty bitmap");
    quality = std::clamp(quality, 1, 100);
    TjHandle tj(tjInitCompress());
    if (!tj.h) return BytesResult::failure("JPEG: cannot start the encoder");
    // Left null so that the library allocates the output. That memory must go back through tjFree,
    // on the failure path as well.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    int subsamp = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    if (tjCompress2(tj.h, bitmap.data(), bitmap.width(), bitmap.stride(), bitmap.height(), kNativeTjFormat, &out,
                    &outSize, subsamp, quality, 0) != 0) {
        if (out) tjFree(out);
        return BytesResult::failure(tjError("cannot encode", tj.h));
    }
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    tjFree(out);
    return BytesResult::success(std::move(bytes));
}

ImageResult decodeImage(std::string_view bytes, long long maxPixels) {
    switch (sniff(bytes)) {
        case ImageType::Png: return decodePng(bytes, maxPixels);
        case ImageType::Jpeg: return decodeJpeg(bytes, maxPixels);
        case ImageType::Unknown: break;
    }
    if (bytes.empty()) return ImageResult::failure("image: no data");
    return ImageResult::failure("image: neither PNG nor JPEG (unknown signature)");
}

// ---- the decode worker ----

namespace {

// One queued decode, which owns its bytes. An empty weak_ptr also reports expired, so owner is
// consulted only when guarded is set.
struct Job {
    std::string bytes;
    long long maxPixels;
    DecodeCallback done;
    std::weak_ptr<const void> owner;
    bool guarded;
};

// One thread works through jobs_ in order of arrival. m_ guards the shared members, cv_ wakes the
// thread for work or a stop, and idle_ wakes flush.
class Worker {
public:
    Worker() { (void)rt::scheduler(); }  // the scheduler must outlive the worker at exit
    ~Worker() { stop(); }

    // The thread starts on demand: one never started, or moved out by stop, is not joinable.
    // stopping_ has to be cleared first, or the new thread would quit at once.
    void submit(Job job) {
        std::lock_guard lock(m_);
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
        }
        jobs_.push_back(std::move(job));
        cv_.notify_all();
    }

    // Waits for busy_ as well as the queue, because the job in progress has already left jobs_.
    // Returning does not mean the callbacks have run: they need a tick of the loop.
    void flush() {
        std::unique_lock lock(m_);
        idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
    }

    // Drops waiting jobs but lets the one being decoded finish and post its result. The thread is
    // moved out under the lock and joined after it, because run needs m_ to finish its job and see
    // stopping_; joining with the lock held would deadlock. The last notify releases a flush whose
    // queue was just cleared.
    void stop() {
        std::thread t;
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            jobs_.clear();
            t = std::move(thread_);
            cv_.notify_all();
        }
        if (t.joinable()) t.join();
        idle_.notify_all();
    }

private:
    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
            lock.unlock();
            if (!(job.guarded && job.owner.expired())) {
                // The result is shared so that the closure stays cheap to copy. The owner is
                // tested again on the loop because it may die during the decode or while the post
                // waits.
                auto result = std::make_shared<ImageResult>(decodeImage(job.bytes, job.maxPixels));
                rt::scheduler().post([result, done = std::move(job.done), owner = job.owner, guarded = job.guarded] {
                    if (guarded && owner.expired()) return;
                    if (done) done(*result);
                });
            } else {
                // The callback may hold game objects: it is dropped on the loop, never here.
                rt::scheduler().post([done = std::move(job.done)]() mutable { done = nullptr; });
            }
            lock.lock();
            // Lowered only after the post, so when flush returns the result is already in the loop
            // queue.
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
        busy_ = 0;
    }

    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<Job> jobs_;
    std::thread thread_;
    bool stopping_ = false;
    int busy_ = 0;
};

// Made on first use: flush or shutdown before any decode creates the object but no thread, and
// returns at once.
Worker& worker() {
    static Worker w;
    return w;
}

}  // namespace

void decodeAsync(std::string bytes, DecodeCallback done, std::weak_ptr<const void> owner, long long maxPixels) {
    bool guarded = !owner.expired();
    worker().submit(Job{std::move(bytes), maxPixels, std::move(done), std::move(owner), guarded});
}

void flush() { worker().flush(); }

void shutdown() { worker().stop(); }

}  // namespace rt::media
