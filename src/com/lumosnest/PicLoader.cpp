/*
 * Puts pictures into bitmaps by key, looking in memory, then on disk, then on the network.
 * replaceBmd answers at once from memory; otherwise it notes the waiting bitmap and starts the
 * disk look, which queues a download when it finds no usable file. The frame tick works through
 * that queue with growing pauses. Both the disk and the network path store the decoded picture in
 * _picData first and then call handOut, which relies on finding it there.
 */
#include "com/lumosnest/PicLoader.h"

#include <algorithm>

#include "runtime/art/Link.h"
#include "runtime/files/Roots.h"
#include "runtime/media/Media.h"
#include "runtime/render/Snapshot.h"

namespace com::lumosnest {

namespace files = rt::files;

namespace {

struct BuiltIn {
    const char* key;
    const char* symbol;
    int width, height;  // the symbol's design size, drawn at that size
};

constexpr BuiltIn kBuiltIns[] = {
    {"frame_default_150", "DsIntrsFrame150", 960, 640},
    {"frame_default_177", "DsIntrsFrame177", 1136, 640},
    {"close_default_150", "DsIntrsBtnClose150", 96, 96},
    {"close_default_177", "DsIntrsBtnClose177", 88, 88},
    {"ads_default", "DsIntrsADS", 120, 56},
};

// The library picture drawn into a transparent bitmap of its design size (empty without the art).
rt::BitmapDataPtr drawBuiltIn(const BuiltIn& b) {
    // A missing symbol still yields a blank picture, so a built-in key is found in memory and does
    // not reach the disk or the queue.
    auto data = std::make_shared<rt::BitmapData>(b.width, b.height, true, 0);
    if (rt::art::classExists(b.symbol))
        if (auto node = rt::art::create(b.symbol)) rt::render::drawToBitmap(*node, *data);
    return data;
}

bool hasTransparency(const rt::BitmapData& p) {
    if (!p.transparent()) return false;
    const uint8_t* d = p.data();
    const size_t n = static_cast<size_t>(p.width()) * p.height();
    for (size_t i = 0; i < n; ++i) {
        // Copied byte by byte because the pixel data is not assumed to be aligned for a 32-bit
        // read.
        uint32_t px;
        std::copy(d + i * 4, d + i * 4 + 4, reinterpret_cast<uint8_t*>(&px));
        if ((px >> 24) != 0xFF) return true;
    }
    return false;
}

}  // namespace

PicLoader::PicLoader(bool externalWrite) : _externalWrite(externalWrite) {
    for (const auto& b : kBuiltIns) _picData[b.key] = drawBuiltIn(b);
    _picLoader = std::make_shared<rt::Clip>();
    _picLoader->setName("picLoader");
    _picLoader->setTimeOutlivesStage(true);
    _picLoader->onTick([this] { updQueue(); });
}

PicLoader::~PicLoader() {
    for (auto& [key, d] : _loadingURLnow)
        if (d.request) rt::net::cancel(d.request);
}

// Flattens a key into a single file name without folders: "a/b.png" becomes "a#b$png". Reading and
// writing both use it, so a changed mapping would lose the files already stored.
std::string PicLoader::fileName(const std::string& key) {
    std::string out = key;
    std::replace(out.begin(), out.end(), ':', '@');
    std::replace(out.begin(), out.end(), '/', '#');
    std::replace(out.begin(), out.end(), '.', '$');
    return out;
}

void PicLoader::show(rt::Bitmap& bmp, const rt::BitmapDataPtr& picture, int bw, int bh) {
    bmp.bitmapData = picture;
    if (bw != -1) bmp.setWidth(bw);
    if (bh != -1) bmp.setHeight(bh);
}

void PicLoader::replaceBmd(const std::shared_ptr<rt::Bitmap>& bmp, int bw, int bh, const std::string& picUrl,
                           Shown shown) {
    if (!bmp || picUrl.empty()) return;
    debugLog("[PicLoader] " + picUrl);
    auto it = _picData.find(picUrl);
    if (it != _picData.end()) {
        show(*bmp, it->second, bw, bh);
        if (shown) shown();
        return;
    }
    _bmpSize[bmp.get()] = {bw, bh};
    auto& waiting = _bmpListener[picUrl];
    // A bitmap that asks twice for the same key keeps one place in the list; a new callback
    // replaces the old one, and an empty one leaves it.
    auto same = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.bmp.lock() == bmp; });
    if (same == waiting.end()) waiting.push_back({bmp, std::move(shown)});
    else if (shown) same->shown = std::move(shown);
    lookOnDisk(picUrl);
}

void PicLoader::lookOnDisk(const std::string& key) {
    const std::string file = DIRECTORY + "/" + fileName(key);
    std::optional<std::string> bytes;
    if (files::exists(base(), file)) bytes = files::readAll(base(), file);
    if (!bytes || bytes->empty()) {
        enqueue(key);
        return;
    }
    std::weak_ptr<int> life = life_;
    rt::media::decodeAsync(
        std::move(*bytes),
        [this, life, key](const rt::media::ImageResult& result) {
            // The decode can finish after the loader is gone; life_ has then expired and the
            // members must not be touched.
            if (life.expired()) return;
            if (!result.ok()) {
                enqueue(key);
                return;
            }
            _picData[key] = *result;
            handOut(key);
        },
        life_, kMaxPixels);
}

