#pragma once
// PNG and JPEG decoding and encoding to and from premultiplied ARGB32 BitmapData.
//
// Every decoder reads the image header first and refuses sizes over the limits below before it
// allocates any pixels, so untrusted bytes never pick the size of an allocation. Damaged or
// truncated data gives an error naming what is wrong, never a crash.
//
// The asynchronous form decodes on one worker thread owned by rt::media; the result is posted to
// the loop queue, so the callback runs on the loop thread in phase 2 of a tick, never inside
// decodeAsync() and never on the worker.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/display/Bitmap.h"
#include "runtime/media/Result.h"

namespace rt::media {

inline constexpr int kMaxSide = 8192;                     // pixels on either side
inline constexpr long long kMaxPixels = 64LL * 1024 * 1024;  // width * height

using ImageResult = Result<BitmapDataPtr>;
using BytesResult = Result<std::string>;

enum class ImageType { Unknown, Png, Jpeg };

// Looks at the signature bytes only.
ImageType sniff(std::string_view bytes);

// `maxPixels` lowers the pixel limit for one call, for a caller that must stay small and quick
// whatever the header claims; it never raises the limit past kMaxPixels.
ImageResult decodePng(std::string_view bytes, long long maxPixels = kMaxPixels);
ImageResult decodeJpeg(std::string_view bytes, long long maxPixels = kMaxPixels);
// Picks the decoder by signature; anything that is neither PNG nor JPEG is an error.
ImageResult decodeImage(std::string_view bytes, long long maxPixels = kMaxPixels);

// A transparent bitmap is written as RGBA, an opaque one as RGB.
BytesResult encodePng(const BitmapData& bitmap);
// Quality is clamped to 1..100 (0 and below act as 1). JPEG holds no alpha: the premultiplied
// colour is written, which is the image flattened onto black. Chroma is subsampled 4:2:0 below
// quality 90 and kept whole (4:4:4) from 90 up.
BytesResult encodeJpeg(const BitmapData& bitmap, int quality = 90);

using DecodeCallback = std::function<void(const ImageResult&)>;

// Decodes `bytes` (any type decodeImage knows) on the worker thread. `done` runs once on the loop
// with the result, unless `owner` was given and is gone by then (then it never runs, and a job
// whose owner is gone before it starts is skipped). `maxPixels` lowers the pixel limit as for
// decodeImage.
void decodeAsync(std::string bytes, DecodeCallback done, std::weak_ptr<const void> owner = {},
                 long long maxPixels = kMaxPixels);

// Blocks until every queued decode has finished and its result is posted to the loop.
void flush();

// Stops the worker thread; jobs not yet started are dropped (their callbacks never run). Safe to
// call twice; a later decodeAsync() starts the worker again. Also run at exit.
void shutdown();

}  // namespace rt::media
