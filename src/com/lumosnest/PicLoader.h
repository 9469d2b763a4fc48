#pragma once
// The house interstitial's picture cache. A picture is named by a key: one of five built-in names or
// a picture address of the cross-promotion server. The cache looks in memory, then in its picture
// folder ("lumosnest/interstitialAds/images" in the documents or in the app's private storage),
// then downloads the picture with up to five tries, 60 frame ticks apart and more each time. A
// picture that is not in memory arrives later and is put into every bitmap that asked for it, at
// the size each one asked for last.
//
// Files: the key with ":" -> "@", "/" -> "#" and "." -> "$" names the file (so no key reaches
// outside the folder). Opaque pictures are kept as JPEG at full quality; pictures with transparent
// pixels are kept as they were downloaded (PNG), so they never come back opaque.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/files/Roots.h"
#include "runtime/net/Net.h"

namespace com::lumosnest {

class PicLoader {
public:
    static constexpr int LOADER_DELAY = 60;
    static constexpr int LOADER_MAX_TRY = 5;
    static inline const std::string DIRECTORY = "lumosnest/interstitialAds/images";
    // Larger pictures than this are refused (before their pixels are made).
    static constexpr long long kMaxPixels = 4096LL * 4096;
    // Called once the bitmap shows the picture of its request and has its size.
    using Shown = std::function<void()>;

    explicit PicLoader(bool externalWrite);
    ~PicLoader();
    PicLoader(const PicLoader&) = delete;
    PicLoader& operator=(const PicLoader&) = delete;

    // Gives `bmp` the picture of `picUrl`, bw x bh in size (-1 keeps that side); at once when the
    // picture is in memory, later otherwise. An empty key changes nothing.
    void replaceBmd(const std::shared_ptr<rt::Bitmap>& bmp, int bw, int bh, const std::string& picUrl,
                    Shown shown = {});
    static void debugLog(const std::string&) {}

    // The file name of a key in the picture folder.
    static std::string fileName(const std::string& key);

    // ---- for tests and tools ----
    struct Entry {
        std::string picUrl;
        bool loaded = false;
        int loadTimer = 0;
        int loadTry = 0;
    };
    const std::vector<Entry>& queue() const { return _objNeed; }
    bool inMemory(const std::string& key) const { return _picData.count(key) > 0; }
    rt::files::Root base() const { return _externalWrite ? rt::files::Root::Documents : rt::files::Root::AppStorage; }

private:
    struct Waiting {
        std::weak_ptr<rt::Bitmap> bmp;
        Shown shown;
    };
    struct Downloader {
        rt::net::RequestId request = 0;
        std::shared_ptr<int> token = std::make_shared<int>(0);
    };

    void lookOnDisk(const std::string& key);
    void enqueue(const std::string& key);
    void updQueue();
    void tryDownload(const std::string& key);
    void downloaded(const std::string& key, const std::string& bytes, const rt::BitmapDataPtr& picture);
    void writeFile(const std::string& key, const std::string& bytes, const rt::BitmapData& picture);
    void handOut(const std::string& key);
    static void show(rt::Bitmap& bmp, const rt::BitmapDataPtr& picture, int bw, int bh);

    bool _externalWrite;
    std::map<std::string, rt::BitmapDataPtr> _picData;
    std::map<std::string, std::vector<Waiting>> _bmpListener;
    std::map<const rt::Bitmap*, std::pair<int, int>> _bmpSize;
    std::map<std::string, Downloader> _loadingURLnow;
    std::vector<Entry> _objNeed;
    // Receives the frame tick; never shown.
    std::shared_ptr<rt::Clip> _picLoader;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace com::lumosnest