void PicLoader::enqueue(const std::string& key) {
    for (const auto& e : _objNeed)
        if (e.picUrl == key) return;
    _objNeed.push_back({key});
}

void PicLoader::updQueue() {
    if (_objNeed.empty()) return;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = _objNeed.size(); i-- > 0;) {
        auto& e = _objNeed[i];
        if (e.loaded) {
            _objNeed.erase(_objNeed.begin() + static_cast<long>(i));
            continue;
        }
        e.loadTimer -= 1;
        if (e.loadTimer > 0) continue;
        e.loadTry += 1;
        // Counted before the test, so LOADER_MAX_TRY tries are made and the entry goes when the
        // last pause ends. Its bitmaps stay listed, and a later replaceBmd for the key queues it
        // afresh.
        if (e.loadTry > LOADER_MAX_TRY) {
            debugLog("[PicLoader] given up: " + e.picUrl);
            _objNeed.erase(_objNeed.begin() + static_cast<long>(i));
            continue;
        }
        // The pause grows with the tries: one LOADER_DELAY after the first, two after the second.
        e.loadTimer = e.loadTry * LOADER_DELAY;
        std::string key = e.picUrl;
        tryDownload(key);
    }
}

void PicLoader::tryDownload(const std::string& key) {
    // Pictures come only over http and https; any other key fails its try.
    const std::string scheme = rt::net::schemeOf(key);
    // The entry stays queued and uses up its tries like a failed download.
    if (scheme != "http" && scheme != "https") return;
    auto& d = _loadingURLnow[key];
    if (d.request) rt::net::cancel(d.request);
    // Replacing the token expires the weak copies given to an earlier try, so that try can be told
    // from this one.
    d.token = std::make_shared<int>(0);
    std::weak_ptr<const void> token = d.token;
    rt::net::Request req;
    req.url = key;
    d.request = rt::net::send(
        std::move(req),
        [this, key, token](const rt::net::Response& res) {
            auto it = _loadingURLnow.find(key);
            if (it != _loadingURLnow.end()) it->second.request = 0;
            if (!res.ok()) {
                debugLog("[PicLoader] download error: " + (res.error.empty() ? std::to_string(res.status) : res.error));
                return;
            }
            // The original bytes are kept beside the decode because writeFile may store them
            // unchanged.
            std::string bytes = res.body;
            rt::media::decodeAsync(
                res.body,
                [this, key, bytes](const rt::media::ImageResult& result) {
                    // No picture: the try failed; the entry's timer brings the next one.
                    if (result.ok()) downloaded(key, bytes, *result);
                },
                token, kMaxPixels);
        },
        token);
}

void PicLoader::downloaded(const std::string& key, const std::string& bytes, const rt::BitmapDataPtr& picture) {
    _loadingURLnow.erase(key);
    _picData[key] = picture;
    writeFile(key, bytes, *picture);
    handOut(key);
    // Marked, not erased: removal is left to updQueue, whose index walk depends on the list not
    // shrinking under it.
    for (auto& e : _objNeed)
        if (e.picUrl == key) e.loaded = true;
}

void PicLoader::writeFile(const std::string& key, const std::string& bytes, const rt::BitmapData& picture) {
    const std::string file = DIRECTORY + "/" + fileName(key);
    // JPEG has no alpha, so only opaque pictures take that form below. When encoding fails nothing
    // is written, and the picture stays in memory for this run.
    if (hasTransparency(picture)) {
        // The downloaded bytes hold the alpha already (a PNG); anything else is written as PNG.
        if (rt::media::sniff(bytes) == rt::media::ImageType::Png) {
            files::writeAll(base(), file, bytes);
        } else if (auto png = rt::media::encodePng(picture)) {
            files::writeAll(base(), file, *png);
        }
        return;
    }
    if (auto jpeg = rt::media::encodeJpeg(picture, 100)) files::writeAll(base(), file, *jpeg);
}

void PicLoader::handOut(const std::string& key) {
    auto it = _bmpListener.find(key);
    if (it == _bmpListener.end()) return;
    // Taken out of the map before any callback runs, since a callback may call replaceBmd and
    // change the map. The walk serves the latest request first and skips bitmaps that no longer
    // exist.
    auto waiting = std::move(it->second);
    _bmpListener.erase(it);
    const auto& picture = _picData[key];
    for (auto w = waiting.rbegin(); w != waiting.rend(); ++w) {
        auto bmp = w->bmp.lock();
        if (!bmp) continue;
        int bw = -1, bh = -1;
        auto size = _bmpSize.find(bmp.get());
        if (size != _bmpSize.end()) {
            std::tie(bw, bh) = size->second;
            _bmpSize.erase(size);
        }
        show(*bmp, picture, bw, bh);
        if (w->shown) w->shown();
    }
}

}  // namespace com::lumosnest
